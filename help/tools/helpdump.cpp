// helpdump: shows a help pair as the store reads it and what is wrong with
// it. "helpdump BASE" reads BASE.hlp and BASE.ndx (found whatever their
// case), and so do "helpdump BASE.hlp" and "helpdump BASE.ndx";
// "helpdump TEXTFILE INDEXFILE" names the two files. Exit code 0 for a
// sound pair, 1 when there are findings, 2 when a file cannot be read or
// the command line is wrong.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "help/store/help_format.h"
#include "help/store/help_pair_check.h"
#include "help/store/help_pair_names.h"
#include "platform/core/file_size_signal.h"
#include "platform/core/program_arguments.h"
#include "platform/core/standard_output.h"
#include "platform/files/whole_file.h"

namespace {

constexpr const char* kUsage =
    "Usage: helpdump BASE\n"
    "       helpdump BASE.hlp | BASE.ndx\n"
    "       helpdump TEXTFILE INDEXFILE\n"
    "Shows the help pair BASE.hlp and BASE.ndx (found whatever the case of their\n"
    "names) entry by entry and checks it: exit status 0 for a sound pair, 1 when\n"
    "there are findings, 2 when a file cannot be read.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the suite's version and exit\n"
    "\n"
    "See helpdump(1).\n";

// The base name of a pair from a base name or the name of one of its files.
std::string base_of(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return name;
  const std::string extension = name.substr(dot);
  if (::strcasecmp(extension.c_str(), ".hlp") == 0 || ::strcasecmp(extension.c_str(), ".ndx") == 0) {
    return name.substr(0, dot);
  }
  return name;
}

using help::format::kHeaderLength;
using help::format::kIndexRecordLength;

// The first characters of a text, control characters shown as ^X.
std::string preview(std::string_view text) {
  std::string shown;
  for (const char c : text.substr(0, 40)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32) {
      shown += '^';
      shown += static_cast<char>(byte + 64);
    } else {
      shown += c;
    }
  }
  return shown;
}

void dump(const std::string& text, const std::string& index) {
  const std::size_t records = index.size() / kIndexRecordLength;
  help::format::IndexRecord record{};
  if (records > 0) std::memcpy(record.data(), index.data(), kIndexRecordLength);
  std::printf("text file: %zu bytes; index: %zu bytes, %zu entries, free-space count %d\n", text.size(), index.size(),
              records > 0 ? records - 1 : 0, records > 0 ? help::format::decode_count(record) : 0);
  std::printf("%5s %9s %5s  %-32s %s\n", "n", "offset", "size", "row col wid hgt box batr datr opt tab", "text");
  for (std::size_t n = 1; n < records; ++n) {
    std::memcpy(record.data(), index.data() + n * kIndexRecordLength, kIndexRecordLength);
    const HELP_ENTRY entry = help::format::decode_entry(record);
    std::printf("%5zu %9u %5d  ", n, entry.offset, entry.size);
    if (std::uint64_t{entry.offset} + kHeaderLength > text.size()) {
      std::printf("(past the end of the text file)\n");
      continue;
    }
    help::format::HeaderText coded{};
    std::memcpy(coded.data(), text.data() + entry.offset, kHeaderLength);
    const HELP_HEADER h = help::format::decode_header(coded);
    std::printf("%3d %3d %3d %3d %3d %4d %4d %3d %3d  ", h.row, h.col, h.width, h.height, h.box_style, h.box_attr,
                h.display_attr, h.option_flag, h.tab_setting);
    const std::size_t start = entry.offset + kHeaderLength;
    const std::size_t size = entry.size > 0 ? static_cast<std::size_t>(entry.size) : 0;
    std::printf("%s\n", preview(std::string_view(text).substr(start, size)).c_str());
  }
}


// The dump and check of the pair the operands name; the exit status.
int dump_and_check(const std::vector<std::string>& operands) {
  std::string text_name;
  std::string index_name;
  if (operands.size() == 1) {
    const help::PairNames names = help::pair_names(base_of(operands[0]));
    text_name = help::path_of(names.text);
    index_name = help::path_of(names.index);
  } else {
    text_name = operands[0];
    index_name = operands[1];
  }
  const platform::Result<std::string> text = platform::read_whole_file(text_name);
  const platform::Result<std::string> index = platform::read_whole_file(index_name);
  for (const platform::Result<std::string>* file : {&text, &index}) {
    if (file->ok()) continue;
    const std::string& name = file == &text ? text_name : index_name;
    std::fprintf(stderr, "helpdump: cannot read %s: %s\n", name.c_str(), std::strerror(file->error().system_error));
    return 2;
  }
  dump(text.value(), index.value());
  const std::vector<std::string> findings = help::check_pair(text.value(), index.value());
  for (const std::string& finding : findings) std::printf("finding: %s\n", finding.c_str());
  if (findings.empty()) std::printf("no findings\n");
  return findings.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  platform::ignore_file_size_signal();
  const platform::ReadArguments arguments = platform::read_arguments(argc, argv, {"helpdump", kUsage, 2, 1});
  if (arguments.exit_status) return *arguments.exit_status;
  return platform::close_standard_output("helpdump", dump_and_check(arguments.operands));
}
