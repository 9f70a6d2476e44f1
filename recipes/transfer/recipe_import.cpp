/*
 * Brings recipe files into the table in two passes. The survey reads each file to learn its
 * encoding, the numbers its recipes ask for and what would not fit; the import reads it again and
 * stores. Both go through read_recipes(), which hands one recipe at a time to a callback that can
 * end the reading by returning false. While importing, a second thread reads and fits, and the
 * calling thread alone touches the table, numbers and fingerprints. A failure in one file abandons
 * the appends of all files.
 */
#include "recipes/transfer/recipe_import.h"

#include <array>
#include <memory>
#include <thread>

#include "data/table/bulk_append.h"
#include "data/table/recipe_table.h"
#include "platform/dos/dos_file_names.h"
#include "platform/files/file_system.h"
#include "platform/settings/settings.h"
#include "recipes/mealmaster/mealmaster_reader.h"
#include "recipes/mealmaster/text_encoding.h"
#include "recipes/mealmaster/text_lines.h"
#include "recipes/transfer/batch_queue.h"
#include "recipes/transfer/recipe_fingerprints.h"
#include "recipes/transfer/recipe_numbers.h"

namespace recipes {
namespace {

constexpr std::size_t kReadSize = 256 * 1024;
constexpr int kNotesOfAKind = 20;
constexpr std::int16_t kNumberIndex = 1;
// With two batches waiting, one being filled and one being stored, up to 4 * 64 = 256 fitted
// recipes are held.
constexpr std::size_t kBatchRecipes = 64;  // fitted recipes handed on at once

std::string plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

bool fits(const FittedRecipe& recipe) { return recipe.shortfalls.empty(); }

std::string where(const std::string& file, const FittedRecipe& recipe) {
  return file + ", line " + std::to_string(recipe.line) + ": " + quoted(recipe.title);
}

// kLowestRecipeNumber becomes bit 0, so negative numbers get a place too. A number below it would
// turn into a huge index by the cast.
std::size_t number_bit(std::int16_t number) { return static_cast<std::size_t>(number - kLowestRecipeNumber); }

// Reads the whole file through the file door in pieces, handing each to `piece`.
platform::Status read_pieces(platform::File& file, const std::function<bool(std::string_view)>& piece) {
  // The views given to `piece` point into this buffer and are overwritten by the next read. A
  // short read is no end; only one of 0 bytes is. When `piece` returns false the reading stops
  // early, still with an ok status.
  std::vector<std::uint8_t> buffer(kReadSize);
  for (std::uint64_t at = 0;;) {
    std::size_t got = 0;
    if (platform::Status read = file.read_at(at, buffer, &got); !read.ok()) return read;
    if (got == 0) return {};
    if (!piece(std::string_view(reinterpret_cast<const char*>(buffer.data()), got))) return {};
    at += got;
  }
}

// Relies on survey.not_fitting being the count before this recipe: the caller raises it
// afterwards. So the "and more" line is added once, when the count equals kReportedRecipes, and
// later recipes add nothing.
void add_report(ImportSurvey& survey, const std::string& file, const FittedRecipe& fitted) {
  if (survey.not_fitting > ImportSurvey::kReportedRecipes) return;
  if (survey.not_fitting == ImportSurvey::kReportedRecipes) {
    survey.report.push_back("... and more recipes that do not fit");
    return;
  }
  survey.report.push_back(where(file, fitted));
  for (const std::string& shortfall : fitted.shortfalls) survey.report.push_back("    " + shortfall);
}

// The notes of one kind: the first few in full, then a count.
class NoteKind {
 public:
  NoteKind(const ImportNotes& sink, std::string more) : sink_(sink), more_(std::move(more)) {}
  void add(const std::string& note) {
    // Counting goes on past the limit so that finish() can tell the rest: 25 notes give 20 in full
    // and then "... and 5 more recipes".
    if (++count_ <= kNotesOfAKind && sink_) sink_(note);
  }
  void finish() const {
    if (count_ > kNotesOfAKind && sink_) sink_("... and " + plural(count_ - kNotesOfAKind, "more recipe", "more recipes") + more_);
  }

 private:
  // A reference, so the caller's function must outlive this object; it may be empty, and then
  // nothing is told.
  const ImportNotes& sink_;
  std::string more_;
  int count_ = 0;
};

// Reads the recipes of the file `name` and fits them into batches for
// `queue`, which it ends.
platform::Status fit_ahead(const std::string& name, std::optional<TextEncoding>* encoding,
                           BatchQueue<FittedRecipe>& queue) {
  std::vector<FittedRecipe> batch;
  std::size_t filled = 0;
  const platform::Status read = read_recipes(name, nullptr, [&](MealMasterRecipe&& recipe) {
    // A batch that comes back from put() still has its old recipes, which are overwritten from the
    // front; a new one is made only when they run out.
    if (filled == batch.size()) batch.emplace_back();
    fit_recipe(recipe, batch[filled]);  // into a fitted recipe taken before, for its storage
    if (++filled < kBatchRecipes) return true;
    filled = 0;
    return queue.put(batch);
  }, encoding);
  // Cuts off old recipes past `filled`, which would otherwise be stored again. With 130 recipes,
  // two batches of 64 go out and this one keeps 2. After a refused put() `filled` is 0, so nothing
  // more is offered.
  batch.resize(filled);
  if (!batch.empty()) queue.put(batch);
  // Needed after a failed read as well: without it the taker would wait in take() forever.
  queue.finish();
  return read;
}

}  // namespace

platform::Status read_recipes(const std::string& name, int* replaced,
                              const std::function<bool(MealMasterRecipe&&)>& recipe,
                              std::optional<TextEncoding>* known) {
  const platform::Result<std::string> path = platform::linux_path_of(name, platform::Settings());
  if (!path.ok()) return path.error();
  // A pipe or a device gives its text once (an open may wait for a writer,
  // a device may never end), and an import reads a file twice.
  if (platform::file_system().standing(path.value()).kind == platform::FileKind::kOther) {
    return platform::Error{0, "reading " + name + ": a pipe or a device, which an import cannot read twice"};
  }
  std::unique_ptr<platform::File> file;
  if (platform::Status opened = platform::file_system().open(path.value(), platform::OpenMode::kReadOnly, &file);
      !opened.ok()) {
    return opened;
  }
  // First the character set, from the whole file; then the recipes.
  platform::Status read;
  std::optional<TextEncoding> guessed;
  // An encoding passed in saves the first pass over the file; an empty optional gets the one
  // guessed here, for the caller to keep.
  if (known == nullptr) known = &guessed;
  if (!known->has_value()) {
    EncodingGuess guess;
    read = read_pieces(*file, [&](std::string_view bytes) {
      // Ctrl-Z ends a DOS text, so bytes after it must not sway the guess.
      const std::size_t end = bytes.find('\x1A');
      guess.add(bytes.substr(0, end));
      return end == std::string_view::npos;
    });
    if (!read.ok()) return read;
    *known = guess.encoding();
  }
  const TextEncoding encoding = **known;
  // Stays false once the callback has refused a recipe. The piece in hand may hold more lines, and
  // reader.finish() may still bring a recipe, but the callback is not called again.
  bool going = true;
  MealMasterReader reader([&](MealMasterRecipe&& read_recipe) {
    if (going) going = recipe(std::move(read_recipe));
  });
  LineSplitter lines([&](std::string_view line, std::size_t left_out) {
    if (!going) return;
    if (encoding == TextEncoding::kCp437 || ascii_only(line)) {
      reader.add_line(line, left_out);
    } else {
      reader.add_line(line_as_cp437(line, encoding, replaced), left_out);
    }
  });
  read = read_pieces(*file, [&](std::string_view bytes) {
    lines.add(bytes);
    return going && !lines.ended();
  });
  if (!read.ok()) return read;
  // The splitter goes first, so that text it still holds reaches the reader before the reader
  // closes its last recipe.
  lines.finish();
  reader.finish();
  return {};
}

platform::Result<std::vector<ImportedRecipe>> read_import_file(const std::string& name, int* replaced) {
  std::vector<ImportedRecipe> recipes;
  const platform::Status read = read_recipes(name, replaced, [&](MealMasterRecipe&& recipe) {
    recipes.push_back({name, fit_recipe(recipe)});
    return true;
  });
  if (!read.ok()) return read.error();
  return recipes;
}

// Adds to `survey` over several files, while the count returned is for this file alone.
platform::Result<int> survey_import_file(const std::string& name, ImportSurvey& survey) {
  int count = 0;
  std::optional<TextEncoding> encoding;
  FittedRecipe fitted;
  const platform::Status read = read_recipes(name, &survey.replaced, [&](MealMasterRecipe&& recipe) {
    fit_recipe(recipe, fitted);
    ++count;
    ++survey.recipes;
    const bool fitting = fits(fitted);
    if (!fitting) {
      add_report(survey, name, fitted);
      ++survey.not_fitting;
    }
    // 0 means no number was asked for. The two sets are kept apart because whether the recipes
    // that do not fit are stored is known only at the import.
    if (fitted.wanted_number != 0) {
      (fitting ? survey.wanted_fitting : survey.wanted_not_fitting).set(number_bit(fitted.wanted_number));
    }
    return true;
  }, &encoding);
  if (!read.ok()) return read.error();
  if (encoding) survey.encodings[name] = *encoding;
  return count;
}

ImportOutcome import_recipes(std::int16_t table, const std::vector<std::string>& files, const ImportSurvey& survey,
                             const ImportChoice& choice, const ImportNotes& note) {
  ImportOutcome outcome;
  // What the table holds: its numbers and its recipes' fingerprints.
  FreeNumbers numbers;
  FingerprintSet held;
  TBL_SELINX(table, kNumberIndex);
  RECIPE_REC stored{};
  for (std::int16_t result = TBL_RESET(table, &stored); result == data::kTblOk; result = TBL_NEXT(table, &stored)) {
    numbers.use(stored.NUMBER);
    held.insert(fingerprint(stored));
  }
  TBL_ULCKREC(table);
  for (std::int16_t n = kLowestRecipeNumber; n <= kHighestRecipeNumber; ++n) {
    // Under kSkip the recipes that do not fit are never stored, so their numbers are not held back
    // for them.
    const bool adding_too = choice.overflow == Overflow::kCut && survey.wanted_not_fitting.test(number_bit(n));
    if (survey.wanted_fitting.test(number_bit(n)) || adding_too) numbers.reserve(n);
  }

  NoteKind renumbered(note, " numbered otherwise than they asked");
  NoteKind duplicated(note, " already in the table, not imported");
  NoteKind unnumbered(note, " stored without a number");
  data::BulkAppend append(table);
  if (append.result() != data::kTblOk) {
    outcome.failure = append.result();
    return outcome;
  }
  for (const std::string& file : files) {
    const auto surveyed = survey.encodings.find(file);
    std::optional<TextEncoding> encoding;
    if (surveyed != survey.encodings.end()) encoding = surveyed->second;
    // Returns false only when the table refuses a record; a skipped or duplicate recipe lets the
    // import go on.
    const auto store = [&](const FittedRecipe& fitted) {
      if (!fits(fitted) && choice.overflow == Overflow::kSkip) {
        ++outcome.skipped;
        return true;
      }
      // Taken from the record as cut, since that is the form in which the table's own recipes were
      // fingerprinted.
      const std::uint64_t print = fingerprint(fitted.record);
      // insert() also remembers the new print, so a recipe that comes twice in the files is found
      // as well as one already stored. When duplicates are wanted the set is left alone.
      if (!choice.duplicates && !held.insert(print)) {
        duplicated.add(where(file, fitted) + " is in the table already: not imported");
        ++outcome.duplicates;
        return true;
      }
      RECIPE_REC record = fitted.record;
      record.NUMBER = numbers.take(fitted.wanted_number);
      if (record.NUMBER == 0) {
        unnumbered.add(where(file, fitted) + ": every number from 1 to 999 is in use, stored without a number");
        ++outcome.unnumbered;
      } else if (fitted.wanted_number != 0 && fitted.wanted_number != record.NUMBER) {
        renumbered.add(where(file, fitted) + ": number " + std::to_string(fitted.wanted_number) +
                       " is taken, it became " + std::to_string(record.NUMBER));
      }
      if (const std::int16_t added = append.add(&record)) {
        outcome.failure = added;
        return false;
      }
      ++outcome.imported;
      if (!fits(fitted)) ++outcome.cut;
      return true;
    };
    // The file is read and its recipes fitted on a thread of their own, a
    // batch ahead of those stored here: the reading takes about as long
    // as the table's writing.
    BatchQueue<FittedRecipe> queue;
    platform::Status read;
    // `read` and `encoding` belong to this thread until join(); the calling thread must not look
    // at them earlier.
    std::thread fitting([&] { read = fit_ahead(file, &encoding, queue); });
    std::vector<FittedRecipe> batch;
    bool going = true;
    while (going && queue.take(batch)) {
      for (const FittedRecipe& fitted : batch) {
        going = store(fitted);
        if (!going) break;
      }
    }
    // Must come before join(): the fitting thread may be waiting in put() with two full batches
    // ahead of it, and would never end. A reading ended this way has an ok status, so a table
    // failure is not reported as a read failure.
    if (!going) queue.stop();
    fitting.join();
    if (!read.ok()) {
      outcome.read_failure = file + ": " + read.error().reason;
      break;
    }
    if (outcome.failure != 0) break;
  }
  // The failure of finish() itself lands in the same field, and so leads to abandon() below.
  if (outcome.failure == 0 && outcome.read_failure.empty()) outcome.failure = append.finish();
  if (outcome.failure != 0 || !outcome.read_failure.empty()) {
    append.abandon();
    // The counts go back to 0 because they told of appends now abandoned; only the reason is kept.
    return {0, 0, 0, 0, 0, outcome.failure, outcome.read_failure};
  }
  renumbered.finish();
  duplicated.finish();
  unnumbered.finish();
  return outcome;
}

// Commas add details of the imported recipes, semicolons those left out: "12 recipes imported, 3
// of them cut to fit; 2 skipped".
std::string outcome_line(const ImportOutcome& outcome) {
  std::string line = plural(outcome.imported, "recipe", "recipes") + " imported";
  if (outcome.cut > 0) line += ", " + std::to_string(outcome.cut) + " of them cut to fit";
  if (outcome.unnumbered > 0) line += ", " + std::to_string(outcome.unnumbered) + " without a number";
  if (outcome.skipped > 0) line += "; " + std::to_string(outcome.skipped) + " skipped";
  if (outcome.duplicates > 0) {
    line += "; " + std::to_string(outcome.duplicates) + " already in the table";
  }
  return line;
}

}  // namespace recipes
