// Opening a pair for one help request, creating or rebuilding what is
// missing, and the help file prompt on the bottom screen line.
#include "help/store/help_format.h"
#include "help/store/help_pair.h"
#include "help/store/shipped_pair.h"
#include "runtime/services/message_line.h"
#include "runtime/services/record_files.h"
#include "screen/core/drawing.h"
#include "screen/core/key_codes.h"
#include "screen/core/keyboard.h"
#include "screen/core/window_stack.h"

namespace help {
namespace {

using format::kIndexRecordLength;
using format::kTextFileRecordLength;
using runtime::open_mode::kExisting;
using runtime::open_mode::kExistingOrNew;

constexpr const char* kPromptTexts[] = {
    " ERROR:  Help message not found, F10 to create         Press <CR> to continue",
    " ERROR:  Unable to create help file                    Press <CR> to continue",
};

void close_text_file() {
  CLOSEF(open_pair.text);
  open_pair.text = -1;
}

// A new pair: the text file created, the index made afresh, then the empty
// nodes up to help number n.
std::int16_t create_pair(const PairNames& names, std::int16_t n) {
  if (OPENF(names.text.c_str(), kExistingOrNew, kTextFileRecordLength, &open_pair.text) < 0) {
    HELP_ERROR(1);
    return 0;
  }
  HDELETE(names.index.c_str());
  if (OPENF(names.index.c_str(), kExistingOrNew, kIndexRecordLength, &open_pair.index) < 0) {
    close_text_file();
    HELP_ERROR(1);
    return 0;
  }
  WRITE_GARBAGE();
  CREATE_NODE(n);
  return 1;
}

void note_unwritable(const std::string& name, bool writable) {
  if (!writable && open_pair.unwritable_name.empty()) open_pair.unwritable_name = name;
}

// An index too short to hold its record 0 (cut off while it was being made)
// is no index: it is removed and rebuilt like a missing one. One that can
// be read but not written is used as it is.
bool index_usable(const PairNames& names) {
  open_pair.index = open_pair_file(names.index, kIndexRecordLength, &open_pair.index_writable);
  if (open_pair.index < 0) return false;
  note_unwritable(names.index, open_pair.index_writable);
  if (file_size(open_pair.index) >= kIndexRecordLength || !open_pair.index_writable) return true;
  CLOSEF(open_pair.index);
  open_pair.index = -1;
  HDELETE(names.index.c_str());
  return false;
}

// The shipped pair, when the current directory may not get a copy: both
// files for reading only, nothing mended, rebuilt or created.
std::int16_t open_shipped_pair(const PairNames& names) {
  open_pair.text = runtime::open_for_reading(names.text.c_str(), kTextFileRecordLength);
  open_pair.index = runtime::open_for_reading(names.index.c_str(), kIndexRecordLength);
  if (open_pair.text < 0 || open_pair.index < 0) {
    CLOSEF(open_pair.text);
    CLOSEF(open_pair.index);
    open_pair = OpenPair{};
    HELP_ERROR(1);
    return 0;
  }
  open_pair.text_writable = open_pair.index_writable = false;
  // The file this directory cannot have: the message names it without the shipped directory.
  open_pair.unwritable_name = names.text.substr(names.text.rfind('/') + 1);
  return 1;
}

}  // namespace

std::int16_t open_pair_file(const std::string& name, std::int16_t record_length, bool* writable) {
  *writable = true;
  const std::int16_t handle = OPENF(name.c_str(), kExisting, record_length, nullptr);
  if (handle >= 0) return handle;
  *writable = false;
  const std::int16_t reading = runtime::open_for_reading(name.c_str(), record_length);
  platform::File* file = runtime::record_file(reading);
  if (file == nullptr || file->regular()) return reading;
  CLOSEF(reading);  // a directory or device of that name is no pair file
  return -1;
}

bool writable_or_told() {
  if (open_pair.text_writable && open_pair.index_writable) return true;
  ERRMSG("Help file %s cannot be written", open_pair.unwritable_name.c_str());
  return false;
}

}  // namespace help

std::int16_t OPENHELP(const char* base, std::int16_t n) {
  using help::open_pair;
  if (help::pair_is_open()) return 0;  // a request is running: leave its pair alone
  const help::PairNames names = help::pair_names(help::placed_base(base == nullptr ? "" : base));
  if (help::pair_place().read_only) return help::open_shipped_pair(names);
  help::finish_interrupted_compaction(names);
  open_pair.text = help::open_pair_file(names.text, help::kTextFileRecordLength, &open_pair.text_writable);
  if (open_pair.text < 0) {
    open_pair = help::OpenPair{};
    if (HELP_ERROR(0) != screen::key_code::f10) return 0;
    return help::create_pair(names, n);
  }
  help::note_unwritable(names.text, open_pair.text_writable);
  if (help::index_usable(names)) {
    help::mend_cut_index();
    return 1;
  }
  if (OPENF(names.index.c_str(), help::kExistingOrNew, help::kIndexRecordLength, &open_pair.index) < 0) {
    help::close_text_file();
    open_pair = help::OpenPair{};
    HELP_ERROR(1);
    return 0;
  }
  open_pair.index_writable = true;
  BUILD_NDXFILE();
  return 1;
}

std::int16_t HELP_ERROR(std::int16_t kind) {
  const bool may_create = kind == 0;
  CREATE_W(24, 1, 1, 80);
  BDISP_W(1, 1, 2, 80, "%s", help::kPromptTexts[may_create ? 0 : 1]);
  std::int16_t key = 0;
  do {
    key = INCHAR();
  } while (key != screen::key_code::enter && !(may_create && key == screen::key_code::f10));
  DELETE_W();
  return key;
}
