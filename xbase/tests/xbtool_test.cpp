// The xbtool command: load, dump format (fields as stored, trailing blanks cut), check exit status, index, reindex
// of an index the kit would not open, pack.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/testing/faulty_file_system.h"
#include "xbase/files/endian.h"
#include "xbase/testing/test_support.h"
#include "xbase/xbtool/xbtool_commands.h"

namespace xbase {
namespace {

using test::TempDir;

// Runs xbtool with `args`; returns the exit status and fills *out.
int xbtool(const std::string& args, std::string* out = nullptr) {
  // Standard error is joined to the output, so *out also holds messages, and a test that expects
  // an exact text expects no message either.
  std::string cmd = std::string(XBTOOL_PATH) + " " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  // The output has been read to its end by now, so the command cannot be stuck on a full pipe
  // while pclose waits for it.
  int status = ::pclose(p);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void write_text(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Each test starts from the same four records, loaded with an index on NUMBER and one on NAME. A
// record is 22 bytes (flag 1, NUMBER 3, NAME 10, CATAGORY 8) and the header is 129 (32, then 32
// for each of three fields, then 1); the patches below count on both.
class XbtoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    write_text(dir_.path("t.schema"),
               "# a small table\nfield NUMBER N 3 0\nfield NAME C 10\nfield CATAGORY C 8\n"
               "index T1.NTX NUMBER\nindex T2.NTX NAME   # by name\n");
    // The third row ends in \r\n and has no category, so its CATAGORY is blank.
    write_text(dir_.path("rows.tsv"), "5\tBread\tBaking\n-12\tApple Pie\tSweet\n0\tApple\r\n5\tApple\tSweet\n");
    // A fatal failure here makes gtest skip the test's body.
    ASSERT_EQ(xbtool("load " + dir_.path("t.schema") + " " + dir_.path("rows.tsv") + " " + data()), 0);
  }
  std::string data() { return dir_.path("T.DBF"); }
  std::string ix(int k) { return dir_.path("T" + std::to_string(k) + ".NTX"); }
  TempDir dir_;
};

TEST_F(XbtoolTest, DumpPrintsOneRecordALineInPhysicalOrIndexOrder) {
  std::string out;
  ASSERT_EQ(xbtool("dump " + data(), &out), 0);
  EXPECT_EQ(out, "1\t \t  5\tBread\tBaking\n2\t \t-12\tApple Pie\tSweet\n3\t \t  0\tApple\t\n4\t \t  5\tApple\tSweet\n");
  // "Apple" sorts before "Apple Pie" because its padding blank is lower than P; the two equal keys
  // come in record order, 3 then 4.
  ASSERT_EQ(xbtool("dump " + data() + " " + ix(2), &out), 0);
  EXPECT_EQ(out, "3\t \t  0\tApple\t\n4\t \t  5\tApple\tSweet\n2\t \t-12\tApple Pie\tSweet\n1\t \t  5\tBread\tBaking\n");
  // Record 2 holds -12, the lowest number. Compared as stored text, "  0" would come first, as a
  // blank is lower than a minus sign.
  ASSERT_EQ(xbtool("dump " + data() + " " + ix(1), &out), 0);
  EXPECT_EQ(out.substr(0, 2), "2\t");
}

TEST_F(XbtoolTest, DumpEscapesTabsLineEndsAndBackslashesInsideFields) {
  // NAME starts after the flag and the 3 bytes of NUMBER; the ten bytes fill it exactly.
  test::patch_file(data(), 129 + 4, {'a', '\t', 'b', '\n', 'c', '\\', 'd', '\r', 'e', ' '});   // record 1's NAME
  std::string out;
  ASSERT_EQ(xbtool("dump " + data(), &out), 0);
  // The line end inside NAME is printed as \n in two characters, so the first real one closes
  // record 1.
  EXPECT_EQ(out.substr(0, out.find('\n') + 1), "1\t \t  5\ta\\tb\\nc\\\\d\\re\tBaking\n");
}

TEST_F(XbtoolTest, CheckExitsWithOneOnAnyFinding) {
  std::string out;
  EXPECT_EQ(xbtool("check " + data() + " " + ix(1) + " " + ix(2), &out), 0);
  EXPECT_EQ(out, "clean\n");
  std::vector<uint8_t> b = test::read_file(ix(2));
  test::patch_file(ix(2), 1024 + get_le16(&b[1024 + 2]) + 8, {'X'});   // the first key of the root leaf
  EXPECT_EQ(xbtool("check " + data() + " " + ix(1) + " " + ix(2), &out), 1);
  EXPECT_NE(out.find("differs from its fields"), std::string::npos) << out;
  EXPECT_EQ(out.rfind("xbtool: check: " + ix(2) + ": ", 0), 0u) << "told as a failure is, about its file: " << out;
  EXPECT_EQ(out.find("clean"), std::string::npos);
}

TEST_F(XbtoolTest, ReindexRebuildsAnIndexWithTheWrongKeyLength) {
  // A numeric key one byte longer than the field, as some writers make it.
  test::patch_le16(ix(1), 12, 12);
  // NUMBER is 3 wide, so 4 cannot match it. The 12 written above is the item size that goes with
  // it: 8 bytes before the key plus 4.
  test::patch_le16(ix(1), 14, 4);
  test::patch_le16(ix(1), 18, 70);
  std::string out;
  EXPECT_EQ(xbtool("dump " + data() + " " + ix(1), &out), 1);
  EXPECT_NE(out.find("T1.NTX: key length 4 does not match"), std::string::npos) << out;
  // The same index that dump has just refused to open must be accepted here and come out matching
  // the table.
  EXPECT_EQ(xbtool("reindex " + data() + " " + ix(1) + " " + ix(2), &out), 0) << out;
  EXPECT_EQ(xbtool("check " + data() + " " + ix(1) + " " + ix(2)), 0);
}

TEST_F(XbtoolTest, IndexAndPack) {
  // The key is the category followed by the name, so the record with a blank category sorts first.
  EXPECT_EQ(xbtool("index " + data() + " " + ix(3) + " CATAGORY+NAME"), 0);
  test::patch_file(data(), 129 + 22, {'*'});   // record 2 deleted
  std::string out;
  EXPECT_EQ(xbtool("pack " + data() + " " + ix(1) + " " + ix(2) + " " + ix(3)), 0);
  EXPECT_EQ(xbtool("check " + data() + " " + ix(1) + " " + ix(2) + " " + ix(3), &out), 0) << out;
  ASSERT_EQ(xbtool("dump " + data() + " " + ix(3), &out), 0);
  // With record 2 gone, the old records 3 and 4 are now 2 and 3, and the index must give the new
  // numbers.
  EXPECT_EQ(out, "2\t \t  0\tApple\t\n1\t \t  5\tBread\tBaking\n3\t \t  5\tApple\tSweet\n");
}

// A load that fails on the way leaves the table it would replace exactly
// as it was, indexes and all, and nothing beside it.
TEST_F(XbtoolTest, AFailedLoadLeavesTheOldTableUntouched) {
  write_text(dir_.path("five.tsv"), "1\ta\tx\n2\tb\tx\n3\tc\tx\n4\td\tx\n5\te\tx\n");
  ASSERT_EQ(xbtool("load " + dir_.path("t.schema") + " " + dir_.path("five.tsv") + " " + data()), 0);
  const std::vector<uint8_t> old_data = test::read_file(data()), old_index = test::read_file(ix(2));
  std::string out;
  // Row 1 is good, so the load fails with a row already taken: "much too long" has 13 characters
  // and NAME holds 10.
  write_text(dir_.path("bad.tsv"), "6\tf\tx\n7\tmuch too long\tx\n8\th\tx\n");
  EXPECT_EQ(xbtool("load " + dir_.path("t.schema") + " " + dir_.path("bad.tsv") + " " + data(), &out), 1);
  EXPECT_NE(out.find("bad.tsv: row 2, field NAME: longer than 10"), std::string::npos) << out;
  // The rows and the first index are valid this time; only the second index names a field the
  // table lacks.
  write_text(dir_.path("badindex.schema"), "field NUMBER N 3 0\nfield NAME C 10\nfield CATAGORY C 8\n"
                                           "index T1.NTX NUMBER\nindex T2.NTX PRICE\n");
  EXPECT_EQ(xbtool("load " + dir_.path("badindex.schema") + " " + dir_.path("five.tsv") + " " + data(), &out), 1);
  EXPECT_NE(out.find("PRICE"), std::string::npos) << out;
  EXPECT_EQ(test::read_file(data()), old_data);
  EXPECT_EQ(test::read_file(ix(2)), old_index);
  // Only the bytes of T2.NTX were compared, so check also shows that T1.NTX still fits the table.
  EXPECT_EQ(xbtool("check " + data() + " " + ix(1) + " " + ix(2), &out), 0) << out;
  for (const char* leftover : {"T.DBF.new", "T1.NTX.new", "T2.NTX.new", "T.DBF.jnl"})
    EXPECT_FALSE(std::filesystem::exists(dir_.path(leftover))) << leftover;
}

// A pack of some of a table's indexes names the others of its folder, which
// now name moved records, and how to rebuild them.
TEST_F(XbtoolTest, APackOfSomeIndexesNamesTheOthers) {
  test::patch_file(data(), 129, {'*'});   // record 1 deleted
  std::string out;
  // Leaving out T1.NTX is no failure: the pack succeeds with status 0 and only prints the notice.
  EXPECT_EQ(xbtool("pack " + data() + " " + ix(2), &out), 0);
  EXPECT_NE(out.find("may name moved records: " + ix(1)), std::string::npos) << out;
  EXPECT_NE(out.find("xbtool reindex " + data() + " " + ix(1)), std::string::npos) << out;
  EXPECT_EQ(out.find("T2.NTX"), std::string::npos) << out;
  // Running the command that the notice gave must be enough to make the whole set pass check
  // again.
  EXPECT_EQ(xbtool("reindex " + data() + " " + ix(1)), 0);
  EXPECT_EQ(xbtool("check " + data() + " " + ix(1) + " " + ix(2), &out), 0) << out;
  // With both indexes given there is nothing to name, so the pack prints nothing.
  EXPECT_EQ(xbtool("pack " + data() + " " + ix(1) + " " + ix(2), &out), 0);
  EXPECT_EQ(out, "");
}

TEST_F(XbtoolTest, BadInputIsRefusedWithAReason) {
  std::string out;
  write_text(dir_.path("bad.tsv"), "abc\tX\n");
  EXPECT_EQ(xbtool("load " + dir_.path("t.schema") + " " + dir_.path("bad.tsv") + " " + dir_.path("B.DBF"), &out), 1);
  EXPECT_NE(out.find("row 1, field NUMBER: not a number"), std::string::npos) << out;
  write_text(dir_.path("bad.schema"), "field NAME X 10\n");
  EXPECT_EQ(xbtool("load " + dir_.path("bad.schema") + " " + dir_.path("rows.tsv") + " " + dir_.path("B.DBF"), &out), 1);
  // An unknown command ends with 2, unlike the refused loads above, which end with 1.
  EXPECT_EQ(xbtool("frobnicate"), 2);
}

// A check reads the data file once, in file order and in large reads,
// however many indexes it checks against it: never a record at a time in
// an index's order, which costs a read from the disk per key once the file
// outgrows the memory.
TEST(XbtoolCheck, ReadsTheRecordsOnceInFileOrder) {
  using Fs = platform::FaultyFileSystem;
  TempDir dir;
  std::string rows;
  for (int i = 0; i < 3000; ++i) rows += std::to_string(i % 997) + "\tname" + std::to_string((i * 7) % 3000) + "\tc\n";
  write_text(dir.path("t.schema"), "field NUMBER N 3 0\nfield NAME C 10\nfield CATAGORY C 8\n"
                                    "index T1.NTX NUMBER\nindex T2.NTX NAME\nindex T3.NTX CATAGORY\n");
  write_text(dir.path("rows.tsv"), rows);
  const std::string data = dir.path("T.DBF");
  ASSERT_EQ(xbtool("load " + dir.path("t.schema") + " " + dir.path("rows.tsv") + " " + data), 0);
  Fs fs(Fs::kRead);
  fs.spared = [&data](Fs::Call, const std::string& path) { return path != data; };
  std::vector<std::string> args = {"xbtool", "check", data, dir.path("T1.NTX"), dir.path("T2.NTX"), dir.path("T3.NTX")};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  int status;
  {
    platform::UsingFileSystem using_it(fs);
    status = xbtool::run(int(argv.size()), argv.data());
  }
  EXPECT_EQ(status, 0);
  // The header, the records (22 bytes each: one read of 256 KiB holds
  // them), the end byte.
  EXPECT_LE(fs.calls(), 4);
}

// Every file a command reads it reads through the file door, so that a
// failing disk there fails the command: the schema and the rows of a load,
// the index a check walks, the header of an index a reindex makes again.
TEST_F(XbtoolTest, EveryFileACommandReadsComesThroughTheFileDoor) {
  using Fs = platform::FaultyFileSystem;
  test::patch_le16(ix(1), 14, 4);   // a key length the kit refuses: the reindex reads its header itself
  struct Case {
    std::vector<std::string> args;
    std::string failing;   // the file whose reads fail
    unsigned calls;
    long at;               // the counted call that fails
  } cases[] = {
      {{"load", dir_.path("t.schema"), dir_.path("rows.tsv"), dir_.path("U.DBF")}, dir_.path("t.schema"), Fs::kRead, 1},
      {{"load", dir_.path("t.schema"), dir_.path("rows.tsv"), dir_.path("U.DBF")}, dir_.path("rows.tsv"), Fs::kRead, 1},
      {{"check", data(), ix(2)}, ix(2), Fs::kRead, 1},
      {{"reindex", data(), ix(1)}, ix(1), Fs::kOpen, 2},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " with " + c.failing + " failing");
    Fs fs(c.calls);
    fs.spared = [&c](Fs::Call, const std::string& path) { return path != c.failing; };
    fs.fail_at(c.at, EIO);
    std::vector<char*> argv = {const_cast<char*>("xbtool")};
    for (std::string& a : c.args) argv.push_back(a.data());
    int status;
    {
      platform::UsingFileSystem using_it(fs);
      status = xbtool::run(int(argv.size()), argv.data());
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(fs.calls(), c.at) << "the failing call was made and the command went no further on that file";
  }
}

}  // namespace
}  // namespace xbase
