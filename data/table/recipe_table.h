// The recipe table: the suite's one data store, "RECIPES.DBF" with the six
// indexes "RECIPES1.NTX" to "RECIPES6.NTX" in the current directory. This
// header is its schema as data for the table access layer: the in-memory
// record, the field table, the key descriptor and the list of keys the user
// chooses from. The file layout is shared with the recipe editor program,
// so the names, widths and order here are a file format.
//
// File record (1691 bytes, deletion flag at position 0): NUMBER N 3 at 1,
// NAME C 30 at 4, CATAGORY C 20 at 34, ITEM1-15 C 30 from 54, HOW1-15 C 70
// from 504, HINT1 C 32 at 1554, HINT2 C 32 at 1586, PREPTIME N 3 at 1618,
// REMARKS C 70 at 1621.
#pragma once

#include <cstdint>
#include <vector>

#include "data/table/key_selection.h"
#include "data/table/table_access.h"
#include "xbase/data_file/data_header.h"

// One recipe as the programs hold it: the 37 fields in file order without
// gaps. Character fields are NUL-padded and have no terminator when full;
// show and copy them with their width (FSTRCPY, FCOPY, NDISP_W).
struct RECIPE_REC {
  std::int16_t NUMBER;  // -99 to 999 fit the file
  char NAME[30];
  char CATAGORY[20];  // spelled as the file spells it
  char ITEM[15][30];  // ITEM[k - 1] is field ITEMk: the thing to buy first, details after a comma
  char HOW[15][70];   // HOW[k - 1] is field HOWk
  char HINT1[32];
  char HINT2[32];
  std::int16_t PREPTIME;  // -99 to 999 fit the file
  char REMARKS[70];
};
static_assert(sizeof(RECIPE_REC) == 1688, "the recipe record is 1688 bytes without gaps");

namespace data {

inline constexpr const char* kRecipeTable = "RECIPES";
inline constexpr std::int16_t kRecipeRecordLength = sizeof(RECIPE_REC);
inline constexpr std::int16_t kRecipeFileRecordLength = 1691;  // deletion flag included
inline constexpr std::int16_t kRecipeFieldCount = 37;
inline constexpr std::int16_t kRecipeKeyCount = 6;

// The recipe table's 37 fields as its data file describes them (NUMBER N 3,
// NAME C 30, ...), from the field table below: what another program, a
// test or a benchmark makes the file with.
std::vector<xbase::FieldSpec> recipe_file_fields();

// The key expressions of RECIPES1.NTX to RECIPES6.NTX, in index order.
inline constexpr const char* kRecipeIndexExpressions[kRecipeKeyCount] = {"NUMBER", "NAME",  "CATAGORY",
                                                                         "ITEM1",  "ITEM2", "ITEM3"};

}  // namespace data

// The field table: "number", "name", "catagory", "item1".."item15",
// "how1".."how15", "hint1", "hint2", "preptime", "remarks". Its offsets are
// 0 until RECIPE_LAYOUT fills them in.
extern TBL_FIELD RECIPE_FIELDS[data::kRecipeFieldCount];

// The key descriptor: one segment per index, in index order (1 NUMBER
// integer, 2 NAME, 3 CATAGORY, 4-6 ITEM1-ITEM3), then the end entry (offset
// -1). Its offsets are 0 until RECIPE_LAYOUT fills them in.
extern TBL_KEYSEG RECIPE_KEYSEGS[data::kRecipeKeyCount + 1];

// The keys the user chooses from, all active, in index order: "No.",
// "nAme", "Catagory", "1 Ingredient 1", "2 Ingredient 2", "3 Ingredient 3"
// (triggers N, A, C, 1, 2, 3). Key number k is index k.
extern const KEYFIELD RECIPE_KEYFIELDS[data::kRecipeKeyCount];

// Fills the offsets of RECIPE_FIELDS and RECIPE_KEYSEGS from the layout of
// RECIPE_REC. Programs call it at start-up, before they open the table;
// calling it again changes nothing.
void RECIPE_LAYOUT();

// RECIPE_LAYOUT, then TBL_OPEN of "RECIPES" with record length 1688, the key
// descriptor and the 37 fields, in `mode` (data::kOpenOrCreate: a missing
// table is made empty with its six indexes; data::kMustExist: a missing
// table gives kTblNotDataFile). The handle, or a negative result: -1 after
// the layer's message ("Record Length Change in Existing Datafile RECIPES",
// "Field reference error in %s", "Index File-Open Failure").
std::int16_t RECIPE_OPEN(std::int16_t mode);
