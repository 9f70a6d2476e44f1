#include "recipes/command_line.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/recipe_table.h"
#include "data/status_messages.h"
#include "recipes/recipe_export.h"
#include "recipes/recipe_import.h"
#include "recipes/text_encoding.h"
#include "runtime/message_line.h"

namespace recipes {
namespace {

constexpr const char* kUsage =
    "usage: recipes                                the recipe editor\n"
    "       recipes --import [--cut | --skip] FILE...  import MealMaster files into RECIPES.DBF\n"
    "       recipes --export FILE                  export every recipe as MealMaster text\n";

struct Command {
  bool import = false;
  std::optional<Overflow> overflow;  // given by --cut or --skip
  std::vector<std::string> files;
};

std::optional<Command> parse(int argc, const char* const* argv) {
  if (argc < 3) return std::nullopt;
  Command command;
  const std::string_view verb = argv[1];
  command.import = verb == "--import";
  if (!command.import && verb != "--export") return std::nullopt;
  for (int i = 2; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (command.import && (word == "--cut" || word == "--skip") && !command.overflow) {
      command.overflow = word == "--cut" ? Overflow::kCut : Overflow::kSkip;
    } else if (word.starts_with("--")) {
      return std::nullopt;
    } else {
      command.files.emplace_back(word);
    }
  }
  if (command.files.empty() || (!command.import && command.files.size() != 1)) return std::nullopt;
  return command;
}

// The streams of the run.
struct Streams {
  std::istream* answers;
  std::ostream* out;
  std::ostream* errors;
};
Streams streams{&std::cin, &std::cout, &std::cerr};

void say(const std::string& line) { *streams.out << as_utf8(line) << '\n'; }
void complain(const std::string& line) { *streams.errors << "recipes: " << as_utf8(line) << '\n'; }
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
  const std::optional<Command> command = parse(argc, argv);
  if (!command) {
    errors << kUsage;
    return 2;
  }
  streams = {&answers, &out, &errors};
  runtime::use_message_sink(&complain_of_message);
  const int status = command->import ? import_files(*command) : export_file(*command);
  runtime::use_message_sink(nullptr);
  out.flush();
  streams = {&std::cin, &std::cout, &std::cerr};
  return status;
}

int run_command_line(int argc, const char* const* argv) {
  return run_command_line(argc, argv, std::cin, std::cout, std::cerr);
}

}  // namespace recipes
