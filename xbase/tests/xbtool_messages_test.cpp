// xbtool's messages, what load takes and refuses, a damaged file's dump,
// and its progress bar on a terminal (and nothing without one).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/testing/terminal_line.h"
#include "xbase/testing/test_support.h"
#include "xbase/xbtool/xbtool_messages.h"

namespace xbase {
namespace {

using test::TempDir;

// Checks xbtool from the outside and its message helpers from within. The fixture's tests write
// small schemas and rows into their own temporary folder, run the real program through a shell,
// and compare exit status, standard output and standard error exactly or by their opening words.
// Two plain tests call the message and escaping functions directly. The last test runs the program
// on a pseudo-terminal to catch what it draws there, then again with its streams in files, where
// it must draw nothing. Tables are made by xbtool's own load, so a broken load fails most of the
// other checks too.
struct Ran {
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened reads as "", the same as an empty one, so an expected "" does not
// prove that the file was there.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The stream is a temporary, closed and flushed at the end of the statement, so a command run next
// sees the whole text. Binary mode keeps "\r\n" as written.
void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class XbtoolMessagesTest : public ::testing::Test {
 protected:
  // xbtool with `args`, run in the test's folder, its streams kept apart.
  Ran xbtool(const std::string& args) {
    Ran run;
    // Changing folder first lets tests give bare names such as T.DBF, which the messages must
    // repeat as given. The arguments are pasted in unquoted, so the shell splits them, and ""
    // gives no argument at all.
    const std::string command = "cd " + dir_.path("") + " && " + XBTOOL_PATH + " " + args + " >" + dir_.path("out") +
                                " 2>" + dir_.path("err") + " </dev/null";
    int status = std::system(command.c_str());
    // -1 stands for a shell that did not exit normally, a value no exit status can take.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_text(dir_.path("out"));
    run.err = read_text(dir_.path("err"));
    return run;
  }
  std::string path(const std::string& name) { return dir_.path(name); }
  TempDir dir_;
};

TEST_F(XbtoolMessagesTest, FailuresAreToldAsCommandFileAndReason) {
  write_text(path("t.schema"), "field NAME C 4\nindex T1.NTX NAME\n");
  write_text(path("rows.tsv"), "a\n");
  ASSERT_EQ(xbtool("load t.schema rows.tsv T.DBF").status, 0);
  // Holds a terminal's clear-screen sequence, ESC [2J, and bytes of 0xFF, so a message quoting the
  // header raw would be caught below.
  write_text(path("junk.DBF"), std::string("\x03\x7f\x1b[2J\x01\x02", 7) + std::string(40, '\xff'));
  // Status 1 is a command that was understood but failed on a file; status 2 is a wrong command
  // line, whose message also points to --help.
  struct Case {
    const char* args;
    int status;
    const char* message;
  } cases[] = {
      {"dump NONE.DBF", 1, "xbtool: dump: NONE.DBF: No such file or directory\n"},
      {"dump T.DBF NONE.NTX", 1, "xbtool: dump: NONE.NTX: No such file or directory\n"},
      {"load none.schema rows.tsv U.DBF", 1, "xbtool: load: none.schema: No such file or directory\n"},
      {"load t.schema none.tsv U.DBF", 1, "xbtool: load: none.tsv: No such file or directory\n"},
      {"index T.DBF T9.NTX PRICE", 1, "xbtool: index: T9.NTX: key expression names field PRICE, which the data file lacks\n"},
      {"reindex NONE.DBF T1.NTX", 1, "xbtool: reindex: NONE.DBF: No such file or directory\n"},
      {"pack T.DBF NONE.NTX", 1, "xbtool: pack: NONE.NTX: No such file or directory\n"},
      {"frobnicate T.DBF", 2, "xbtool: unknown command frobnicate\nTry 'xbtool --help' for more information.\n"},
      {"", 2, "xbtool: missing argument\nTry 'xbtool --help' for more information.\n"},
      {"dump", 2, "xbtool: dump: expected FILE.DBF [FILE.NTX]\nTry 'xbtool --help' for more information.\n"},
      {"index T.DBF T9.NTX", 2, "xbtool: index: expected FILE.DBF FILE.NTX EXPRESSION\nTry 'xbtool --help' for more information.\n"},
  };
  for (const Case& c : cases) {
    Ran run = xbtool(c.args);
    EXPECT_EQ(run.status, c.status) << c.args;
    EXPECT_EQ(run.err, c.message) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
  }
  // A damaged header's bytes are shown as \xNN, never sent raw.
  Ran junk = xbtool("dump junk.DBF");
  EXPECT_EQ(junk.status, 1);
  EXPECT_EQ(junk.err.rfind("xbtool: dump: junk.DBF: ", 0), 0u) << junk.err;
  // The closing newline is left out, as the one control character allowed. Bytes from 0x80 up fail
  // whether char is signed (below 0x20) or unsigned (above 0x7e).
  for (char c : junk.err.substr(0, junk.err.size() - 1)) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << junk.err;
}

TEST(XbtoolMessages, NameTheFilesAsGivenNeverTheNewFilesBuiltBesideThem) {
  FileSystem& fs = posix_file_system();
  // The list holds the names as the user gave them. Paths in a reason, absolute or with .new or
  // .new.srt added, are turned back into these.
  xbtool::Messages messages(fs, "load", {"t.schema", "rows.tsv", "out/T.DBF", "out/T1.NTX"});
  const std::string abs = fs.absolute("out/T1.NTX");
  EXPECT_EQ(messages.text("out/T1.NTX", "creating " + abs + ".new: Permission denied"),
            "xbtool: load: out/T1.NTX: Permission denied");
  // Both leading steps, the replacing and the open, are dropped; only the system's reason stays
  // behind the file's name.
  EXPECT_EQ(messages.text("out/T.DBF", "replacing out/T.DBF: open out/T.DBF.new: No space left on device"),
            "xbtool: load: out/T.DBF: No space left on device");
  EXPECT_EQ(messages.text("out/T1.NTX", "sort scratch file out/T1.NTX.new.srt cut short"),
            "xbtool: load: out/T1.NTX: sort scratch file out/T1.NTX cut short");
  EXPECT_EQ(messages.text("out/T.DBF", "index " + abs + " damaged: loop"),
            "xbtool: load: out/T.DBF: index out/T1.NTX damaged: loop");
  // The file a failure is about is the one its reason names.
  testing::internal::CaptureStderr();
  // T.DBF is passed in, yet the line opens with T1.NTX, because the reason names that index. The
  // returned 1 is the command's exit status.
  EXPECT_EQ(messages.failed("out/T.DBF", Status(kDamagedIndex, "index " + abs + ".new damaged: loop")), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "xbtool: load: out/T1.NTX: index out/T1.NTX damaged: loop\n");
}

TEST(XbtoolMessages, ShowEveryByteThatIsNotTextAsItsCode) {
  EXPECT_EQ(xbtool::printable("plain text, 100%"), "plain text, 100%");
  // Only the ESC byte is replaced; the "[2J" after it is ordinary text and harmless without it.
  EXPECT_EQ(xbtool::printable("cr\r lf\n esc\x1b[2J del\x7f"), "cr\\x0D lf\\x0A esc\\x1B[2J del\\x7F");
  EXPECT_EQ(xbtool::printable("Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"), "Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9") << "UTF-8 kept";
  // 0xFF and 0xFE never occur in UTF-8, 0xC3 lacks its second byte, and 0xE2 0x82 lacks its third.
  EXPECT_EQ(xbtool::printable("\xff\xfe \xc3 \xe2\x82"), "\\xFF\\xFE \\xC3 \\xE2\\x82") << "broken UTF-8";
}

// Load: each kind of field with what it takes and what it refuses.
TEST_F(XbtoolMessagesTest, LoadChecksEveryFieldOfEveryRow) {
  write_text(path("t.schema"), "field PRICE N 6 2\nfield MADE D 8\nfield GOOD L 1\nfield NAME C 4\n");
  // Empty and blank lines make no record, so -12 becomes record 2. A row of tabs alone is not
  // blank: it makes record 6 with every field empty. Missing last fields are taken as empty, as in
  // "-12\t\ty".
  write_text(path("good.tsv"),
             "  3.5 \t20240229\tT\tab\n"
             "\n"
             "   \r\n"
             "-12\t\ty\n"
             "+.25\t19991231\t?\tabcd\r\n"
             "7.\t\tn\n"
             "2.250\t\tT\n"  // the extra decimal is a 0: nothing is rounded
             "\t\t\t\n");
  Ran good = xbtool("load t.schema good.tsv G.DBF");
  ASSERT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(good.err, "");
  // Numbers come out as stored, right-aligned in 6 with 2 decimals: "+.25" gives "  0.25". A
  // lower-case y is stored as Y.
  EXPECT_EQ(xbtool("dump G.DBF").out,
            "1\t \t  3.50\t20240229\tT\tab\n"
            "2\t \t-12.00\t\tY\t\n"
            "3\t \t  0.25\t19991231\t?\tabcd\n"
            "4\t \t  7.00\t\tN\t\n"
            "5\t \t  2.25\t\tT\t\n"
            "6\t \t\t\t\t\n");
  // 1000.5 would need 7 places as 1000.50, and the field has 6. "2024-1-1" is 8 characters long,
  // so length alone does not make a date. Blanks around a number are accepted, but one before a
  // date is not. A tab at the end opens a fifth, empty field.
  struct Case {
    const char* row;
    const char* reason;
  } refused[] = {
      {"1e3\t\t\t", "row 2, field PRICE: not a number"},
      {"inf\t\t\t", "row 2, field PRICE: not a number"},
      {"1 2\t\t\t", "row 2, field PRICE: not a number"},
      {"1000.5\t\t\t", "row 2, field PRICE: does not fit its width"},
      {"3.125\t\t\t", "row 2, field PRICE: more decimals than the field's 2"},  // never rounded silently
      {"1\t20230229\t\t", "row 2, field MADE: not a date as YYYYMMDD"},
      {"1\t20241301\t\t", "row 2, field MADE: not a date as YYYYMMDD"},
      {"1\t2024-1-1\t\t", "row 2, field MADE: not a date as YYYYMMDD"},
      {"1\t 20240101\t\t", "row 2, field MADE: not a date as YYYYMMDD"},
      {"1\t\tX\t", "row 2, field GOOD: not a logical value (T, F, Y, N or ?)"},
      {"1\t\tTrue\t", "row 2, field GOOD: not a logical value (T, F, Y, N or ?)"},
      {"1\t\tT\tabcde", "row 2, field NAME: longer than 4"},
      {"1\t\tT\tab\tmore", "row 2: 5 fields, the schema has 4"},
      {"1\t\tT\tab\t", "row 2: 5 fields, the schema has 4"},
  };
  for (const Case& c : refused) {
    // The good first row makes the bad one row 2, so the reason must count rows, and the load
    // fails after it has already accepted one.
    write_text(path("bad.tsv"), std::string("1\t20240101\tF\tok\n") + c.row + "\n");
    Ran bad = xbtool("load t.schema bad.tsv B.DBF");
    EXPECT_EQ(bad.status, 1) << c.row;
    EXPECT_EQ(bad.err, std::string("xbtool: load: bad.tsv: ") + c.reason + "\n") << c.row;
  }
  EXPECT_FALSE(std::filesystem::exists(path("B.DBF"))) << "a refused load makes no table";
}

// What dump could read comes out before the failure; the exit status says
// the file is damaged.
TEST_F(XbtoolMessagesTest, DumpOfADamagedFileFailsAfterWhatItCouldRead) {
  write_text(path("t.schema"), "field NAME C 4\nindex T1.NTX NAME\n");
  write_text(path("rows.tsv"), "a\nb\nc\n");
  auto fresh = [&] { ASSERT_EQ(xbtool("load t.schema rows.tsv T.DBF").status, 0); };
  fresh();
  // Measured once for all three damages, since every fresh load writes the same rows. From the end
  // back: 1 byte of end mark, then records of 5 bytes, a deletion flag and 4 of NAME.
  const uint64_t size = test::file_size(path("T.DBF"));
  test::truncate_file(path("T.DBF"), size - 3);   // the end mark and half of record 3
  Ran cut = xbtool("dump T.DBF");
  EXPECT_EQ(cut.status, 1);
  EXPECT_EQ(cut.out, "1\t \ta\n2\t \tb\n");
  EXPECT_EQ(cut.err.rfind("xbtool: dump: T.DBF: ", 0), 0u) << cut.err;
  fresh();
  test::truncate_file(path("T.DBF"), size - 6);   // records 1 and 2 whole, the header says 3
  Ran whole = xbtool("dump T.DBF");
  EXPECT_EQ(whole.status, 1);
  EXPECT_EQ(whole.out, "1\t \ta\n2\t \tb\n");
  EXPECT_EQ(whole.err,
            "xbtool: dump: T.DBF: header record count 3, the file holds 2\n"
            "xbtool: dump: T.DBF: mend it with: xbtool reindex T.DBF and every index file of the table\n");
  fresh();
  // 1 + 5 + 5 = 11 bytes from the end is where record 2 starts, and its flag comes first. The
  // message gives '#' as its decimal code, 35.
  test::patch_file(path("T.DBF"), size - 11, {'#'});   // record 2's deletion flag
  Ran flag = xbtool("dump T.DBF");
  EXPECT_EQ(flag.status, 1);
  EXPECT_NE(flag.err.find("record 2 has deletion flag 35"), std::string::npos) << flag.err;
}

// The bytes xbtool wrote to a terminal on its standard error, its standard
// output going to `out`.
std::string on_terminal(const std::string& args, const std::string& out) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_GE(master, 0);
  ::grantpt(master);
  ::unlockpt(master);
  // Copied at once, as ptsname returns a buffer that a later call may overwrite.
  const std::string slave = ::ptsname(master);
  pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    int terminal = ::open(slave.c_str(), O_RDWR);
    int to = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(to, 1);
    ::dup2(terminal, 2);
    // Run by a shell, so callers may put redirections and pipes in `args`; the status checked
    // below is then that of the pipeline's last command.
    const std::string command = std::string(XBTOOL_PATH) + " " + args;
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string got;
  char buffer[4096];
  // Reading comes before waitpid: a child that filled the terminal's buffer would otherwise block
  // while the parent waited for it. The loop ends on 0 or on an error, which is how Linux reports
  // that the terminal's other side is closed.
  for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) got.append(buffer, size_t(n));
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args << ": " << got;
  return got;
}

using platform::testing::line_shown;

// However quick the machine, and whether a bar was drawn or not: no line
// of its own, nothing left on the terminal's line at the end, and a bar
// that was drawn counted the records.
TEST_F(XbtoolMessagesTest, ProgressOnATerminalIsErasedAtTheEndAndAbsentWithoutOne) {
  write_text(path("t.schema"), "field NUMBER N 7 0\nfield NAME C 20\nindex T1.NTX NAME\nindex T2.NTX NUMBER\n");
  {
    std::ofstream rows(path("rows.tsv"));
    // 7919 and 31 share no factor with 100000, so each column takes every value from 0 to 99999
    // once, out of order: k = 13 gives 102947 % 100000 = 2947. The indexes have real sorting to
    // do.
    for (int k = 0; k < 100000; ++k) rows << (k * 7919 % 100000) << "\tname " << (k * 31 % 100000) << "\n";
  }
  const std::string table = path("T.DBF") + " " + path("T1.NTX") + " " + path("T2.NTX");
  // The order matters: load makes the table the others use, and index makes the T3.NTX that pack
  // names. Each command runs twice, so load and index must also replace what they made the first
  // time.
  for (const std::string& args :
       {"load " + path("t.schema") + " " + path("rows.tsv") + " " + path("T.DBF"), "check " + table,
        "reindex " + table, "index " + path("T.DBF") + " " + path("T3.NTX") + " NAME", "pack " + table + " " + path("T3.NTX")}) {
    const std::string shown = on_terminal(args, path("out"));
    EXPECT_EQ(shown.find('\n'), std::string::npos) << args << ": " << shown;
    EXPECT_EQ(line_shown(shown), "") << args << ": the bar erased";
    // A command that ends before a bar is due draws nothing, which is allowed.
    if (!shown.empty()) {
      EXPECT_NE(shown.find("of 100,000"), std::string::npos) << args << ": " << shown;
    }
    EXPECT_EQ(read_text(path("out")), args.rfind("check", 0) == 0 ? "clean\n" : "") << args;
    Ran piped = xbtool(args);
    EXPECT_EQ(piped.status, 0) << args;
    EXPECT_EQ(piped.err, "") << args << ": nothing without a terminal";
  }
  // Rows from a pipe are read once: no counting of them takes any away.
  on_terminal("load " + path("t.schema") + " /dev/stdin " + path("P.DBF") + " <" + path("rows.tsv") + " && cat " +
                  path("rows.tsv") + " | " + XBTOOL_PATH + " load " + path("t.schema") + " /dev/stdin " + path("Q.DBF"),
              path("out"));
  const std::string piped_rows = xbtool("dump " + path("Q.DBF")).out;
  EXPECT_EQ(std::count(piped_rows.begin(), piped_rows.end(), '\n'), 100000);
  // P.DBF was loaded from a redirected file and Q.DBF from a pipe, which cannot be rewound; equal
  // dumps show that the pipe lost no rows.
  EXPECT_EQ(xbtool("dump " + path("P.DBF")).out, piped_rows);
}

}  // namespace
}  // namespace xbase
