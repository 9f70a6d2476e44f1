// helpbuild: makes a program's help pair from its plain text source, through
// the help file store, so the pair is written exactly as the programs write
// theirs. "helpbuild SOURCE BASE" reads SOURCE (docs/formats/help-source.md)
// and writes BASE.hlp and BASE.ndx afresh, compact, with the default window
// arrangement for every text; numbers the source leaves out below its
// highest one get empty texts. The pair is made in a folder of the build's
// own beside BASE and takes its names only when whole: a failure leaves
// an old pair as it was and nothing else. Exit code 0 when done, 1 when the
// source is refused or the store reports a failure (with the system's
// reason: a full disk, a file size limit), 2 on a wrong command line.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "help/store/help_format.h"
#include "help/store/help_pair_check.h"
#include "help/store/help_pair_names.h"
#include "help/source/help_source.h"
#include "help/store/help_store.h"
#include "platform/core/file_size_signal.h"
#include "platform/keys/keys_in_use.h"
#include "platform/core/program_arguments.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "platform/video/headless_display.h"
#include "runtime/core/fatal_exit.h"
#include "runtime/services/record_files.h"
#include "screen/core/keyboard.h"

namespace {

namespace fs = std::filesystem;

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

// The folder of the build's own, beside the pair, where the store makes the
// pair and its compaction's files, so that the old pair stays whole until
// the new one is (and builds of the same pair at once meet nowhere); empty
// until it is made. A build that fails removes it with everything in it,
// and no part of a pair is left; the old pair stays as it was.
std::string work_folder;

void remove_work_folder() {
  if (work_folder.empty()) return;
  std::error_code ignored;
  fs::remove_all(work_folder, ignored);
  work_folder.clear();
}

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "helpbuild: %s\n", why.c_str());
  remove_work_folder();
  std::exit(1);
}

// The bytes of a file, through the file door; the build fails without them.
std::string contents_of(const std::string& path) {
  const platform::Result<std::string> bytes = platform::read_whole_file(path);
  if (!bytes.ok()) fail(bytes.error().reason);
  return bytes.value();
}

// The store's own words for a failed write end in the system's error
// number, "(28)": told as the system tells it.
std::string store_report(const std::string& message, const std::string& base) {
  const std::size_t open = message.rfind('(');
  if (message.find("failed") == std::string::npos || open == std::string::npos) return "the help store reports: " + message;
  const int error = std::atoi(message.c_str() + open + 1);
  if (error <= 0) return "the help store reports: " + message;
  return "cannot write the help pair " + base + ": " + std::strerror(error);
}

// The store reports failures on the message line and waits for Enter; here
// nobody answers, so the first wait ends the build with what the line says.
void end_at_any_wait(platform::HeadlessDisplay& display, const std::string& base) {
  platform::use_scripted_keys().set_before_wait([&display, base] {
    std::string message = display.row_text(kMessageRow);
    message.erase(message.find_last_not_of(' ') + 1);
    const std::size_t prompt = message.rfind("CR to Continue");
    if (prompt != std::string::npos) message.erase(message.find_last_not_of(' ', prompt - 1) + 1);
    fail(store_report(message, base));
  });
}

// A fatal end of the store (a record that cannot be written): the work
// folder goes, and the tool says what failed before the store's words.
void end_cleanly_at_a_fatal_end() {
  runtime::set_fatal_exit_hook([] {
    const int error = errno;
    std::fprintf(stderr, "helpbuild: cannot write the help pair%s%s\n", error != 0 ? ": " : "",
                 error != 0 ? std::strerror(error) : "");
    remove_work_folder();
  });
}

// Makes the work folder in `folder` and works there.
void enter_work_folder(const fs::path& folder) {
  std::string pattern = (folder / ".helpbuild-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) fail("cannot make a work folder in " + folder.string() + ": " + std::strerror(errno));
  work_folder = pattern;
  if (::chdir(work_folder.c_str()) != 0) fail("cannot enter " + work_folder + ": " + std::strerror(errno));
}

// The whole pair put in place of the old one: the index last, so that a
// text file without its index gets one rebuilt at its next opening. Each
// file takes the place of the old file of its name as the programs find it,
// whatever its case, and through symbolic links that of the file they end
// at, the links kept.
void install_pair(const std::string& base, const fs::path& folder) {
  const help::PairNames names = help::pair_names(base);
  platform::FileSystem& files = platform::file_system();
  // Both files on the disk before either takes its name, and the names on
  // the disk before the build is done.
  for (const std::string& name : {names.text, names.index}) {
    std::unique_ptr<platform::File> file;
    platform::Status flushed = files.open(work_folder + "/" + name, platform::OpenMode::kReadOnly, &file);
    if (flushed.ok()) flushed = file->sync();
    if (!flushed.ok()) fail("cannot write the help pair " + base + ": " + flushed.error().reason);
  }
  for (const std::string& name : {names.text, names.index}) {
    const std::string place = files.link_end(help::path_of((folder / name).string()));
    const platform::Status moved = files.rename(work_folder + "/" + name, place);
    if (!moved.ok()) fail("cannot put " + place + " in place: " + moved.error().reason);
    if (const platform::Status named = files.sync_directory(place); !named.ok()) {
      fail("cannot write the help pair " + base + ": " + named.error().reason);
    }
  }
  remove_work_folder();
}

// A new pair: an empty help text file, whose index the store builds when it
// opens the pair, then empty nodes up to the highest number.
void create_empty_pair(const std::string& base, std::int16_t highest) {
  const help::PairNames names = help::pair_names(base);
  std::int16_t handle = -1;
  if (OPENF(names.text.c_str(), runtime::open_mode::kExistingOrNew, help::format::kTextFileRecordLength, &handle) < 0) fail("cannot create " + names.text);
  CLOSEF(handle);
  if (OPENHELP(base.c_str(), highest) != 1 || CREATE_NODE(highest) != 1) fail("cannot open the new pair " + base);
}

// Stores `text` as help number n, the way an edited text is stored, from
// memory: no work file written, read back and removed for each text.
void store_text(const help::SourceText& text) {
  if (READ_INDEX(text.number) != 1) fail("no entry for help number " + std::to_string(text.number));
  H_NUM = text.number;
  H_HEADER = DEFAULT_HEADER;
  if (help::store_text(text.text) != 1) fail("cannot store help number " + std::to_string(text.number));
}

}  // namespace

int main(int argc, char** argv) {
  platform::ignore_file_size_signal();
  const platform::ReadArguments arguments = platform::read_arguments(argc, argv, {"helpbuild", kUsage, 2, 2});
  if (arguments.exit_status) return *arguments.exit_status;
  const fs::path source_path = fs::absolute(arguments.operands[0]);
  const fs::path base_path = fs::absolute(arguments.operands[1]);
  const std::string source = contents_of(source_path.string());
  if (source.empty()) fail(source_path.string() + " is empty");
  const auto parsed = help::parse_help_source(source);
  if (const auto* error = std::get_if<help::SourceError>(&parsed)) {
    fail(source_path.string() + ":" + std::to_string(error->line) + ": " + error->reason);
  }
  const std::vector<help::SourceText>& texts = std::get<std::vector<help::SourceText>>(parsed);
  if (texts.empty()) fail(source_path.string() + " holds no @help text");

  // The store works in the current directory: the build's own folder.
  std::error_code ignored;
  fs::create_directories(base_path.parent_path(), ignored);
  const std::string base = base_path.filename().string();
  end_cleanly_at_a_fatal_end();
  enter_work_folder(base_path.parent_path());
  end_at_any_wait(platform::use_headless(), base);
  std::int16_t highest = 0;
  for (const help::SourceText& text : texts) highest = std::max(highest, text.number);
  create_empty_pair(base, highest);
  for (const help::SourceText& text : texts) store_text(text);
  EAT_GARBAGE(base.c_str());

  const help::PairNames names = help::pair_names(base);
  for (const std::string& finding : help::check_compact_pair(contents_of(names.text), contents_of(names.index))) {
    fail(base + ": " + finding);
  }
  install_pair(base, base_path.parent_path());
  return 0;
}
