// The help file store: a program's numbered help texts in a pair of files.
//
// The help text file (base + ".hlp") holds nodes one after another: a
// 40-character header that arranges the help window, then the text, which
// ends with one form feed. The help index file (base + ".ndx") holds 6-byte
// records: record 0 the free-space count, record n where node n starts and
// how long its text is. A replaced text is appended and the old one left as
// dead space until compaction. docs/formats/help-pair.md has the layout.
//
// One pair is open at a time, for one help request: OPENHELP; READ_INDEX
// (and CREATE_NODE for a missing number); READ_HDR and READ_HELP; any number
// of WRITE_HDR and SAVE_EDIT; finally EAT_GARBAGE, which closes the pair and
// compacts it when texts were replaced. The current node lives in the
// globals H_NDX, H_HEADER and H_BUFFER.
//
// Results are 1 for success and 0 for failure unless a declaration says
// otherwise. Failures are shown on the message line (ERRMSG) before the
// operation returns; a damaged or foreign pair gives failures and messages,
// never a crash or a read outside H_BUFFER.
//
// File names are found whatever their case ("PANTRIX.HLP" opens
// "pantrix.hlp"); files the store creates get the base as given and the
// lower-case extensions ".hlp", ".ndx", ".ohf", ".onf".
#pragma once

#include <cstdint>
#include <string_view>

// The arrangement of a help window, as stored in a node header: twenty
// words of which the first nine are used and the rest are zero. Rows and
// columns are 1-based screen places; width and height include the frame.
struct HELP_HEADER {
  std::int16_t row = 0;           // top edge, 0-255
  std::int16_t col = 0;           // left edge, 0-255
  std::int16_t width = 0;         // 0-255
  std::int16_t height = 0;        // 0-255
  std::int16_t box_style = 0;     // box set of the frame, 0-15
  std::int16_t box_attr = 0;      // attribute index of the frame, 0-15
  std::int16_t display_attr = 0;  // attribute index of the text, 0-15
  std::int16_t option_flag = 0;   // carried along, 0-15
  std::int16_t tab_setting = 0;   // distance between tab stops, 0-15
  std::int16_t unused[11] = {};   // always zero
};
static_assert(sizeof(HELP_HEADER) == 40);

// An index entry: where a node's header starts in the help text file and
// how many bytes its text has, form feed included.
struct HELP_ENTRY {
  std::uint32_t offset = 0;
  std::int16_t size = 0;
};

extern HELP_ENTRY H_NDX;       // the current node
extern std::int16_t H_GARBAGE; // the free-space count as last read or written
extern HELP_HEADER H_HEADER;   // the current node's header, decoded; the viewer's window setup
extern const HELP_HEADER DEFAULT_HEADER;  // header of new nodes: row 12, col 1, 80 x 12, tabs of 4
// The current text, ended by a form feed. After a successful READ_HELP or
// FILETOBUF a form feed always lies within the buffer: the longest text is
// 8191 bytes with its form feed in the last byte.
extern char H_BUFFER[8192];
extern std::int16_t H_NUM;     // help number of the current request; SAVE_EDIT stores under it

// Size of the open file `handle`, or -1 after showing "fsize() : Error
// getting status on index file" (whichever file it is).
std::int32_t fsize(std::int16_t handle);

// Number of entries of the open index (its whole records after record 0),
// or -1 when the index cannot be sized or holds no record 0.
std::int32_t READ_TOTAL();

// Reads the free-space count from record 0 into H_GARBAGE and returns it.
// An index that is not open or holds no record 0 reads as 0.
std::int16_t READ_GARBAGE();
// Writes record 0 as 0, 0, H_GARBAGE (nothing when the index is read-only).
void WRITE_GARBAGE();

// Reads entry n into H_NDX: 1, or 0 when the index holds no whole record n
// (also for n outside 1-10922).
std::int16_t READ_INDEX(std::int16_t n);
// Writes H_NDX as entry n (nothing when the index is read-only).
void WRITE_INDEX(std::int16_t n);

// Decodes the node header at entry's offset into H_HEADER (cleared first).
// A field that reads outside its range (a damaged header) takes the value
// of DEFAULT_HEADER; upper-case letters are not hexadecimal digits.
std::int16_t READ_HDR(const HELP_ENTRY& entry);
// Encodes H_HEADER (each field kept to its digits) and writes it at entry's
// offset.
std::int16_t WRITE_HDR(const HELP_ENTRY& entry);

// Reads entry's text into H_BUFFER and sets entry's size to the bytes kept.
// A stored size above 8192 is cut to 8191 bytes with "cannot read more than
// 8191 bytes, read truncated"; a text that does not end in a form feed (cut,
// short or damaged) gets one, counted in the size. On failure H_BUFFER holds
// an empty text (a form feed).
std::int16_t READ_HELP(HELP_ENTRY& entry);
// Writes entry's size bytes of H_BUFFER at entry's offset + 40; a size
// outside 0-8192 is refused as a failed write.
std::int16_t WRITE_HELP(const HELP_ENTRY& entry);

// Size of the help text file, where the next node goes; -1 on failure.
std::int32_t EOF_HELP();

// Appends empty nodes (default header, CR LF form feed) until entry n
// exists. Each node is written before its entry, so a failure leaves the
// entries made so far, each pointing at a whole node.
std::int16_t CREATE_NODE(std::int16_t n);

// Rebuilds the empty open index from the help text file, numbering the
// nodes in file order, with a "Building help index" window. Returns 1.
std::int16_t BUILD_NDXFILE();

// Opens the pair of `base` for help number n: 1 when open, else 0 with
// nothing open. A missing help text file is offered for creation (F10) on
// the bottom line; a missing index is rebuilt. An index cut short (a length
// that is not a whole number of records, or whole nodes in the text file
// after the last node it names) keeps its whole entries and gets entries
// for those nodes, numbered after its last one. A file that cannot be
// opened for writing (permissions, an immutable file) is opened for
// reading: the texts show, and every change (CREATE_NODE, WRITE_HDR,
// WRITE_HELP, SAVE_EDIT) is refused with "Help file NAME cannot be
// written"; such a pair is never compacted. A compaction that was
// interrupted after the new pair was complete is finished first; one
// interrupted before is undone. While a pair is open (a request is running)
// it opens nothing and gives 0 at once, so a nested request cannot disturb
// the running one.
std::int16_t OPENHELP(const char* base, std::int16_t n);

// Closes the pair; when the free-space count is above 40 compacts it into a
// new pair holding the current nodes in help-number order. The new pair is
// complete and on disk before it replaces the old one; when any step fails
// the old pair stays. Returns 1.
std::int16_t EAT_GARBAGE(const char* base);

// Stores "prochelp.txt" as the new text of H_NUM with the current H_HEADER,
// appended as a new node; deletes "prochelp.txt" and "prochelp.bak" once
// the node is stored, except when the text was cut to the longest text:
// then both stay, so that the user can shorten the whole text and edit
// again (help::work_file_kept). When the node cannot be stored both stay
// too, holding the user's edit. The entry changes only once the node is
// written whole.
std::int16_t SAVE_EDIT();

// Loads a file into H_BUFFER as a text: a final Ctrl+Z dropped, every bare
// line feed given its CR, then at most 8191 bytes kept (else "cannot read
// more than 8191 bytes, read truncated"), a form feed put after it, bytes
// above 127 and control characters other than tab, CR and LF blanked up to
// the first form feed. Returns the length without the form feed.
std::int16_t FILETOBUF(const char* name);
// Writes the first length - 1 bytes of H_BUFFER (the text without its form
// feed) to the file. The file is not shortened first.
void BUFTOFILE(const char* name, std::int16_t length);

std::int16_t HDELETE(const char* name);  // 0 when deleted, else -1
std::int16_t RENFILE(const char* old_name, const char* new_name);  // 0 when renamed, else -1

std::int16_t TEXT_SIZE();   // the size in H_NDX
std::uint32_t TEXT_SEEK();  // where the current text starts: H_NDX's offset + 40
std::uint32_t HDR_SEEK();   // where the current header starts: H_NDX's offset

// The help file prompt on the bottom screen line. Kind 0: " ERROR:  Help
// message not found, F10 to create ..." ended by Enter or F10; kind 1: "
// ERROR:  Unable to create help file ..." ended by Enter. Returns the key
// code that ended it (1 Enter, 14 F10).
std::int16_t HELP_ERROR(std::int16_t kind);

namespace help {

// Whether the open pair can be written (both files opened for writing).
// When not, the message line says "Help file NAME cannot be written" first.
bool writable_or_told();

// Whether the last SAVE_EDIT left the work files in place (a cut or unstored text).
bool work_file_kept();

// Stores `bytes`, an edited text held in memory, as SAVE_EDIT stores the
// work file: the new text of H_NUM with the current H_HEADER, loaded as
// FILETOBUF loads a file. No work file is read or removed: a tool that
// builds a pair (helpbuild) stores its texts without one. 1 when stored,
// else 0.
std::int16_t store_text(std::string_view bytes);

// Whether a pair is open, i.e. a help request is running (a nested request
// must not disturb it).
bool pair_is_open();

// Closes the pair without compacting and puts the store's state back as at
// program start (for tests).
void forget_help_store();

}  // namespace help
