#include "xbase/xbtool/xbtool_messages.h"

#include <algorithm>
#include <cstdio>

namespace xbase::xbtool {

namespace {

// The length of the well-formed UTF-8 character at `at`, 0 for none.
size_t utf8_length(std::string_view text, size_t at) {
  const auto lead = uint8_t(text[at]);
  size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (n == 0 || at + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((uint8_t(text[at + k]) & 0xC0) != 0x80) return 0;
  return n;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty() || from == to) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const auto c = uint8_t(text[at]);
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
      ++at;
    } else if (size_t n = c >= 0x80 ? utf8_length(text, at) : 0; n > 0) {
      out.append(text.substr(at, n));
      at += n;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(c));
      out += hex;
      ++at;
    }
  }
  return out;
}

Messages::Messages(FileSystem& fs, std::string command, std::vector<std::string> files)
    : command_(std::move(command)), files_(std::move(files)) {
  // The kit names a file by its absolute path at times, and the files it
  // builds beside one by the name with a suffix. Longest first, so that a
  // name is not cut inside a longer one.
  for (const std::string& given : files_) {
    if (given.empty()) continue;
    for (const std::string& name : {fs.absolute(given), fs.link_end(given), given})
      for (const char* suffix : {".new.srt", ".new", ".srt", ""}) renames_.emplace_back(name + suffix, given);
  }
  std::stable_sort(renames_.begin(), renames_.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

std::string Messages::plain(const std::string& reason) const {
  // Marks keep a replaced name from being matched again by a shorter one.
  std::string text = reason;
  for (size_t k = 0; k < renames_.size(); ++k) replace_all(text, renames_[k].first, "\x01" + std::to_string(k) + "\x02");
  std::string out;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\x01') {
      out += text[at];
      continue;
    }
    size_t end = text.find('\x02', at);
    out += renames_[std::stoul(text.substr(at + 1, end - at - 1))].second;
    at = end;
  }
  return out;
}

std::string Messages::text(const std::string& file, const std::string& reason) const {
  std::string why = plain(reason);
  // "open T.DBF: reason" or "opening T.DBF: reason" about T.DBF: the reason.
  for (;;) {
    const size_t blank = why.find(' ');
    if (why.compare(0, file.size() + 2, file + ": ") == 0) why.erase(0, file.size() + 2);
    else if (why.compare(0, file.size() + 1, file + " ") == 0) why.erase(0, file.size() + 1);   // "T.DBF cut short: ..."
    else if (blank != std::string::npos && why.compare(blank + 1, file.size() + 2, file + ": ") == 0)
      why.erase(0, blank + 1 + file.size() + 2);
    else break;
  }
  return "xbtool: " + command_ + ": " + printable(file) + ": " + printable(why);
}

int Messages::failed(const std::string& file, const Status& s) const {
  const std::string why = plain(s.reason());
  std::string about = file;
  if (why.find(file) == std::string::npos) {
    auto other = std::find_if(files_.begin(), files_.end(), [&](const std::string& f) { return why.find(f) != std::string::npos; });
    if (other != files_.end()) about = *other;
  }
  return failed(about, s.reason());
}

int Messages::failed(const std::string& file, const std::string& reason) const {
  note(file, reason);
  return 1;
}

void Messages::note(const std::string& file, const std::string& reason) const {
  std::fprintf(stderr, "%s\n", text(file, reason).c_str());
}

}  // namespace xbase::xbtool
