/*
 * Carries out recipe import, export and find from a shell. run_command_line hands a find to
 * find_from_command_line; otherwise parse turns the arguments into a Command or an exit status,
 * and import_files or export_file does the work. These two and their helpers talk through the
 * shared `streams`, so run_command_line points it at the caller's streams before the work and back
 * at the standard ones afterwards. An import surveys all its files first, settles what happens to
 * recipes that do not fit, and only then opens the table.
 */
#include "recipes/command_line.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/table/recipe_table.h"
#include "data/table/status_messages.h"
#include "platform/core/program_arguments.h"
#include "platform/core/standard_output.h"
#include "recipes/find_command.h"
#include "recipes/shell_table.h"
#include "recipes/transfer/recipe_export.h"
#include "recipes/transfer/recipe_import.h"
#include "recipes/mealmaster/text_encoding.h"
#include "runtime/services/message_line.h"

namespace recipes {
namespace {

constexpr const char* kProgram = "recipes";

constexpr const char* kUsage =
    "Usage: recipes [--import [--cut | --skip] FILE... | --export FILE]\n"
    "       recipes --find WORD...\n"
    "       recipes --help | --version\n"
    "The recipe suite's recipe editor. Without arguments it shows the recipes of\n"
    "RECIPES.DBF in the current directory (made empty when missing) in a form to\n"
    "add, edit, review and delete them, and imports and exports MealMaster text;\n"
    "the menu pantrix starts it, and it goes back to pantrix at the end. From a\n"
    "shell, without the screen:\n"
    "\n"
    "  --import FILE...  add the recipes of these MealMaster files to the table;\n"
    "                    the recipes that do not fit are reported, and you are\n"
    "                    asked whether to cut them to fit or skip them\n"
    "  --cut, --skip     cut or skip them without being asked\n"
    "  --duplicates      add the recipes the table holds already all the same\n"
    "                    (they are left out and counted otherwise)\n"
    "  --export FILE     write every recipe to FILE as MealMaster text\n"
    "  --find WORD...    list the recipes that hold every word in a field (the\n"
    "                    number, name and category of each, tab-separated);\n"
    "                    exit status 1 when none does\n"
    "  --                the next words are file names even if they begin with -\n"
    "  --help            show this text and exit\n"
    "  --version         show the suite's version and exit\n"
    "\n"
    "See recipes(1).\n";

// What the command line asks for.
struct Command {
  enum Kind { kImport, kExport } kind = kImport;
  std::optional<Overflow> overflow;  // given by --cut or --skip
  bool duplicates = false;           // given by --duplicates
  std::vector<std::string> files;
};

// A word added here needs its own branch in parse, whose last branch takes whatever is not
// --import, --export, --duplicates or --cut for --skip.
constexpr std::array<std::string_view, 5> kOptions{"--import", "--export", "--cut", "--skip", "--duplicates"};

// The text a function writes to a stream of the C library, for the
// shared reading of arguments, which writes there.
class CapturedStream {
 public:
  CapturedStream() : file_(open_memstream(&text_, &size_)) {}
  ~CapturedStream() {
    // Closing may still write to the buffer and move it, so it comes before the free. The buffer
    // of open_memstream belongs to the caller and outlives the stream.
    if (file_ != nullptr) std::fclose(file_);
    std::free(text_);
  }
  // The stream keeps the addresses of this object's text_ and size_, and the destructor frees the
  // buffer, so a copy would share both with the original.
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;
  std::FILE* file() { return file_; }
  std::string text() {
    // text_ and size_ are current only after a flush or a close; the flush lets the text be taken
    // while the stream stays open for more.
    std::fflush(file_);
    return std::string(text_ != nullptr ? text_ : "", size_);
  }

 private:
  // text_ and size_ stand before file_ because members are initialised in this order: declared
  // after it, their initialisers would overwrite what open_memstream had stored.
  char* text_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

// The command, or the exit status to end with (its text written).
struct Parsed {
  std::optional<Command> command;
  // Read only when command is empty.
  int exit_status = 0;
};

Parsed parse(int argc, const char* const* argv, std::ostream& out, std::ostream& errors) {
  CapturedStream out_text, error_text;
  const platform::ArgumentRules rules{kProgram, kUsage, std::size_t(-1), 0, kOptions};
  const platform::ReadArguments read = platform::read_arguments(argc, argv, rules, out_text.file(), error_text.file());
  // Ends parse with a usage error: usage_error writes to the captured stream, the text is passed
  // on to `errors`, and its status goes out without a command.
  const auto fault = [&](std::string_view what) {
    const int status = platform::usage_error(kProgram, what, error_text.file());
    errors << error_text.text();
    return Parsed{std::nullopt, status};
  };
  // Tests whether there is a status, not its value: 0 ends the run too, as after --help.
  if (read.exit_status) {
    out << out_text.text();
    // Only a fault is told: a write to the error stream flushes the output
    // first (they are tied), and a failure of that flush is told at the end
    // with its reason.
    if (const std::string told = error_text.text(); !told.empty()) errors << told;
    return {std::nullopt, *read.exit_status};
  }
  Command command;
  bool verb = false;
  for (const std::string& option : read.options) {
    if (option == "--import" || option == "--export") {
      // A repeated verb is turned down like a mixed pair: --import --import ends here as --import
      // --export does. The test on overflow below treats --cut --cut the same way.
      if (verb) return fault("--import or --export, not both");
      verb = true;
      command.kind = option == "--import" ? Command::kImport : Command::kExport;
    } else if (option == "--duplicates") {
      command.duplicates = true;
    } else {
      if (command.overflow) return fault("--cut or --skip, not both");
      command.overflow = option == "--cut" ? Overflow::kCut : Overflow::kSkip;
    }
  }
  // Without a verb the message depends on what was given: "--cut soup.txt" is told that --cut goes
  // with --import, while "soup.txt" alone is told how to import and export.
  if (!verb) {
    if (!read.options.empty()) return fault(read.options.front() + " goes with --import");
    return fault("takes no arguments; import with --import FILE, export with --export FILE");
  }
  // Checked after the loop because options come in any order: --cut --export must fail just as
  // --export --cut does.
  if (command.kind == Command::kExport && (command.overflow || command.duplicates)) {
    return fault("--cut, --skip and --duplicates go with --import");
  }
  command.files = read.operands;
  // From here on an import has at least one file and an export exactly one, which export_file
  // relies on when it takes files.front().
  if (command.files.empty()) return fault(command.kind == Command::kImport ? "--import needs a file" : "--export needs a file");
  if (command.kind == Command::kExport && command.files.size() > 1) return fault("--export takes one file");
  return {command, 0};
}

// The streams of the run.
struct Streams {
  // Borrowed pointers: the streams must live until the run has put the standard ones back.
  std::istream* answers;
  std::ostream* out;
  std::ostream* errors;
};
Streams streams{&std::cin, &std::cout, &std::cerr};

void say(const std::string& line) { *streams.out << as_utf8(line) << '\n'; }
void complain(const std::string& line) { tell_error(*streams.errors, line); }
// A message sink is handed only the text, so this one finds the error stream through `streams`.
void complain_of_message(const char* message) { complain(message); }

// Asks on the standard input; nothing when the user gives no answer
// (the input ends) or chooses to import nothing.
std::optional<Overflow> ask_what_to_do(bool& answered) {
  // Answers are compared exactly, so "Cut", " c" or an empty line asks again.
  for (;;) {
    *streams.out << "Cut them to fit (c), skip them (s), or import nothing (n)? " << std::flush;
    std::string answer;
    if (!std::getline(*streams.answers, answer)) {
      *streams.out << '\n';
      // Both the end of the input and "n" return nothing; `answered` tells them apart, and
      // import_files makes exit status 1 of the first and 0 of the second.
      answered = false;
      return std::nullopt;
    }
    answered = true;
    if (answer == "c" || answer == "C" || answer == "cut") return Overflow::kCut;
    if (answer == "s" || answer == "S" || answer == "skip") return Overflow::kSkip;
    if (answer == "n" || answer == "N" || answer == "nothing") return std::nullopt;
  }
}

// The survey of every file, told file by file; nothing when a file cannot
// be read or none holds a recipe.
std::optional<ImportSurvey> survey_files(const Command& command) {
  // One survey gathers the counts and the report over all files. An unreadable file ends it at
  // once; a file without recipes is only complained about, and the others still count.
  ImportSurvey survey;
  for (const std::string& file : command.files) {
    const platform::Result<int> read = survey_import_file(file, survey);
    if (!read.ok()) {
      complain("cannot read " + file + ": " + read.error().reason);
      return std::nullopt;
    }
    if (read.value() == 0) complain(file + " holds no MealMaster recipe");
    if (read.value() > 0) say(file + ": " + std::to_string(read.value()) + (read.value() == 1 ? " recipe" : " recipes"));
  }
  if (survey.recipes == 0) return std::nullopt;
  if (survey.replaced > 0) {
    say(std::to_string(survey.replaced) + (survey.replaced == 1 ? " character" : " characters") +
        " that the recipe table cannot hold became \"?\"");
  }
  return survey;
}

int import_files(const Command& command) {
  const std::optional<ImportSurvey> survey = survey_files(command);
  if (!survey) return 1;
  // With neither --cut nor --skip the choice starts as kCut; when recipes do not fit, the user's
  // answer replaces it before import_recipes sees it.
  ImportChoice choice{command.overflow.value_or(Overflow::kCut), command.duplicates};
  if (survey->not_fitting > 0) {
    say(std::to_string(survey->not_fitting) + (survey->not_fitting == 1 ? " recipe does" : " recipes do") +
        " not fit the recipe table:");
    for (const std::string& line : survey->report) say("  " + line);
    if (!command.overflow) {
      bool answered = false;
      const std::optional<Overflow> chosen = ask_what_to_do(answered);
      if (!chosen) {
        if (!answered) complain("no answer: nothing imported");
        if (answered) say("Nothing imported");
        return answered ? 0 : 1;
      }
      choice.overflow = *chosen;
    }
  }
  // Opened only after the question, so an import the user declines never touches the table or
  // makes a missing one.
  const std::optional<std::int16_t> table = open_shell_table(false, *streams.errors);
  if (!table) return 1;
  const ImportOutcome outcome = import_recipes(*table, command.files, *survey, choice, say);
  // Closed before the outcome is looked at, so that every return below leaves the table closed.
  TBL_CLOSE(*table);
  // The import can meet a file it cannot read even though the survey read them all before.
  if (!outcome.read_failure.empty()) {
    complain("cannot read " + outcome.read_failure + "; nothing imported");
    return 1;
  }
  if (outcome.failure != 0) {
    // A failure the layer told already (the table may not be written) is
    // not told again, only what came of it.
    if (outcome.failure == data::kTblReported) {
      complain("nothing imported");
    } else {
      complain("adding the recipes failed, nothing imported: " +
               data::screen_status_message(outcome.failure).value_or(""));
    }
    return 1;
  }
  say(outcome_line(outcome));
  return 0;
}

int export_file(const Command& command) {
  const std::optional<std::int16_t> table = open_shell_table(true, *streams.errors);  // an export changes no recipe
  if (!table) return 1;
  const platform::Result<int> written = export_recipes(*table, command.files.front());
  TBL_CLOSE(*table);
  if (!written.ok()) {
    complain(written.error().reason);
    return 1;
  }
  say(std::to_string(written.value()) + (written.value() == 1 ? " recipe" : " recipes") + " written to " +
      command.files.front());
  return 0;
}

}  // namespace

// Any first word keeps the screen from starting, even a mistyped one; parse then tells what is
// wrong with it.
bool wants_command_line(int argc, const char* const* argv) { return argc > 1 && argv[1] != nullptr; }

int run_command_line(int argc, const char* const* argv, std::istream& answers, std::ostream& out,
                     std::ostream& errors) {
  // Must come before parse, whose kOptions does not hold --find. A find gets its streams as
  // arguments and uses neither `streams` nor the message sink set below.
  if (asks_to_find(argc, argv)) return find_from_command_line(argc, argv, out, errors);
  const Parsed parsed = parse(argc, argv, out, errors);
  if (!parsed.command) return parsed.exit_status;
  const Command& command = *parsed.command;
  streams = {&answers, &out, &errors};
  // Set after `streams` and dropped before they are put back, so messages of the layers below
  // reach this run's error stream for as long as the sink is in place.
  runtime::use_message_sink(&complain_of_message);
  const int status = command.kind == Command::kImport ? import_files(command) : export_file(command);
  runtime::use_message_sink(nullptr);
  streams = {&std::cin, &std::cout, &std::cerr};
  return status;
}

int run_command_line(int argc, const char* const* argv) {
  // std::cout writes through the C library's standard output, whose check
  // at the close tells a write that failed.
  const int status = run_command_line(argc, argv, std::cin, std::cout, std::cerr);
  // Found lines that did not arrive are trouble, as grep tells them (2).
  constexpr int kFindTrouble = 2;
  // A find whose lines did not arrive closes with 2 instead of its own status, even when it found
  // recipes.
  if (asks_to_find(argc, argv) && !platform::output_arrived(kProgram)) {
    return platform::close_standard_output(kProgram, kFindTrouble);
  }
  return platform::close_standard_output(kProgram, status);
}

}  // namespace recipes
