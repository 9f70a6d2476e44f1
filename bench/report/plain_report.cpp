/*
 * Prints a recipe table to a text file, one 66-line page per record, in the order of the selected
 * index. Each raw record is unpacked into a RECIPE_REC, laid out by heading and block through a
 * Page, and written out before the table moves on. One string holds the page being made and is
 * reused for the next. Errors come back as text, and an empty result means success.
 */
#include "bench/report/plain_report.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "data/table/numeric_picture.h"
#include "data/table/recipe_table.h"
#include "xbase/table/table.h"

namespace bench {
namespace {

constexpr int kPageLines = 66;
constexpr const char* kLineEnd = "\r\n";

// The length of a file field without its trailing blanks (and NULs),
// eight bytes at a time: the fields are mostly padding.
std::size_t trimmed_length(const std::uint8_t* at, std::size_t length) {
  constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
  // Steps back over words that are all blanks or all NULs; a mixed word is left to the byte loop.
  // With "Soup" in 30 bytes, three words go (30 to 6) and the byte loop ends at 4.
  while (length >= 8) {
    std::uint64_t word;
    std::memcpy(&word, at + length - 8, 8);
    if (word != kBlanks && word != 0) break;
    length -= 8;
  }
  while (length > 0 && (at[length - 1] == ' ' || at[length - 1] == 0)) --length;
  return length;
}

// Text fields as the table layer hands them over: NUL-padded, trailing
// blanks dropped.
template <std::size_t N>
void unpack_text(char (&field)[N], const std::uint8_t* at) {
  // N is both the array's size and the width read from the record, so the two must agree. A full
  // field gets no terminator.
  const std::size_t length = trimmed_length(at, N);
  std::memcpy(field, at, length);
  std::memset(field + length, 0, N - length);
}

std::int16_t unpack_number(const std::uint8_t* at) {
  // The digits in the record have no terminator, so they are copied next to a NUL for atoi, which
  // skips leading blanks and gives 0 for a blank field.
  char text[4] = {char(at[0]), char(at[1]), char(at[2]), 0};
  return static_cast<std::int16_t>(std::atoi(text));
}

void unpack(const std::uint8_t* r, RECIPE_REC* recipe) {
  recipe->NUMBER = unpack_number(r + 1);
  unpack_text(recipe->NAME, r + 4);
  unpack_text(recipe->CATAGORY, r + 34);
  // The repeated fields lie end to end: 54 + 15 * 30 = 504, where HOW starts, and 504 + 15 * 70 =
  // 1554, where HINT1 starts.
  for (std::size_t k = 0; k < 15; ++k) unpack_text(recipe->ITEM[k], r + 54 + 30 * k);
  for (std::size_t k = 0; k < 15; ++k) unpack_text(recipe->HOW[k], r + 504 + 70 * k);
  unpack_text(recipe->HINT1, r + 1554);
  unpack_text(recipe->HINT2, r + 1586);
  recipe->PREPTIME = unpack_number(r + 1618);
  unpack_text(recipe->REMARKS, r + 1621);
}

// Appends to one page; columns count from 1 on the line being made.
class Page {
 public:
  explicit Page(std::string& text) : text_(text) { text_.clear(); }
  // Pads with blanks up to the column, which must be at least 1. A line already past it is left
  // alone: after a full 30-byte name from column 17, 46 characters are used and at(49) adds two
  // blanks.
  Page& at(std::size_t column) {
    const std::size_t used = text_.size() - line_start_;
    if (used < column - 1) text_.append(column - 1 - used, ' ');
    return *this;
  }
  Page& put(const char* text) {
    text_ += text;
    return *this;
  }
  // A fixed-width field, which has no terminator when it is full.
  template <std::size_t N>
  Page& field(const char (&field)[N]) {
    text_.append(field, strnlen(field, N));
    return *this;
  }
  // The first line end closes the current line and the others leave empty ones, so end(3) gives
  // two blank lines.
  Page& end(int lines = 1) {
    for (int i = 0; i < lines; ++i) text_ += kLineEnd;
    line_start_ = text_.size();
    return *this;
  }

 private:
  std::string& text_;
  std::size_t line_start_ = 0;
};

void heading(Page& page, const std::string& date, int number) {
  char page_number[16];
  std::snprintf(page_number, sizeof page_number, "Page %3d", number);
  page.end().at(34).put("PANTRIX RECIPES").end();
  page.at(10).put(date.c_str()).at(69).put(page_number).end(3);
}

void block(Page& page, const RECIPE_REC& r) {
  const std::string dashes71(71, '-'), dashes70(70, '-');
  page.at(10).put("No.:   Name:").at(49).put("Catagory:").at(70).put("PrepTime:").end();
  page.at(9).put(dashes71.c_str()).end();
  page.at(9).put(FMT_PIC(r.NUMBER, "Z,ZZ9")).at(17).field(r.NAME).at(49).field(r.CATAGORY);
  page.at(73).put(FMT_PIC(r.PREPTIME, "ZZ9")).end(2);
  page.at(9).put("Ingredients:").end().at(9).put(dashes70.c_str()).end();
  // Items 1 to 7 stand beside items 9 to 15; the eighth has the left column to itself below them.
  for (int k = 0; k < 7; ++k) page.at(9).field(r.ITEM[k]).at(49).field(r.ITEM[k + 8]).end();
  page.at(9).field(r.ITEM[7]).end(4);
  page.at(9).put("Instructions:").end().at(9).put(dashes70.c_str()).end();
  for (const auto& how : r.HOW) page.at(9).field(how).end();
  page.end(3);
  page.at(9).put("Hint 1:").at(47).put("Hint 2:").end();
  page.at(9).put("-------").at(47).put("-------").end();
  page.at(9).field(r.HINT1).at(47).field(r.HINT2).end(2);
  page.at(9).put("Remarks:").end().at(9).put("-------").end().at(9).field(r.REMARKS).end();
}

}  // namespace

std::string plain_report(const std::string& dir, const std::string& output, const std::string& date,
                         std::size_t* pages) {
  *pages = 0;
  const xbase::TableOptions options{xbase::Sharing::kShared, nullptr};
  std::unique_ptr<xbase::Table> table;
  xbase::Status status = xbase::Table::open(dir + "/RECIPES.DBF", options, &table);
  for (int k = 1; status.ok() && k <= 6; ++k) {
    int number = 0;
    status = table->open_index(dir + "/RECIPES" + std::to_string(k) + ".NTX", &number);
  }
  if (status.ok()) status = table->select_index(0);
  bool any = false;
  if (status.ok()) status = table->first(&any);
  if (!status.ok()) return status.reason();

  // Opened only once the table is ready, so a failure before this leaves an existing output file
  // untouched. Binary mode keeps the CR LF as written.
  std::FILE* out = std::fopen(output.c_str(), "wb");
  if (out == nullptr) return "cannot write " + output;
  std::string text;
  RECIPE_REC recipe{};
  while (any) {
    unpack(table->record(), &recipe);
    Page page(text);
    heading(page, date, static_cast<int>(++*pages));
    block(page, recipe);
    // Fills up the page: the heading takes 5 lines and the block 44, which leaves 17. A line added
    // to either must be taken off here.
    page.end(kPageLines - 5 - 44);
    std::fwrite(text.data(), 1, text.size(), out);
    xbase::SkipResult step;
    status = table->skip(1, &step);
    if (!status.ok()) break;
    any = step == xbase::SkipResult::kMoved;
  }
  // Closed before the status is looked at, so a failed skip does not leave the file open.
  const bool written = std::fclose(out) == 0;
  if (!status.ok()) return status.reason();
  status = table->close();
  if (!status.ok()) return status.reason();
  return written ? "" : "cannot write " + output;
}

}  // namespace bench
