// Fuzz target: random help pairs fed to the store's reading operations.
//
// Input: byte 0 the choices (bit 0: the index file is there, else it is
// rebuilt; bit 1: the request creates the help number it asks for, up to
// 64; bit 2: the help text file's bytes are repeated to 20000, so that
// small inputs reach texts longer than H_BUFFER), bytes 1-2 the help number
// (little-endian), bytes 3-4 the length of the index file, then the index
// file's bytes and the help text file's.
//
// Each run opens the pair, reads the asked-for, the first and the last
// entries as the viewer does, and ends the request (compacting when the
// count says so). It stops the fuzzer when the store reads outside its
// buffer (AddressSanitizer), ends the program, leaves a window or a file
// open, leaves a text without its form feed, or compacts into a pair that
// is not compact.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "help/store/help_format.h"
#include "help/store/help_pair_check.h"
#include "help/viewer/help_reset.h"
#include "help/store/help_store.h"
#include "platform/keys/keys_in_use.h"
#include "platform/keys/key_source.h"
#include "screen/core/keyboard.h"
#include "screen/core/window_stack.h"

namespace {

// Every prompt and message is answered with Enter.
class EnterForEver final : public platform::KeySource {
 public:
  std::optional<platform::Key> wait_key() override { return platform::Key{13, platform::scan::enter}; }
  bool key_waiting() override { return true; }
};

void put(const char* name, const std::uint8_t* bytes, std::size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

std::string contents_of(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void fail(const char* why) {
  std::fprintf(stderr, "help_pair_fuzz: %s\n", why);
  std::abort();
}

// Reads entry n as the viewer does and checks the text left in H_BUFFER.
void read_node(std::int16_t n) {
  if (READ_INDEX(n) != 1) return;
  READ_HDR(H_NDX);
  if (READ_HELP(H_NDX) != 1) {
    if (H_BUFFER[0] != help::format::kFormFeed) fail("a failed read left no empty text");
    return;
  }
  if (H_NDX.size < 1 || H_NDX.size > 8192) fail("a text size outside H_BUFFER");
  if (H_BUFFER[H_NDX.size - 1] != help::format::kFormFeed) fail("a text without its form feed");
}

// Every global of the help library and the layers below as at start, and
// Enter for every key.
void start_afresh() {
  help::reset_help();
  platform::use_key_source(std::make_unique<EnterForEver>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/dev/shm/help-fuzz-XXXXXX";
  char fallback[] = "/tmp/help-fuzz-XXXXXX";
  const char* directory = ::mkdtemp(pattern);
  if (directory == nullptr) directory = ::mkdtemp(fallback);
  if (directory == nullptr || ::chdir(directory) != 0) fail("no scratch directory");
  start_afresh();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const std::uint8_t choices = data[0];
  const auto number = static_cast<std::int16_t>(data[1] | data[2] << 8);
  const std::size_t rest = size - 5;
  const std::size_t index_size = std::min<std::size_t>(static_cast<std::size_t>(data[3] | data[4] << 8), rest);
  const std::uint8_t* index = data + 5;
  const std::uint8_t* text = index + index_size;

  ::unlink("fz.ndx");
  ::unlink("fz.ohf");
  ::unlink("fz.onf");
  std::basic_string<std::uint8_t> text_file(text, rest - index_size);
  if ((choices & 4) && !text_file.empty()) {
    while (text_file.size() < 20000) text_file += text_file;
  }
  put("fz.hlp", text_file.data(), text_file.size());
  if (choices & 1) put("fz.ndx", index, index_size);

  if (OPENHELP("fz", number) == 1) {
    READ_TOTAL();
    READ_GARBAGE();
    if ((choices & 2) && number <= 64 && READ_INDEX(number) != 1) CREATE_NODE(number);
    read_node(number);
    read_node(1);
    const std::int32_t total = READ_TOTAL();
    read_node(static_cast<std::int16_t>(std::min<std::int32_t>(total, INT16_MAX)));
    const std::int16_t count = READ_GARBAGE();
    EAT_GARBAGE("fz");
    const bool compacted = count > 40 && H_GARBAGE == 0;
    if (compacted && !help::check_compact_pair(contents_of("fz.hlp"), contents_of("fz.ndx")).empty()) {
      fail("compaction made a pair that is not compact");
    }
  }
  if (help::pair_is_open()) fail("the pair was left open");
  if (WINBASE != nullptr || !screen::check_window_stack().empty()) fail("a window was left on the screen");
  start_afresh();
  return 0;
}
