// helpbuild: makes a program's help pair from its plain text source, through
// the help file store, so the pair is written exactly as the programs write
// theirs. "helpbuild SOURCE BASE" reads SOURCE (docs/formats/help-source.md)
// and writes BASE.hlp and BASE.ndx afresh, compact, with the default window
// arrangement for every text; numbers the source leaves out below its
// highest one get empty texts. Exit code 0 when done, 1 when the source is
// refused or the store reports a failure, 2 on a wrong command line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "help/store/help_format.h"
#include "help/store/help_pair_check.h"
#include "help/store/help_pair_names.h"
#include "help/source/help_source.h"
#include "help/store/help_store.h"
#include "platform/keys/keys_in_use.h"
#include "platform/core/program_arguments.h"
#include "platform/files/whole_file.h"
#include "platform/files/working_directory.h"
#include "platform/video/headless_display.h"
#include "runtime/services/record_files.h"
#include "screen/core/keyboard.h"

namespace {

constexpr const char* kUsage =
    "Usage: helpbuild SOURCE BASE\n"
    "Makes the help pair BASE.hlp and BASE.ndx afresh from the help text source\n"
    "SOURCE, through the help file store: compact, every text in the default\n"
    "window arrangement. Exit status 0 when done, 1 when the source is refused or\n"
    "the store fails, 2 on a wrong command line.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the suite's version and exit\n"
    "\n"
    "See helpbuild(1).\n";

constexpr int kMessageRow = 23;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "helpbuild: %s\n", why.c_str());
  std::exit(1);
}

// The bytes of a file, through the file door; the build fails without them.
std::string contents_of(const std::string& path) {
  const platform::Result<std::string> bytes = platform::read_whole_file(path);
  if (!bytes.ok()) fail(bytes.error().reason);
  return bytes.value();
}

// `path` from the current directory when it is relative.
std::string absolute(const std::string& path) {
  if (path.starts_with("/")) return path;
  const platform::Result<std::string> here = platform::current_directory();
  if (!here.ok()) fail(here.error().reason);
  return here.value() + "/" + path;
}

// The store reports failures on the message line and waits for Enter; here
// nobody answers, so the first wait ends the build with what the line says.
void end_at_any_wait(platform::HeadlessDisplay& display) {
  platform::use_scripted_keys().set_before_wait([&display] {
    std::string message = display.row_text(kMessageRow);
    message.erase(message.find_last_not_of(' ') + 1);
    fail("the help store reports: " + message);
  });
}

// A new pair: an empty help text file, whose index the store builds when it
// opens the pair, then empty nodes up to the highest number.
void create_empty_pair(const std::string& base, std::int16_t highest) {
  const help::PairNames names = help::pair_names(base);
  for (const std::string& name : {names.text, names.index, names.new_text, names.new_index}) HDELETE(name.c_str());
  std::int16_t handle = -1;
  if (OPENF(names.text.c_str(), runtime::open_mode::kExistingOrNew, help::format::kTextFileRecordLength, &handle) < 0) fail("cannot create " + names.text);
  CLOSEF(handle);
  if (OPENHELP(base.c_str(), highest) != 1 || CREATE_NODE(highest) != 1) fail("cannot open the new pair " + base);
}

// Stores `text` as help number n, the way an edited text is stored, from
// memory: no work file, which builds of other pairs in the same directory
// at the same time would share.
void store_text(const help::SourceText& text) {
  if (READ_INDEX(text.number) != 1) fail("no entry for help number " + std::to_string(text.number));
  H_NUM = text.number;
  H_HEADER = DEFAULT_HEADER;
  if (help::store_text(text.text) != 1) fail("cannot store help number " + std::to_string(text.number));
}

}  // namespace

int main(int argc, char** argv) {
  const platform::ReadArguments arguments = platform::read_arguments(argc, argv, {"helpbuild", kUsage, 2, 2});
  if (arguments.exit_status) return *arguments.exit_status;
  const std::string source_path = absolute(arguments.operands[0]);
  const std::string base_path = absolute(arguments.operands[1]);
  const std::string source = contents_of(source_path);
  if (source.empty()) fail(source_path + " is empty");
  const auto parsed = help::parse_help_source(source);
  if (const auto* error = std::get_if<help::SourceError>(&parsed)) {
    fail(source_path + ":" + std::to_string(error->line) + ": " + error->reason);
  }
  const std::vector<help::SourceText>& texts = std::get<std::vector<help::SourceText>>(parsed);
  if (texts.empty()) fail(source_path + " holds no @help text");

  // The store works in the current directory: BASE's, which must exist.
  const std::size_t slash = base_path.rfind('/');
  const std::string folder = slash == 0 ? "/" : base_path.substr(0, slash);
  if (const platform::Status entered = platform::change_directory(folder); !entered.ok()) {
    fail(entered.error().reason);
  }
  const std::string base = base_path.substr(slash + 1);

  end_at_any_wait(platform::use_headless());
  std::int16_t highest = 0;
  for (const help::SourceText& text : texts) highest = std::max(highest, text.number);
  create_empty_pair(base, highest);
  for (const help::SourceText& text : texts) store_text(text);
  EAT_GARBAGE(base.c_str());

  const help::PairNames names = help::pair_names(base);
  for (const std::string& finding : help::check_compact_pair(contents_of(names.text), contents_of(names.index))) {
    fail(base + ": " + finding);
  }
  return 0;
}
