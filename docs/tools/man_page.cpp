// The blocks of a manual page (headings, paragraphs, list items, tables,
// code) turned into man page requests.
#include <cctype>
#include <string>
#include <vector>

#include "docs/tools/markdown_to_roff.h"

namespace manual {
namespace {

// Splits at each newline and drops a carriage return before it. Text ending in a newline gives one
// more, empty line: "a\n" becomes "a" and "".
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // The test is <= so that the empty piece after a final newline is still stored. The step to end
  // + 1 then passes the size and ends the loop.
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

bool starts_with(const std::string& line, std::string_view prefix) { return line.rfind(prefix, 0) == 0; }

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // the bytes of a UTF-8 character can have where char is signed.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The cells of a table row "| a | b |", a "\|" kept inside its cell.
std::vector<std::string> cells_of(const std::string& row) {
  std::vector<std::string> cells;
  std::string cell;
  // Starts at 1 to skip the opening bar. A cell is stored when the bar after it is met.
  for (std::size_t at = 1; at < row.size(); ++at) {
    if (row[at] == '\\' && at + 1 < row.size() && row[at + 1] == '|') {
      // The backslash stays in the cell so that roff_text later turns the pair into a plain bar.
      cell += "\\|";
      ++at;
    } else if (row[at] == '|') {
      cells.push_back(trimmed(cell));
      cell.clear();
    } else {
      cell += row[at];
    }
  }
  return cells;
}

bool is_rule_row(const std::string& row) { return row.find_first_not_of("|-: ") == std::string::npos; }

// Writes a page's blocks as roff, line by line, keeping the first error.
class PageWriter {
 public:
  std::string roff;
  // An empty reason means no error so far. Writing goes on after an error, and man_page_of then
  // returns the error in place of the roff.
  PageError error;

  void text(const std::string& markdown, int line) {
    const RoffText converted = roff_text(markdown);
    if (!converted.error.empty() && error.reason.empty()) error = {line, converted.error};
    roff += converted.roff + "\n";
  }
  // Written as it stands, without escaping. One call may carry several lines, such as ".fi\n.RE".
  void request(const std::string& line) { roff += line + "\n"; }
  void quoted_request(const std::string& name, const std::string& markdown, int line) {
    const RoffText converted = roff_text(markdown);
    if (!converted.error.empty() && error.reason.empty()) error = {line, converted.error};
    roff += name + " \"" + converted.roff + "\"\n";
  }
  // A code line shown as it is: only escapes, no marks.
  void literal(const std::string& code, int line) { text(escape_marks(code), line); }

 private:
  // Puts a backslash before each character that could open a mark or an escape, so roff_text gives
  // it back as plain text: "[-x]" goes in as "\[-x]" and comes out as "[\-x]".
  static std::string escape_marks(const std::string& code) {
    std::string escaped;
    for (const char c : code) {
      if (std::string_view("`*[\\").find(c) != std::string_view::npos) escaped += '\\';
      escaped += c;
    }
    return escaped;
  }
};

// The kinds of block a run of lines forms.
enum class Block { none, paragraph, item, table, code };

// What is carried from one line to the next. Paragraphs and items gather in joined and are written
// when the block ends; table rows and code lines are written as they come.
struct PageState {
  PageWriter out;
  Block block = Block::none;
  bool after_heading = true;  // a paragraph right after a heading needs no .PP
  int blank_code_lines = 0;   // blank lines met inside a code block, shown if it goes on
  std::string joined;  // the text of a paragraph or item so far
  // Where the joined text began. An error in a later line of the same block is reported with this
  // number.
  int joined_line = 0;
  std::vector<std::string> table_header;
};

// Closes whatever block is open and clears its state; with none open it writes nothing. Joined
// text is converted only here, so a mark may open on one line and close on the next. Blank lines
// at the end of a code block are dropped with the counter.
void end_block(PageState& page) {
  if ((page.block == Block::paragraph || page.block == Block::item) && !page.joined.empty()) {
    page.out.text(page.joined, page.joined_line);
  }
  if (page.block == Block::code) page.out.request(".fi\n.RE");
  page.block = Block::none;
  page.blank_code_lines = 0;
  page.joined.clear();
  page.table_header.clear();
}

void start_text(PageState& page, Block kind, const std::string& text, int line) {
  // Must come first: it writes the previous text, which the lines below overwrite.
  end_block(page);
  if (kind == Block::item) page.out.request(".IP \\(bu 2");
  else if (!page.after_heading) page.out.request(".PP");
  page.after_heading = false;
  page.block = kind;
  page.joined = text;
  page.joined_line = line;
}

void table_row(PageState& page, const std::string& row, int line) {
  page.after_heading = false;
  if (page.block != Block::table) {
    end_block(page);
    page.block = Block::table;
    // The first row is only kept, as labels for the later rows, and is not written itself.
    page.table_header = cells_of(row);
    return;
  }
  if (is_rule_row(row)) return;
  const std::vector<std::string> cells = cells_of(row);
  page.out.request(".TP");
  // .TP takes the next line as its tag, so a line is written even when the row has no cells.
  page.out.text(cells.empty() ? std::string() : cells[0], line);
  for (std::size_t i = 1; i < cells.size(); ++i) {
    if (cells[i].empty()) continue;
    if (i > 1) page.out.request(".br");
    // The second cell follows the tag without a label; later ones get their column's heading, so
    // "none" in the third column becomes "default: none". The size check covers rows with more
    // cells than the header.
    const std::string label = i > 1 && i < page.table_header.size() ? page.table_header[i] + ": " : "";
    page.out.text(label + cells[i], line);
  }
}

void code_line(PageState& page, const std::string& line, int number) {
  if (page.block != Block::code) {
    end_block(page);
    page.out.request(page.after_heading ? ".RS 4\n.nf" : ".PP\n.RS 4\n.nf");
    page.block = Block::code;
    page.after_heading = false;
  }
  // Blank lines wait until another code line proves they lie inside the block. \& prints nothing
  // but keeps the line.
  for (; page.blank_code_lines > 0; --page.blank_code_lines) page.out.request("\\&");
  // body_line has checked for the four spaces cut here; deeper indentation stays in the code.
  page.out.literal(line.substr(4), number);
}

// One line of the page after its title.
void body_line(PageState& page, const std::string& line, int number) {
  // Tested before the indent, so a line of spaces alone counts as blank and not as code.
  if (trimmed(line).empty()) {
    if (page.block == Block::code) ++page.blank_code_lines;
    else end_block(page);
    return;
  }
  if (starts_with(line, "### ") || starts_with(line, "## ")) {
    end_block(page);
    // "### " does not start with "## ", since its third character is a #, so this tells the two
    // levels apart.
    const bool section = starts_with(line, "## ");
    page.out.quoted_request(section ? ".SH" : ".SS", section ? upper(line.substr(3)) : line.substr(4), number);
    page.after_heading = true;
  } else if (starts_with(line, "    ") && (page.block == Block::none || page.block == Block::code)) {
    // Reached only with no block or a code block open. An indented line under a paragraph or an
    // item continues its text instead.
    code_line(page, line, number);
  } else if (starts_with(line, "- ")) {
    start_text(page, Block::item, line.substr(2), number);
  } else if (starts_with(line, "|")) {
    table_row(page, line, number);
  } else if (page.block == Block::paragraph || page.block == Block::item) {
    page.joined += " " + trimmed(line);
  } else {
    start_text(page, Block::paragraph, trimmed(line), number);
  }
}

// "# pantrix(1) - what it is": the name, the section and the summary.
bool read_title(const std::string& line, ManPage& page, std::string& summary) {
  if (!starts_with(line, "# ")) return false;
  const std::size_t open = line.find('(');
  // With no opening bracket the search starts at npos and finds nothing, so both results can be
  // tested together afterwards.
  const std::size_t close = line.find(')', open);
  if (open == std::string::npos || close == std::string::npos) return false;
  // For "# demo(1) - shows the blocks" the brackets are at 6 and 8: four characters from 2 give
  // "demo", one from 7 gives "1".
  page.name = trimmed(line.substr(2, open - 2));
  page.section = line.substr(open + 1, close - open - 1);
  std::string rest = trimmed(line.substr(close + 1));
  for (std::string_view dash : {"\u2014 ", "- ", ": "}) {
    if (starts_with(rest, dash)) rest = trimmed(rest.substr(dash.size()));
  }
  summary = rest;
  return !page.name.empty() && !page.section.empty() && !summary.empty();
}

}  // namespace

std::variant<ManPage, PageError> man_page_of(std::string_view markdown, std::string_view source) {
  const std::vector<std::string> lines = lines_of(markdown);
  ManPage page;
  std::string summary;
  if (lines.empty() || !read_title(lines[0], page, summary)) {
    return PageError{1, "the first line must be \"# NAME(SECTION) - what it is\""};
  }
  PageState state;
  state.out.request(".TH \"" + upper(page.name) + "\" \"" + page.section + "\" \"\" \"" + std::string(source) +
                    "\" \"Recipe suite manual\"");
  state.out.request(".SH NAME");
  state.out.text(page.name + " - " + summary, 1);
  bool in_comment = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Comment lines skip body_line and so do not end a block: a paragraph goes on after them. The
    // whole line is dropped, with anything after the closing mark.
    if (in_comment || starts_with(trimmed(line), "<!--")) {
      in_comment = line.find("-->") == std::string::npos;
      continue;
    }
    body_line(state, line, static_cast<int>(i + 1));
  }
  // Code still open at the end of the page gets its closing requests here. This must precede the
  // error test, as converting the last text may raise the error.
  end_block(state);
  if (!state.out.error.reason.empty()) return state.out.error;
  page.roff = state.out.roff;
  return page;
}

}  // namespace manual
