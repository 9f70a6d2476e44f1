// Times the search of every recipe for words against reading the data file
// once, on a table of synthetic recipes (100,000 by default) whose files are
// in the page cache. For each query, in each run, three sides in an order
// that turns from run to run:
//
//   read     the data file opened, read whole in 256 KiB pieces, closed
//   search   the recipes holding the words found through the table access
//            layer on the table open (what Find in the recipe editor does)
//   command  `recipes --find WORDS` run as a program in the table's folder,
//            its lines to a pipe: start, opening, search, lines, end
//
// Every answer is compared with a plain scan of the data file (each field
// folded and searched on its own) and the command's lines with the
// search's. The queries cover each kind of field, several words, capitals,
// accented letters (every other recipe's "Cream" is "Crème"), a word
// nearly every recipe holds and one none does.
//
//   find_bench [--runs N] DIR RECIPES_PROGRAM [COUNT]   (11 runs by default)
//
// DIR gets the table when it has none. Prints per query the least, median
// and greatest milliseconds of each side, and of the ratios search/read and
// command/read within a run, and the command's peak memory, its own and
// with the pages of the data file it maps (the page cache), measured in a
// run of its own through peak_resident; then the goal: the search's ratio
// at most 3, the command's own memory under 32 MiB.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/report/recipe_loading.h"
#include "data/table/recipe_search.h"
#include "data/table/recipe_table.h"
#include "platform/video/cp437_folding.h"
#include "runtime/services/message_line.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTimeGoal = 3.0;
constexpr long kMemoryGoalKiB = 32 * 1024;
constexpr std::size_t kPiece = 256 * 1024;

struct Query {
  const char* what;
  const char* words;  // as typed on a UTF-8 terminal
  std::string cp437;  // as the table holds text
};

std::vector<Query> queries() {
  return {
      {"a word of names", "risotto", "risotto"},
      {"a category in capitals", "VEGETARIAN", "VEGETARIAN"},
      {"an ingredient", "nutmeg", "nutmeg"},
      {"a word of the instructions", "overmix", "overmix"},
      {"a word of the hints", "Freezes", "Freezes"},
      {"two words of the remarks", "card 4711", "card 4711"},
      {"three words, three fields", "lamb curry rice", "lamb curry rice"},
      {"an accented word", "cr\xC3\xA8me", "cr\x8Ame"},
      {"its plain letters", "CREME", "CREME"},
      {"a word nearly every recipe holds", "the", "the"},
      {"a word no recipe holds", "leeks", "leeks"},
  };
}

double since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The read side: the whole data file, as a program that only reads it would.
double read_once(std::size_t* bytes) {
  const Clock::time_point start = Clock::now();
  const int fd = ::open("RECIPES.DBF", O_RDONLY);
  std::vector<char> piece(kPiece);
  *bytes = 0;
  for (ssize_t got; fd >= 0 && (got = ::read(fd, piece.data(), piece.size())) > 0;) *bytes += std::size_t(got);
  if (fd >= 0) ::close(fd);
  return since(start);
}

// One line of the command's output for a recipe found.
std::string line_of(std::int16_t number, const char* name, std::size_t name_width, const char* catagory,
                    std::size_t catagory_width) {
  return std::to_string(number) + "\t" + std::string(name, strnlen(name, name_width)) + "\t" +
         std::string(catagory, strnlen(catagory, catagory_width)) + "\n";
}

// The answer of the plain scan: the lines of the recipes that hold every
// word, in the order of their numbers (the order of the file within one).
std::string plain_answer(const std::string& cp437_words) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < cp437_words.size();) {
    const std::size_t end = std::min(cp437_words.find(' ', at), cp437_words.size());
    if (end > at) words.push_back(platform::cp437_folded(cp437_words.substr(at, end - at)));
    at = end + 1;
  }
  std::vector<std::pair<int, std::string>> found;
  FILE* file = std::fopen("RECIPES.DBF", "rb");
  std::vector<unsigned char> head(32);
  if (file == nullptr || std::fread(head.data(), 1, 32, file) != 32) return "cannot read RECIPES.DBF";
  const std::size_t header = std::size_t(head[8] | head[9] << 8), length = std::size_t(head[10] | head[11] << 8);
  std::fseek(file, long(header), SEEK_SET);
  std::vector<char> record(length);
  const std::vector<xbase::FieldSpec> fields = data::recipe_file_fields();
  while (std::fread(record.data(), 1, length, file) == length) {
    if (record[0] == '*') continue;
    std::vector<std::string> texts;
    std::size_t at = 1;
    for (const xbase::FieldSpec& f : fields) {
      if (f.type == 'C') texts.push_back(platform::cp437_folded(std::string_view(record.data() + at, std::size_t(f.width))));
      at += std::size_t(f.width);
    }
    const bool all = std::all_of(words.begin(), words.end(), [&](const std::string& w) {
      return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(w) != std::string::npos; });
    });
    if (!all) continue;
    const auto trimmed = [&](std::size_t from, std::size_t width) {
      std::string s(record.data() + from, width);
      s.erase(s.find_last_not_of(' ') + 1);
      return s;
    };
    found.emplace_back(std::atoi(trimmed(1, 3).c_str()), std::to_string(std::atoi(trimmed(1, 3).c_str())) + "\t" +
                                                            trimmed(4, 30) + "\t" + trimmed(34, 20) + "\n");
  }
  std::fclose(file);
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string answer;
  for (const auto& [number, line] : found) answer += line;
  return answer;
}

// The search side: its time, and its answer as the command's lines.
double search_once(std::int16_t table, const std::string& cp437_words, std::string* answer, std::size_t* found) {
  const Clock::time_point start = Clock::now();
  const data::RecipesFound result = data::find_recipes(table, data::WordSearch(cp437_words));
  const double took = since(start);
  answer->clear();
  for (const data::FoundRecipe& f : result.recipes)
    *answer += line_of(f.number, f.name, sizeof f.name, f.catagory, sizeof f.catagory);
  *found = result.recipes.size();
  return result.result == 0 ? took : -1;
}

// The words of a query as the arguments of `recipes --find`.
std::vector<std::string> find_arguments(const std::string& program, const char* words) {
  std::vector<std::string> arguments = {program, "--find"};
  for (const char* at = words; *at != '\0';) {
    const char* end = std::strchr(at, ' ');
    if (end == nullptr) end = at + std::strlen(at);
    arguments.emplace_back(at, end);
    at = *end == ' ' ? end + 1 : end;
  }
  return arguments;
}

// Runs `arguments` with its output to a pipe read into `output`: its time,
// or -1 when it failed (exit status other than 0 and 1). Code page 437
// letters come out as UTF-8; "è", the one accent the table holds, is
// turned back for the comparison.
double run_once(std::vector<std::string> arguments, std::string* output) {
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  const Clock::time_point start = Clock::now();
  pid_t child = -1;
  const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  output->clear();
  char piece[65536];
  for (ssize_t got; (got = ::read(out[0], piece, sizeof piece)) > 0;) output->append(piece, std::size_t(got));
  ::close(out[0]);
  int status = 0;
  if (spawned != 0 || ::waitpid(child, &status, 0) != child) return -1;
  const double took = since(start);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code != 0 && code != 1) return -1;
  for (std::size_t at; (at = output->find("\xC3\xA8")) != std::string::npos;) output->replace(at, 2, "\x8A");
  return took;
}

// The command side: its time, with its output.
double command_once(const std::string& program, const char* words, std::string* output) {
  return run_once(find_arguments(program, words), output);
}

// The command's peak memory in KiB, its own and all it had resident,
// started through the small launcher (see peak_resident.cpp); -1 when it
// could not be measured.
struct Peaks {
  long own = -1;
  long resident = -1;
};
Peaks command_peak(const std::string& program, const char* words) {
  const std::string kib_file = "find-bench-peak.txt";
  std::vector<std::string> arguments = find_arguments(program, words);
  arguments.insert(arguments.begin(), {PEAK_RESIDENT, kib_file});
  std::string output;
  Peaks peaks;
  if (run_once(arguments, &output) < 0) return peaks;
  if (std::FILE* in = std::fopen(kib_file.c_str(), "r")) {
    if (std::fscanf(in, "%ld %ld", &peaks.own, &peaks.resident) != 2) peaks = Peaks();
    std::fclose(in);
  }
  std::remove(kib_file.c_str());
  return peaks;
}

struct Spread {
  double least, median, greatest;
};

Spread spread(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

void print_row(const char* what, const Spread& s, const char* unit) {
  std::printf("    %-30s %9.2f %9.2f %9.2f %s\n", what, s.least, s.median, s.greatest, unit);
}

void complain(const char* message) { std::fprintf(stderr, "find_bench: %s\n", message); }

}  // namespace

int main(int argc, char** argv) {
  int runs = 11;
  int arg = 1;
  if (arg + 1 < argc && std::string(argv[arg]) == "--runs") {
    runs = std::max(1, std::atoi(argv[arg + 1]));
    arg += 2;
  }
  if (arg + 1 >= argc) {
    std::fprintf(stderr, "usage: find_bench [--runs N] DIR RECIPES_PROGRAM [COUNT]\n");
    return 2;
  }
  const std::string dir = std::filesystem::absolute(argv[arg]).string();
  const std::string program = std::filesystem::absolute(argv[arg + 1]).string();
  const std::size_t count = arg + 2 < argc ? std::strtoul(argv[arg + 2], nullptr, 10) : 100000;
  if (!std::filesystem::exists(dir + "/RECIPES.DBF")) {
    std::printf("making a table of %zu recipes in %s ...\n", count, dir.c_str());
    std::filesystem::create_directories(dir);
    const std::string failed = bench::load_recipe_table(dir, count, [](std::size_t place, std::uint8_t* record) {
      if (place % 2 != 0) return;
      const std::string_view cream = "Cream";
      std::uint8_t* const end = record + data::kRecipeFileRecordLength;
      for (std::uint8_t* at = record; (at = std::search(at, end, cream.begin(), cream.end())) != end;)
        std::memcpy(at, "Cr\x8Ame", 5);   // Crème
    });
    if (!failed.empty()) {
      std::fprintf(stderr, "making the table: %s\n", failed.c_str());
      return 1;
    }
  }
  std::filesystem::current_path(dir);
  runtime::use_message_sink(&complain);
  const std::int16_t table = RECIPE_OPEN(data::kMustExist);
  if (table < 0) {
    std::fprintf(stderr, "find_bench: the table in %s cannot be opened (%d)\n", dir.c_str(), table);
    return 1;
  }

  std::size_t bytes = 0;
  read_once(&bytes);   // into the page cache, as the goal has it
  std::printf("find benchmark: %zu bytes of RECIPES.DBF, %d runs; milliseconds (least, median, greatest)\n", bytes,
              runs);
  bool all_met = true;
  double worst_command = 0;
  for (const Query& q : queries()) {
    const std::string expected = plain_answer(q.cp437);
    std::vector<double> read, search, command, search_ratio, command_ratio;
    const Peaks peak = command_peak(program, q.words);
    if (peak.own < 0) {
      std::fprintf(stderr, "find_bench: \"%s\": the command's memory could not be measured\n", q.words);
      return 1;
    }
    std::size_t found = 0;
    for (int run = 0; run < runs; ++run) {
      double times[3] = {};
      std::string answer, output;
      for (int turn = 0; turn < 3; ++turn) {
        switch ((turn + run) % 3) {
          case 0: times[0] = read_once(&bytes); break;
          case 1: times[1] = search_once(table, q.cp437, &answer, &found); break;
          default: times[2] = command_once(program, q.words, &output); break;
        }
      }
      if (times[1] < 0 || answer != expected) {
        std::fprintf(stderr, "find_bench: \"%s\": the search's answer differs from the plain scan's\n", q.words);
        return 1;
      }
      if (times[2] < 0 || output != expected) {
        std::fprintf(stderr, "find_bench: \"%s\": the command's lines differ from the plain scan's\n", q.words);
        return 1;
      }
      read.push_back(times[0]);
      search.push_back(times[1]);
      command.push_back(times[2]);
      search_ratio.push_back(times[1] / times[0]);
      command_ratio.push_back(times[2] / times[0]);
    }
    const Spread s = spread(search_ratio), c = spread(command_ratio);
    all_met = all_met && s.median <= kTimeGoal && peak.own < kMemoryGoalKiB;
    worst_command = std::max(worst_command, c.median);
    std::printf("  %s: \"%s\", %zu recipes found\n", q.what, q.words, found);
    print_row("read the data file", spread(read), "ms");
    print_row("search on the open table", spread(search), "ms");
    print_row("recipes --find", spread(command), "ms");
    print_row("search / read", s, "");
    print_row("recipes --find / read", c, "");
    std::printf("    %-30s %9.1f MiB\n", "recipes --find, own memory", double(peak.own) / 1024);
    std::printf("    %-30s %9.1f MiB\n", "  with the file pages it maps", double(peak.resident) / 1024);
  }
  std::printf("goal: the search at most %.0f times the read (medians), the command's own memory under %ld MiB: %s\n",
              kTimeGoal, kMemoryGoalKiB / 1024, all_met ? "met" : "NOT MET");
  std::printf("the whole command (its start, opening and every line written included) at most %.2f times the read\n",
              worst_command);
  TBL_CLOSE(table);
  return 0;
}
