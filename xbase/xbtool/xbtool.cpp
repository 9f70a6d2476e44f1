// xbtool: look at, check and build data and index files from the command
// line (xbtool_commands.h lists the commands).
#include "xbase/xbtool/xbtool_commands.h"

int main(int argc, char** argv) { return xbase::xbtool::run(argc, argv); }
