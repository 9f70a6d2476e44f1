// The search through every record of a table: the records that hold the
// words, in the file's order, in the caller's form, over more than one run
// of reading; and a record found read again by its number, to be changed.
// The recipes found in the order of their numbers.
#include "data/table/table_search.h"

#include <cstring>
#include <memory>

#include "data/table/file_fields.h"
#include "data/table/recipe_search.h"
#include "data/table/recipe_table.h"
#include "data/testing/recipe_record.h"
#include "table_fixture.h"
#include "xbase/table/table.h"

namespace data::testing {
namespace {

// One search's outcome. The two lists run in parallel: names[i] is what the caller's structure
// held when records[i] was reported.
struct Found {
  std::vector<std::int32_t> records;
  std::vector<std::string> names;
  std::int16_t result = 0;
};

// Runs find_records over one Person that is filled anew for each record found, so the name has to
// be copied inside the callback, before the next record replaces it.
Found search(std::int16_t handle, const std::string& words, std::size_t stop_after = 0) {
  Found found;
  Person p = person("kept");
  found.result = find_records(handle, WordSearch(words), &p, [&](std::int32_t record) {
    found.records.push_back(record);
    found.names.push_back(name_of(p));
    // Returning false ends the search. The size is at least 1 here, so a stop_after of 0 never
    // matches and the search runs to the end; with 2, the second record found ends it.
    return found.records.size() != stop_after;
  });
  return found;
}

TEST_F(TableTest, ASearchGivesTheRecordsHoldingEveryWordInTheOrderOfTheFile) {
  const std::int16_t handle = people_with({person("Ann Smith", "Paris", 42, "800101"), person("Bob", "Oslo"),
                                           person("Claire", "PARIS", 7), person("Dan Smith", "Lyon")});
  const Found paris = search(handle, "paris");
  EXPECT_EQ(paris.result, kTblOk);
  EXPECT_EQ(paris.records, (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(paris.names, (std::vector<std::string>{"Ann Smith", "Claire"})) << "each in the caller's form";
  // The words may lie in different fields: record 1 has Smith in the name and Paris in the town.
  // Record 3 lacks the first word and record 4 the second, so neither counts.
  EXPECT_EQ(search(handle, "smith paris").records, std::vector<std::int32_t>{1});
  EXPECT_EQ(search(handle, "SMITH").records, (std::vector<std::int32_t>{1, 4}));
  EXPECT_TRUE(search(handle, "42").records.empty()) << "numbers are not text";
  EXPECT_TRUE(search(handle, "1980").records.empty()) << "nor are dates";
}

TEST_F(TableTest, ASearchAskedForTheFirstFieldsFillsInOnlyThose) {
  const std::int16_t handle = people_with({person("Ann Smith", "Paris", 42)});
  Person p = person("kept", "Lyon", 7);
  std::vector<std::string> names;
  const auto note = [&](std::int32_t) {
    names.push_back(name_of(p));
    return true;
  };
  // The last argument limits what is filled in, not what is searched: the word is found in the
  // town although only the name is asked for.
  EXPECT_EQ(find_records(handle, WordSearch("paris"), &p, note, 1), kTblOk);
  EXPECT_EQ(names, std::vector<std::string>{"Ann Smith"});
  EXPECT_EQ(std::string(p.town), "Lyon") << "the other fields as they were";
  EXPECT_EQ(p.age, 7);
}

TEST_F(TableTest, ASearchPassesOverDeletedRecordsAndFindsNothingInAnEmptyTable) {
  const std::int16_t empty = people_with({});
  const Found none = search(empty, "ann");
  EXPECT_EQ(none.result, kTblOk);
  EXPECT_TRUE(none.records.empty());
  TBL_CLOSE(empty);
  const std::int16_t handle = open_people();
  for (const char* name : {"Ann", "Anna", "Annie"}) {
    const Person p = person(name);
    ASSERT_EQ(TBL_ADDREC(handle, &p), kTblOk);
  }
  Person anna = person("Anna");
  ASSERT_EQ(TBL_EXACT(handle, &anna), kTblOk);
  // The answer is queued before the call that reads it. Without a pack Anna's record keeps its
  // place as number 2, so Annie is still found as 3; a pack would have moved her to 2.
  keys->push_bytes("n");  // no pack
  ASSERT_EQ(TBL_DELREC(handle), kTblOk);
  EXPECT_EQ(search(handle, "ann").records, (std::vector<std::int32_t>{1, 3}));
}

// The people table with `count` records made in one go by the kit: the
// names p1, p2, ..., the town Rome every thousandth record, else Bern.
void make_many_people(int count) {
  std::unique_ptr<xbase::Table> t;
  const std::vector<xbase::FieldSpec> fields = file_fields(kPersonFields, 7);
  ASSERT_TRUE(xbase::Table::create("PEOPLE.DBF", fields, false, xbase::TableOptions{}, &t).ok());
  std::string records;
  for (int i = 1; i <= count; ++i) {
    std::string record(kPersonFileRecord, ' ');
    const std::string name = "p" + std::to_string(i);
    // Byte 0 stays blank, the mark of a record that is not deleted, so the name starts at 1 and
    // the town at 31. Each replacement is as long as what it replaces, which keeps every record at
    // kPersonFileRecord bytes.
    record.replace(1, name.size(), name);
    record.replace(31, 4, i % 1000 == 0 ? "Rome" : "Bern");
    records += record;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(records.data());
  ASSERT_TRUE(t->append_records(std::span<const std::uint8_t>(bytes, records.size()), std::uint32_t(count)).ok());
  const char* const expressions[] = {"NAME", "AGE", "TOWN+NAME", "BORN"};
  for (int k = 1; k <= 4; ++k) {
    int number = 0;
    const xbase::Status made =
        t->create_index("PEOPLE" + std::to_string(k) + ".NTX", expressions[k - 1], false, &number);
    ASSERT_TRUE(made.ok()) << made.reason();
  }
  // The table is closed so that the test can open the finished files through a handle of its own.
  ASSERT_TRUE(t->close().ok());
}

TEST_F(TableTest, ASearchReadsRunAfterRunAndStopsWhenTheCallerSaysSo) {
  // 7000 records of 83 bytes are 581000 bytes. A run of 262144 bytes has room for 3158 whole
  // records, so records 1000 to 3000 fall in the first run, 4000 to 6000 in the second and 7000 in
  // the third; fewer records would leave later runs untested.
  make_many_people(7000);
  const std::int16_t handle = open_people(kMustExist);
  ASSERT_GE(handle, 0);
  const Found rome = search(handle, "rome");
  EXPECT_EQ(rome.records, (std::vector<std::int32_t>{1000, 2000, 3000, 4000, 5000, 6000, 7000}))
      << "records of 83 bytes: three runs of 256 KiB";
  EXPECT_EQ(search(handle, "bern").records.size(), 6993u);
  const Found first_two = search(handle, "rome", 2);
  // Being stopped by the caller is a normal end, not an error.
  EXPECT_EQ(first_two.result, kTblOk);
  EXPECT_EQ(first_two.records, (std::vector<std::int32_t>{1000, 2000}));
}

TEST_F(TableTest, ARecordFoundIsReadAgainByItsNumberAndChangedInPlace) {
  const std::int16_t handle = people_with({person("Ann", "Paris"), person("Bob", "Oslo"), person("Cy", "Rome")});
  Person p = person("kept");
  EXPECT_EQ(read_record_number(handle, 2, &p), kTblOk);
  EXPECT_EQ(name_of(p), "Bob");
  ASSERT_EQ(TBL_ULCKREC(handle), kTblOk);
  p = person("Bobby", "Oslo");
  // The update is given no record number: it goes to the record that the read by number left
  // current, here 2.
  ASSERT_EQ(TBL_UPDREC(handle, &p), kTblOk) << "over the record read";
  EXPECT_EQ(names_in_order(handle, 1), (std::vector<std::string>{"Ann", "Bobby", "Cy"}));
  ASSERT_EQ(TBL_SELINX(handle, 1), kTblOk);
  // Reading record 1 also sets the place in the selected index, at Ann, so the next record by name
  // is Bobby.
  ASSERT_EQ(read_record_number(handle, 1, &p), kTblOk);
  ASSERT_EQ(TBL_NEXT(handle, &p), kTblOk);
  EXPECT_EQ(name_of(p), "Bobby") << "next goes on from it in the index";
  p = person("kept");
  // The table holds records 1 to 3, so 4 lies past the end and 0 before the start. Both calls must
  // leave the structure untouched, which the name set just above shows.
  EXPECT_EQ(read_record_number(handle, 4, &p), kTblNoRecord);
  EXPECT_EQ(read_record_number(handle, 0, &p), kTblNoRecord);
  EXPECT_EQ(name_of(p), "kept");
  TBL_ULCKREC(handle);
}

TEST_F(TableTest, RecipesAreFoundInTheOrderOfTheirNumbersAndOfTheFileWithinOne) {
  const std::int16_t table = RECIPE_OPEN(kOpenOrCreate);
  ASSERT_GE(table, 0);
  for (const RECIPE_REC& r : {recipe(30, "Leek Soup", "Soups"), recipe(5, "Quiche", "Tarts", {"Leeks, 2"}),
                              recipe(30, "Leek Tart", "Tarts"), recipe(-2, "Bread", "Breads"),
                              recipe(12, "Stew", "Mains", {}, {"Add the leeks."})}) {
    ASSERT_EQ(TBL_ADDREC(table, &r), kTblOk);
  }
  // The word is in the names of records 1 and 3, an ingredient of 2 and the instructions of 5.
  // Sorted by number that gives 5, 12, 30, 30, and the two recipes numbered 30 stay in file order,
  // 1 before 3.
  const RecipesFound found = find_recipes(table, WordSearch("LEEK"));
  EXPECT_EQ(found.result, kTblOk);
  std::vector<std::string> lines;
  for (const FoundRecipe& f : found.recipes) {
    lines.push_back(std::to_string(f.record) + " " + std::to_string(f.number) + " " +
                    std::string(f.name, strnlen(f.name, sizeof f.name)) + " " +
                    std::string(f.catagory, strnlen(f.catagory, sizeof f.catagory)));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"2 5 Quiche Tarts", "5 12 Stew Mains", "1 30 Leek Soup Soups",
                                             "3 30 Leek Tart Tarts"}));
  TBL_CLOSE(table);
}

}  // namespace
}  // namespace data::testing
