// helpdump: shows a help pair as the store reads it and what is wrong with
// it. "helpdump BASE" reads BASE.hlp and BASE.ndx (found whatever their
// case); "helpdump TEXTFILE INDEXFILE" names the two files. Exit code 0 for
// a sound pair, 1 when there are findings, 2 when a file cannot be read.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "help/help_format.h"
#include "help/help_pair_check.h"
#include "help/help_pair_names.h"

namespace {

using help::format::kHeaderLength;
using help::format::kIndexRecordLength;

std::optional<std::string> contents_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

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

}  // namespace

int main(int argc, char** argv) {
  std::string text_name;
  std::string index_name;
  if (argc == 2) {
    const help::PairNames names = help::pair_names(argv[1]);
    text_name = help::path_of(names.text);
    index_name = help::path_of(names.index);
  } else if (argc == 3) {
    text_name = argv[1];
    index_name = argv[2];
  } else {
    std::fprintf(stderr, "usage: helpdump BASE | helpdump TEXTFILE INDEXFILE\n");
    return 2;
  }
  const std::optional<std::string> text = contents_of(text_name);
  const std::optional<std::string> index = contents_of(index_name);
  if (!text || !index) {
    std::fprintf(stderr, "helpdump: cannot read %s\n", (!text ? text_name : index_name).c_str());
    return 2;
  }
  dump(*text, *index);
  const std::vector<std::string> findings = help::check_pair(*text, *index);
  for (const std::string& finding : findings) std::printf("finding: %s\n", finding.c_str());
  if (findings.empty()) std::printf("no findings\n");
  return findings.empty() ? 0 : 1;
}
