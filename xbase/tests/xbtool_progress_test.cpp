// The progress line of xbtool's long commands, held against the clock: on a
// terminal of 80 columns whose clock moves a quarter of a second at each
// look, every telling of the kit is drawn, so that what a line says of its
// pass (its rate, its time left) can be compared with what the pass really
// took. Each pass is named, every line fits, and no time left is cut.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/devices/progress_bar.h"
#include "xbase/testing/test_support.h"
#include "xbase/xbtool/xbtool_commands.h"

namespace xbase {
namespace {

using test::TempDir;

// The clock's step at each look; more than the bar's redraw interval, so
// that each update is drawn.
constexpr double kTick = 0.25;
constexpr int kColumns = 80;

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// One drawn line, read back.
struct Line {
  std::string text;
  std::string label;   // the words before the bar and the count
  uint64_t done = 0, all = 0;
  bool measured = false;
  double rate = 0, left = 0;   // per second; seconds
};

uint64_t number_of(const std::string& grouped) {
  std::string digits;
  for (char c : grouped)
    if (c != ',') digits += c;
  return std::stoull(digits);
}

double seconds_of(const std::string& clock) {  // "m:ss" or "h:mm:ss"
  double seconds = 0;
  std::istringstream parts(clock);
  for (std::string part; std::getline(parts, part, ':');) seconds = seconds * 60 + std::stod(part);
  return seconds;
}

Line parsed(const std::string& text) {
  static const std::regex shape(
      R"(^(.*?) *(\[[#-]*\])? *([\d,]+) of ([\d,]+)  (--|[\d,]+)/s  (--|[\d:]+) left$)");
  Line line;
  line.text = text;
  std::smatch m;
  if (!std::regex_match(text, m, shape)) {
    ADD_FAILURE() << "not a progress line: '" << text << "'";
    return line;
  }
  line.label = m[1];
  line.done = number_of(m[3]);
  line.all = number_of(m[4]);
  line.measured = m[5] != "--";
  if (line.measured) {
    line.rate = double(number_of(m[5]));
    line.left = seconds_of(m[6]);
  }
  return line;
}

// xbtool with `args`, run in this process with its progress on a file that
// stands for an 80-column terminal; the lines drawn, with `folder` (ending
// in "/") taken out of the file names the labels give in full.
std::vector<Line> progress_of(const std::vector<std::string>& args, const std::string& screen,
                              const std::string& folder) {
  const int fd = ::open(screen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  EXPECT_GE(fd, 0);
  double now = 1000;
  const platform::ProgressOutput terminal{fd, true, kColumns, [&now] { return now += kTick; }};
  std::vector<std::string> words = {"xbtool"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  EXPECT_EQ(xbtool::run(int(words.size()), argv.data(), terminal), 0);
  ::close(fd);
  // Each drawing is "\r" and the line; one shorter than the line before
  // is padded with blanks and drawn again after another "\r".
  std::vector<Line> lines;
  std::istringstream drawn(read_text(screen));
  for (std::string text; std::getline(drawn, text, '\r');) {
    if (text.find_first_not_of(' ') == std::string::npos || text.back() == ' ') continue;
    EXPECT_LT(text.size(), size_t(kColumns)) << text;
    for (size_t at; (at = text.find(folder)) != std::string::npos;) text.erase(at, folder.size());
    lines.push_back(parsed(text));
  }
  return lines;
}

// The passes in the order drawn, each with its lines, and each line held
// against the clock: a pass starts with nothing done and nothing measured;
// its k-th line later is k ticks into it, so its rate is what it has done
// by then over k ticks, and its time left is what the pass then really
// took until its last line (within a tick, and the second the time left is
// rounded up to).
std::vector<std::string> passes_checked(const std::vector<Line>& lines) {
  std::vector<std::string> labels;
  for (size_t first = 0; first < lines.size();) {
    size_t last = first;
    while (last + 1 < lines.size() && lines[last + 1].label == lines[first].label) ++last;
    const std::string& label = lines[first].label;
    labels.push_back(label);
    EXPECT_EQ(lines[first].done, 0u) << label;
    EXPECT_FALSE(lines[first].measured) << label;
    for (size_t k = 1; first + k <= last; ++k) {
      const Line& line = lines[first + k];
      const double elapsed = double(k) * kTick;
      const double took = double(last - first - k) * kTick;
      EXPECT_TRUE(line.measured) << line.text;
      EXPECT_NEAR(line.rate, double(line.done) / elapsed, 1.0) << line.text;
      EXPECT_GE(line.left, took - kTick) << line.text << ": the pass took " << took << " s more";
      EXPECT_LE(line.left, took + 1 + kTick) << line.text << ": the pass took " << took << " s more";
    }
    EXPECT_EQ(lines[last].done, lines[last].all) << lines[last].text;
    first = last + 1;
  }
  return labels;
}

// A table of `rows` records with three indexes, T1.NTX on the number,
// T2.NTX on the name and T3.NTX on the kind.
void make_table(const TempDir& dir, uint32_t rows) {
  const std::vector<FieldSpec> fields = {{"NUMBER", 'N', 7, 0}, {"NAME", 'C', 20, 0}, {"KIND", 'C', 10, 0}};
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::create(dir.path("T.DBF"), fields, true, TableOptions{Sharing::kExclusive, nullptr}, &t).ok());
  const size_t rl = size_t(t->record_length());
  const uint32_t batch = 10000;
  std::vector<uint8_t> records(batch * rl);
  char text[64];
  for (uint32_t first = 0; first < rows; first += batch) {
    const uint32_t n = std::min(batch, rows - first);
    for (uint32_t k = 0; k < n; ++k) {
      const uint32_t r = first + k;
      std::snprintf(text, sizeof text, " %7u%-20s%-10s", r, ("name " + std::to_string(r * 7919u % rows)).c_str(),
                    ("kind " + std::to_string(r % 997)).c_str());
      std::copy_n(text, rl, records.begin() + ptrdiff_t(k * rl));
    }
    ASSERT_TRUE(t->append_records(std::span<const uint8_t>(records.data(), n * rl), n).ok());
  }
  int number;
  for (const auto& [file, key] : {std::pair{"T1.NTX", "NUMBER"}, {"T2.NTX", "NAME"}, {"T3.NTX", "KIND"}})
    ASSERT_TRUE(t->create_index(dir.path(file), key, false, &number).ok());
  ASSERT_TRUE(t->close().ok());
}

TEST(XbtoolProgress, AReindexOfThreeIndexesOfAMillionRowsIsRightInEveryPass) {
  TempDir dir;
  make_table(dir, 1000000);
  const std::vector<Line> lines = progress_of(
      {"reindex", dir.path("T.DBF"), dir.path("T1.NTX"), dir.path("T2.NTX"), dir.path("T3.NTX")},
      dir.path("screen"), dir.path(""));
  EXPECT_EQ(passes_checked(lines), (std::vector<std::string>{
                                       "reindex 1/3 T1.NTX records", "reindex 1/3 T1.NTX keys",
                                       "reindex 2/3 T2.NTX records", "reindex 2/3 T2.NTX keys",
                                       "reindex 3/3 T3.NTX records", "reindex 3/3 T3.NTX keys"}));
  for (const Line& line : lines) EXPECT_EQ(line.all, 1000000u) << line.text;
}

// The other long commands name their passes the same way, one line for
// the whole command, and are as right in each.
TEST(XbtoolProgress, LoadCheckIndexAndPackAreRightInEveryPass) {
  TempDir dir;
  const uint32_t rows = 100000;
  {
    std::ofstream out(dir.path("rows.tsv"));
    for (uint32_t r = 0; r < rows; ++r) out << r << "\tname " << (r * 7919u % rows) << "\tkind " << r % 997 << "\n";
    std::ofstream(dir.path("t.schema")) << "field NUMBER N 7 0\nfield NAME C 20\nfield KIND C 10\n"
                                           "index T1.NTX NUMBER\nindex T2.NTX NAME\nindex T3.NTX KIND\n";
  }
  const std::string table = dir.path("T.DBF");
  const std::vector<std::string> indexes = {dir.path("T1.NTX"), dir.path("T2.NTX"), dir.path("T3.NTX")};
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> passes;
  } cases[] = {
      {{"load", dir.path("t.schema"), dir.path("rows.tsv"), table},
       {"load 1/4 rows.tsv rows", "load 2/4 T1.NTX records", "load 2/4 T1.NTX keys", "load 3/4 T2.NTX records",
        "load 3/4 T2.NTX keys", "load 4/4 T3.NTX records", "load 4/4 T3.NTX keys"}},
      {{"check", table, indexes[0], indexes[1], indexes[2]},
       {"check 1/4 T.DBF records", "check 2/4 T1.NTX keys", "check 3/4 T2.NTX keys", "check 4/4 T3.NTX keys"}},
      {{"pack", table, indexes[0], indexes[1], indexes[2]},
       {"pack 1/4 T.DBF records", "pack 2/4 T1.NTX keys", "pack 3/4 T2.NTX keys", "pack 4/4 T3.NTX keys"}},
      {{"index", table, dir.path("T4.NTX"), "KIND+NAME"}, {"index T4.NTX records", "index T4.NTX keys"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(passes_checked(progress_of(c.args, dir.path("screen"), dir.path(""))), c.passes);
  }
}

}  // namespace
}  // namespace xbase
