// xbtool: look at, check and build data and index files from the command
// line (xbtool_commands.h lists the commands).
#include "platform/core/file_size_signal.h"
#include "platform/core/standard_output.h"
#include "xbase/xbtool/xbtool_commands.h"

int main(int argc, char** argv) {
  platform::ignore_file_size_signal();
  return platform::close_standard_output("xbtool", xbase::xbtool::run(argc, argv));
}
