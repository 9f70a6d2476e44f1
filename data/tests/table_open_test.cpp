// Opening, checking, creating and closing tables on real files.
#include <filesystem>
#include <map>
#include <string>

#include "data/table/table_internal.h"
#include "platform/testing/test_files.h"
#include "table_fixture.h"
#include "xbase/table/kit.h"

namespace data::testing {
namespace {

namespace fs = std::filesystem;
using platform::testing::read_file;

// Makes PEOPLE.DBF with the kit directly, from these fields, and no index.
void kit_made_people(const std::vector<xbase::FieldSpec>& fields) {
  // A kit apart from the one the table calls use; it closes its file before the test opens the
  // same one with TBL_OPEN.
  xbase::Kit kit;
  ASSERT_GE(kit.create_data("PEOPLE.DBF", fields, false), 0);
  ASSERT_EQ(kit.close(), 0);
}

// kPersonFields as the file holds them: names in upper case, and the date 8 wide. The widths add
// up to 82, and the deletion flag makes 83. Tests change one entry in a copy to get a file that
// differs in just that.
const std::vector<xbase::FieldSpec> kPeopleInFile = {
    {"NAME", 'C', 30, 0},   {"TOWN", 'C', 20, 0},   {"AGE", 'N', 3, 0},     {"BORN", 'D', 8, 0},
    {"VISITS", 'N', 7, 0}, {"BALANCE", 'N', 9, 2}, {"HEIGHT", 'N', 5, 2},
};

// The key expression stored in an index file's header.
std::string expression_of(const std::string& path) { return read_file(path).substr(22, 256).c_str(); }

TEST_F(TableTest, ModeOneCreatesTheTableWithEveryIndexAndChecksIt) {
  const std::int16_t handle = open_people(kOpenOrCreate);
  ASSERT_EQ(handle, 0);
  EXPECT_TRUE(messages.empty());
  ASSERT_TRUE(fs::exists("PEOPLE.DBF"));
  EXPECT_EQ(records_in("PEOPLE.DBF"), 0);
  EXPECT_EQ(expression_of("PEOPLE1.NTX"), "NAME");
  EXPECT_EQ(expression_of("PEOPLE2.NTX"), "AGE");
  EXPECT_EQ(expression_of("PEOPLE3.NTX"), "TOWN+NAME");
  EXPECT_EQ(expression_of("PEOPLE4.NTX"), "BORN");
  // The closing segment with offset -1 makes no index of its own.
  EXPECT_FALSE(fs::exists("PEOPLE5.NTX"));

  const TBL_SLOT& slot = *open_table(handle);
  EXPECT_EQ(slot.file_record_length, kPersonFileRecord);
  // Indexes count from 0 here and from 1 in file names, so this is PEOPLE3.NTX. Its segments are
  // town and name, and a length of 0 ends them.
  EXPECT_EQ(slot.indexes[2].segments[0].length, 20);
  EXPECT_EQ(slot.indexes[2].segments[1].length, 30);
  EXPECT_EQ(slot.indexes[2].segments[2].length, 0);
  EXPECT_EQ(slot.indexes[1].numeric, kIntegerKey);
  EXPECT_EQ(data::kit().record_length(), kPersonFileRecord) << "the table is the kit's current one";

  // The field descriptors hold the upper-cased names, the file types and widths.
  const std::string file = read_file("PEOPLE.DBF");
  // Descriptors are 32 bytes each and follow a 32-byte file header, so field n starts at 32 * n:
  // BORN, the fourth, at 128 and BALANCE, the sixth, at 192. Within one, the type is at 11, the
  // width at 16 and the decimals at 17; adding '0' turns a one-digit width into its character.
  EXPECT_EQ(file.substr(32, 4), "NAME");
  EXPECT_EQ(file.substr(32 * 4, 4) + file[32 * 4 + 11] + char('0' + file[32 * 4 + 16]), "BORND8");
  EXPECT_EQ(file.substr(32 * 6, 7) + file[32 * 6 + 11] + char('0' + file[32 * 6 + 16]) + char('0' + file[32 * 6 + 17]),
            "BALANCEN92");
}

// An index file name that cannot be taken (here a folder) stops the
// creation: nothing is left behind, and once the name is free an open in
// mode 1 creates the table.
TEST_F(TableTest, ACreationThatFailsPartWayLeavesNothingAndALaterOpenCreatesTheTable) {
  // The name is that of the third index, so the creation has already begun when it fails.
  fs::create_directory("PEOPLE3.NTX");
  press_enter();
  EXPECT_EQ(open_people(kOpenOrCreate), kTblReported);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Database Error 110, PEOPLE, IXCRTE: Is a directory") << "the system's words for it";
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(".")) left.push_back(entry.path().filename().string());
  // Only the folder made by the test itself remains.
  EXPECT_EQ(left, std::vector<std::string>{"PEOPLE3.NTX"});
  fs::remove("PEOPLE3.NTX");
  messages.clear();
  const std::int16_t handle = open_people(kOpenOrCreate);
  ASSERT_GE(handle, 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(expression_of("PEOPLE3.NTX"), "TOWN+NAME");
  const Person ann = person("Ann");
  EXPECT_EQ(TBL_ADDREC(handle, &ann), kTblOk);
  // Reading through index 3 shows that the file which failed before is now built and kept up by
  // the add.
  EXPECT_EQ(names_in_order(handle, 3), std::vector<std::string>{"Ann"});
}

TEST_F(TableTest, ModeOneOpensAnExistingTableAsItIsAndModeThreeReplacesIt) {
  // The handle is closed at once: only the files on disk matter for the opens that follow.
  TBL_CLOSE(people_with({person("Ann"), person("Bob")}));
  const std::int16_t kept = open_people(kOpenOrCreate);
  EXPECT_EQ(names_in_order(kept, 1), (std::vector<std::string>{"Ann", "Bob"}));
  TBL_CLOSE(kept);
  const std::int16_t replaced = open_people(kAlwaysCreate);
  ASSERT_GE(replaced, 0);
  Person p{};
  // An empty table answers the first read with kTblNoRecord, not with kTblEnd.
  EXPECT_EQ(TBL_RESET(replaced, &p), kTblNoRecord);
  EXPECT_EQ(records_in("PEOPLE.DBF"), 0);
  EXPECT_TRUE(messages.empty());
}

// A program that only reads tells the damage of a table and how to mend
// it, reads what is there and changes no byte; a write is refused with the
// reason. The program that writes mends it at its open.
TEST_F(TableTest, AProgramThatOnlyReadsTellsTheDamageAndChangesNothing) {
  TBL_CLOSE(people_with({person("Ann"), person("Bob"), person("Cid")}));
  const std::string file = read_file("PEOPLE.DBF");
  const std::size_t header_length = std::uint8_t(file[8]) | std::size_t(std::uint8_t(file[9])) << 8;
  fs::resize_file("PEOPLE.DBF", header_length + 2 * kPersonFileRecord);   // Cid lost, the header still counts 3
  // Every file's name and bytes, indexes included, taken after the damage is done and before the
  // first open.
  std::map<std::string, std::string> before;
  for (const auto& e : fs::directory_iterator(".")) before[e.path().filename().string()] = read_file(e.path().string());

  use_tables_for_reading_only();
  // One key for the damage and one for the advice on mending it.
  press_enter(2);
  const std::int16_t reading = open_people(kMustExist);
  ASSERT_GE(reading, 0);
  EXPECT_EQ(messages, (std::vector<std::string>{"Damaged: PEOPLE.DBF cut short: 2 records of 3",
                                                "Mend it with: xbtool reindex PEOPLE.DBF PEOPLE?.NTX"}));
  // The cut touched only the data file, so the index still has a key for Cid; reading passes over
  // a key whose record is gone.
  EXPECT_EQ(names_in_order(reading, 1), (std::vector<std::string>{"Ann", "Bob"}));
  messages.clear();
  press_enter();
  const Person dan = person("Dan");
  EXPECT_EQ(TBL_ADDREC(reading, &dan), kTblReported);
  EXPECT_EQ(messages, std::vector<std::string>{"PEOPLE.DBF is opened to read only"});
  TBL_CLOSE(reading);
  std::map<std::string, std::string> after;
  for (const auto& e : fs::directory_iterator(".")) after[e.path().filename().string()] = read_file(e.path().string());
  // Comparing the maps finds a changed byte as well as an added or a removed file. EXPECT_TRUE
  // keeps the whole contents out of a failure's output.
  EXPECT_TRUE(after == before) << "byte for byte, and no file made";

  use_tables_for_reading_only(false);
  messages.clear();
  const std::int16_t writing = open_people(kMustExist);
  ASSERT_GE(writing, 0);
  EXPECT_TRUE(messages.empty()) << "mended, not told";
  EXPECT_EQ(names_in_order(writing, 1), (std::vector<std::string>{"Ann", "Bob"}));
  TBL_CLOSE(writing);
  EXPECT_EQ(records_in("PEOPLE.DBF"), 2) << "the header's count mended at the close";
}

TEST_F(TableTest, ModeTwoOnAMissingFileGivesNoDataFileWithoutAMessage) {
  // A missing data file is told by the result code alone, while a missing index file brings a
  // message, as a later test shows.
  EXPECT_EQ(open_people(kMustExist), kTblNotDataFile);
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(fs::exists("PEOPLE.DBF"));
}

TEST_F(TableTest, TheNineteenthOpenIsRefusedWithItsMessage) {
  for (int i = 1; i <= kMaxOpenTables; ++i) {
    const std::string name = "T" + std::to_string(i) + ".TXT";  // the extension is ignored
    // Handles are given from 0 up, so the i-th open gets i - 1.
    ASSERT_EQ(TBL_OPEN(name.c_str(), sizeof(Person), kOpenOrCreate, kPersonKeys, 7, kPersonFields), i - 1);
  }
  EXPECT_TRUE(fs::exists("T18.DBF"));
  // This is index 1 of table T18, not a table called T181.
  EXPECT_TRUE(fs::exists("T181.NTX"));
  press_enter();
  EXPECT_EQ(TBL_OPEN("T19", sizeof(Person), kOpenOrCreate, kPersonKeys, 7, kPersonFields), kTblReported);
  EXPECT_EQ(messages, (std::vector<std::string>{"Max Number of Open Files Exceeded"}));
  // The refusal comes before a file is made.
  EXPECT_FALSE(fs::exists("T19.DBF"));

  EXPECT_EQ(TBL_CLOSE(4), kTblOk);
  // Entry 4 is the only free one, so its number is given out again, now for another table.
  EXPECT_EQ(TBL_OPEN("T19", sizeof(Person), kOpenOrCreate, kPersonKeys, 7, kPersonFields), 4)
      << "a closed entry is free again";
}

TEST_F(TableTest, IndexFilesAreNamedFromSevenCharactersOfTheTableName) {
  EXPECT_EQ(index_file_name("RECIPES", 1), "RECIPES1.NTX");
  EXPECT_EQ(index_file_name("RECIPES", 6), "RECIPES6.NTX");
  // "INGREDIENT" is cut to "INGREDI", which with the index digit makes an eight-character name.
  // The data file keeps the table's full name, as the check further down shows.
  EXPECT_EQ(index_file_name("INGREDIENT", 2), "INGREDI2.NTX");
  EXPECT_EQ(index_file_name("AB", 3), "AB3.NTX");

  ASSERT_GE(TBL_OPEN("INGREDIENT", sizeof(Person), kOpenOrCreate, kPersonKeys, 7, kPersonFields), 0);
  EXPECT_TRUE(fs::exists("INGREDIENT.DBF"));
  for (const char* index : {"INGREDI1.NTX", "INGREDI2.NTX", "INGREDI3.NTX", "INGREDI4.NTX"})
    EXPECT_TRUE(fs::exists(index)) << index;
}

TEST_F(TableTest, AFileRecordOneByteLongerIsRefusedWithItsMessage) {
  std::vector<xbase::FieldSpec> wider = kPeopleInFile;
  // One more than the described 20, which makes the file record 84 bytes against 83.
  wider[1].width = 21;
  kit_made_people(wider);
  press_enter();
  EXPECT_EQ(open_people(kMustExist), kTblReported);
  EXPECT_EQ(messages, (std::vector<std::string>{"Record Length Change in Existing Datafile PEOPLE"}));
}

TEST_F(TableTest, AFileWithFewerFieldsNamesTheFirstFieldItLacks) {
  // The same record length, but name and town are one field.
  std::vector<xbase::FieldSpec> fewer = kPeopleInFile;
  // 50 stands for 30 + 20, so the record is still 83 bytes and the length check lets it through.
  fewer[0].width = 50;
  fewer.erase(fewer.begin() + 1);
  kit_made_people(fewer);
  press_enter();
  EXPECT_EQ(open_people(kMustExist), kTblReported);
  // Fields are matched by position: the file has six, so the seventh of the description, HEIGHT,
  // is the one without a partner, although TOWN is the name that is gone.
  EXPECT_EQ(messages, (std::vector<std::string>{"Field reference error in HEIGHT"}));
}

TEST_F(TableTest, FieldNamesAndTypesAreNotCompared) {
  std::vector<xbase::FieldSpec> renamed = kPeopleInFile;
  renamed[0].name = "FULLNAME";
  kit_made_people(renamed);
  xbase::Kit kit;
  ASSERT_GE(kit.open_data("PEOPLE.DBF"), 0);
  for (int k = 1; k <= 4; ++k) {
    // The key expressions use the file's own field names, so they say FULLNAME where the
    // description would give NAME. The open must accept these index files too.
    const char* expressions[] = {"FULLNAME", "AGE", "TOWN+FULLNAME", "BORN"};
    ASSERT_GE(kit.create_index("PEOPLE" + std::to_string(k) + ".NTX", expressions[k - 1]), 0);
  }
  kit.close();
  EXPECT_GE(open_people(kMustExist), 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(TableTest, AMissingIndexFileGivesTheIndexOpenMessage) {
  // Creates the full set of files and closes them, so that only the index removed next is lacking.
  TBL_CLOSE(open_people());
  fs::remove("PEOPLE3.NTX");
  press_enter();
  EXPECT_EQ(open_people(kMustExist), kTblReported);
  EXPECT_EQ(messages, (std::vector<std::string>{"Index File-Open Failure"}));
}

TEST_F(TableTest, ATableFileFoundWhateverTheCaseOfItsName) {
  TBL_CLOSE(people_with({person("Ann")}));
  for (const char* name : {"PEOPLE.DBF", "PEOPLE1.NTX", "PEOPLE2.NTX", "PEOPLE3.NTX", "PEOPLE4.NTX"}) {
    std::string lower = name;
    for (char& c : lower) c = char(std::tolower(c));
    fs::rename(name, lower);
  }
  const std::int16_t handle = open_people(kMustExist);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(names_in_order(handle, 1), std::vector<std::string>{"Ann"});
  // The open used the lower-case files and made no new one beside them. This holds only on a file
  // system that tells upper from lower case.
  EXPECT_FALSE(fs::exists("PEOPLE.DBF"));
}

TEST_F(TableTest, KnownKitErrorsBecomeResultCodesWithoutAMessage) {
  const std::int16_t handle = open_people();
  struct Case {
    int error;
    std::int16_t result;
  };
  // These errors are turned into a result the caller can act on, several of them into the same
  // one: 200, 240 and 320 all give kTblNotDataFile. No key is queued, as none of them stops for an
  // answer.
  for (const Case& c : {Case{120, kTblCannotOpen}, Case{200, kTblNotDataFile}, Case{240, kTblNotDataFile},
                        Case{320, kTblNotDataFile}, Case{330, kTblNoRecord}, Case{380, kTblNoRecord},
                        Case{400, kTblLocked}, Case{450, kTblUnlockFailed}})
    EXPECT_EQ(TBL_ERROR(handle, c.error, "OPEN1"), c.result) << c.error;
  EXPECT_TRUE(messages.empty());
  press_enter();
  // An error outside that list is reported at once. The message joins the number, the name of the
  // handle's table and the step passed in, and the caller gets kTblReported.
  EXPECT_EQ(TBL_ERROR(handle, 230, "GETREC"), kTblReported);
  EXPECT_EQ(messages, (std::vector<std::string>{"Database Error 230, PEOPLE, GETREC"}));
}

TEST_F(TableTest, SelectingAnIndexTheTableLacksIsAnUnexpectedFailure) {
  const std::int16_t handle = open_people();
  press_enter();
  EXPECT_EQ(TBL_SELINX(handle, 5), kTblReported);
  EXPECT_EQ(messages, (std::vector<std::string>{"Database Error 390, PEOPLE, SEL_INX2"}));
  EXPECT_EQ(TBL_SELINX(handle, 3), kTblOk);
  // TBL_SELINX counts indexes from 1 and current_index from 0, so selecting 3 stores 2. The
  // refused selection before it does not stand in the way.
  EXPECT_EQ(open_table(handle)->current_index, 2);
}

TEST_F(TableTest, AHandleThatNamesNoOpenTableIsRefused) {
  Person p{};
  // One below the range, one inside it with nothing open, the first past the last entry (18
  // entries are numbered 0 to 17) and one far beyond.
  for (std::int16_t handle : {std::int16_t(-1), std::int16_t(0), std::int16_t(18), std::int16_t(400)}) {
    EXPECT_EQ(TBL_SELINX(handle, 1), kTblNotDataFile);
    EXPECT_EQ(TBL_RESET(handle, &p), kTblNotDataFile);
    EXPECT_EQ(TBL_CLOSE(handle), kTblNotDataFile);
  }
}

TEST_F(TableTest, ClosingClosesTheTablesOwnFilesWhicheverIsCurrent) {
  const std::int16_t first = people_with({person("Ann")});
  const std::int16_t second = TBL_OPEN("OTHER", sizeof(Person), kOpenOrCreate, kPersonKeys, 7, kPersonFields);
  ASSERT_EQ(second, 1);
  // OTHER was opened last, so the first table is closed while another one is current.
  EXPECT_EQ(TBL_CLOSE(first), kTblOk);
  EXPECT_EQ(open_table(first), nullptr);
  // The second table must still answer, and with no names: "Ann" here would mean that the first
  // table's files were being read.
  EXPECT_EQ(names_in_order(second, 1), std::vector<std::string>{});
  EXPECT_EQ(TBL_CLOSE(second), kTblOk);
}

}  // namespace
}  // namespace data::testing
