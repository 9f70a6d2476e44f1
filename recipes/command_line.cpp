#include "recipes/command_line.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/table/recipe_table.h"
#include "data/table/status_messages.h"
#include "platform/core/program_arguments.h"
#include "recipes/find_command.h"
#include "recipes/transfer/recipe_export.h"
#include "recipes/transfer/recipe_import.h"
#include "recipes/mealmaster/text_encoding.h"
#include "runtime/services/message_line.h"

namespace recipes {
namespace {

constexpr const char* kProgram = "recipes";
constexpr int kUsageError = 2;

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
  enum Kind { kHelp, kVersion, kImport, kExport } kind = kHelp;
  std::optional<Overflow> overflow;  // given by --cut or --skip
  std::vector<std::string> files;
};

// The command, or the fault of the arguments in words.
struct Parsed {
  std::optional<Command> command;
  std::string fault;
};

Parsed fault(std::string what) { return {std::nullopt, std::move(what)}; }

// The words after --import or --export.
Parsed parse_files(Command command, int argc, const char* const* argv) {
  bool options_ended = false;
  for (int i = 2; i < argc; ++i) {
    const std::string_view word = argv[i];
    const bool option = !options_ended && word.size() > 1 && word[0] == '-';
    if (option && word == "--") {
      options_ended = true;
    } else if (option && command.kind == Command::kImport && (word == "--cut" || word == "--skip")) {
      if (command.overflow) return fault("--cut or --skip, not both");
      command.overflow = word == "--cut" ? Overflow::kCut : Overflow::kSkip;
    } else if (option) {
      return fault("unknown option " + std::string(word));
    } else {
      command.files.emplace_back(word);
    }
  }
  if (command.files.empty()) return fault(command.kind == Command::kImport ? "--import needs a file" : "--export needs a file");
  if (command.kind == Command::kExport && command.files.size() > 1) return fault("--export takes one file");
  return {command, ""};
}

Parsed parse(int argc, const char* const* argv) {
  const std::string_view verb = argv[1];
  Command command;
  if (verb == "--help") return {command, ""};
  if (verb == "--version") {
    command.kind = Command::kVersion;
    return {command, ""};
  }
  if (verb == "--import" || verb == "--export") {
    command.kind = verb == "--import" ? Command::kImport : Command::kExport;
    return parse_files(command, argc, argv);
  }
  if (verb.size() > 1 && verb[0] == '-') return fault("unknown option " + std::string(verb));
  return fault("takes no arguments; import with --import FILE, export with --export FILE");
}

// The streams of the run.
struct Streams {
  std::istream* answers;
  std::ostream* out;
  std::ostream* errors;
};
Streams streams{&std::cin, &std::cout, &std::cerr};

void say(const std::string& line) { *streams.out << as_utf8(line) << '\n'; }
void complain(const std::string& line) { *streams.errors << kProgram << ": " << as_utf8(line) << '\n'; }
void complain_of_message(const char* message) { complain(message); }

// The table in the current directory, or nothing after telling why.
std::optional<std::int16_t> open_table(std::int16_t mode) {
  const std::int16_t table = RECIPE_OPEN(mode);
  if (table >= 0) return table;
  if (mode == data::kMustExist && table == data::kTblNotDataFile) {
    complain("there is no recipe table RECIPES.DBF in this directory");
  } else if (table != data::kTblReported) {
    complain(std::string("the recipe table cannot be opened: ") + data::screen_status_message(table).value_or(""));
  }
  return std::nullopt;
}

// Asks on the standard input; nothing when the user gives no answer
// (the input ends) or chooses to import nothing.
std::optional<Overflow> ask_what_to_do(bool& answered) {
  for (;;) {
    *streams.out << "Cut them to fit (c), skip them (s), or import nothing (n)? " << std::flush;
    std::string answer;
    if (!std::getline(*streams.answers, answer)) {
      *streams.out << '\n';
      answered = false;
      return std::nullopt;
    }
    answered = true;
    if (answer == "c" || answer == "C" || answer == "cut") return Overflow::kCut;
    if (answer == "s" || answer == "S" || answer == "skip") return Overflow::kSkip;
    if (answer == "n" || answer == "N" || answer == "nothing") return std::nullopt;
  }
}

std::optional<std::vector<ImportedRecipe>> read_files(const Command& command) {
  std::vector<ImportedRecipe> recipes;
  int replaced = 0;
  for (const std::string& file : command.files) {
    platform::Result<std::vector<ImportedRecipe>> read = read_import_file(file, &replaced);
    if (!read.ok()) {
      complain("cannot read " + file + ": " + read.error().reason);
      return std::nullopt;
    }
    if (read.value().empty()) complain(file + " holds no MealMaster recipe");
    if (!read.value().empty()) {
      say(file + ": " + std::to_string(read.value().size()) + (read.value().size() == 1 ? " recipe" : " recipes"));
    }
    recipes.insert(recipes.end(), read.value().begin(), read.value().end());
  }
  if (recipes.empty()) return std::nullopt;
  if (replaced > 0) {
    say(std::to_string(replaced) + (replaced == 1 ? " character" : " characters") +
        " that the recipe table cannot hold became \"?\"");
  }
  return recipes;
}

int import_files(const Command& command) {
  const std::optional<std::vector<ImportedRecipe>> recipes = read_files(command);
  if (!recipes) return 1;
  Overflow overflow = command.overflow.value_or(Overflow::kCut);
  if (const int not_fitting = count_not_fitting(*recipes); not_fitting > 0) {
    say(std::to_string(not_fitting) + (not_fitting == 1 ? " recipe does" : " recipes do") +
        " not fit the recipe table:");
    for (const std::string& line : cut_report(*recipes)) say("  " + line);
    if (!command.overflow) {
      bool answered = false;
      const std::optional<Overflow> chosen = ask_what_to_do(answered);
      if (!chosen) {
        if (!answered) complain("no answer: nothing imported");
        if (answered) say("Nothing imported");
        return answered ? 0 : 1;
      }
      overflow = *chosen;
    }
  }
  const std::optional<std::int16_t> table = open_table(data::kOpenOrCreate);
  if (!table) return 1;
  const ImportOutcome outcome = store_imported(*table, *recipes, overflow);
  TBL_CLOSE(*table);
  for (const std::string& note : outcome.notes) say(note);
  say(outcome_line(outcome));
  if (outcome.failure != 0) {
    complain("adding a recipe failed: " + data::screen_status_message(outcome.failure).value_or(""));
    return 1;
  }
  return 0;
}

int export_file(const Command& command) {
  const std::optional<std::int16_t> table = open_table(data::kMustExist);
  if (!table) return 1;
  const platform::Result<int> written = export_recipes(*table, command.files.front());
  TBL_CLOSE(*table);
  if (!written.ok()) {
    complain("cannot write " + command.files.front() + ": " + written.error().reason);
    return 1;
  }
  say(std::to_string(written.value()) + (written.value() == 1 ? " recipe" : " recipes") + " written to " +
      command.files.front());
  return 0;
}

}  // namespace

bool wants_command_line(int argc, const char* const* argv) { return argc > 1 && argv[1] != nullptr; }

int run_command_line(int argc, const char* const* argv, std::istream& answers, std::ostream& out,
                     std::ostream& errors) {
  if (asks_to_find(argc, argv)) return find_from_command_line(argc, argv, out, errors);
  const Parsed parsed = parse(argc, argv);
  if (!parsed.command) {
    errors << kProgram << ": " << parsed.fault << "\nTry '" << kProgram << " --help' for more information.\n";
    return kUsageError;
  }
  const Command& command = *parsed.command;
  if (command.kind == Command::kHelp) {
    out << kUsage;
    return 0;
  }
  if (command.kind == Command::kVersion) {
    out << kProgram << ' ' << platform::suite_version() << '\n';
    return 0;
  }
  streams = {&answers, &out, &errors};
  runtime::use_message_sink(&complain_of_message);
  const int status = command.kind == Command::kImport ? import_files(command) : export_file(command);
  runtime::use_message_sink(nullptr);
  out.flush();
  streams = {&std::cin, &std::cout, &std::cerr};
  return status;
}

int run_command_line(int argc, const char* const* argv) {
  return run_command_line(argc, argv, std::cin, std::cout, std::cerr);
}

}  // namespace recipes
