#include "tagsheet/command_line.h"

#include <cctype>
#include <optional>

#include "tagsheet/trimmed.h"

namespace tagsheet {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The line as typed and its lower-cased copy, blanked out together.
class SwitchLine {
 public:
  explicit SwitchLine(std::string_view tail) : typed_(tail), lowered_(tail) {
    for (char& c : lowered_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }

  const std::string& typed() const { return typed_; }
  std::size_t size() const { return typed_.size(); }
  char at(std::size_t position) const { return position < size() ? lowered_[position] : '\0'; }

  bool begins_word(std::size_t position) const { return position == 0 || is_blank(lowered_[position - 1]); }

  // The first place at the start of a word where `name` stands and `follows`
  // accepts the character after it; npos when there is none.
  template <class Follows>
  std::size_t find(std::string_view name, Follows follows) const {
    for (std::size_t at = lowered_.find(name); at != std::string::npos; at = lowered_.find(name, at + 1)) {
      if (begins_word(at) && follows(this->at(at + name.size()))) return at;
    }
    return std::string::npos;
  }
  std::size_t find(std::string_view name) const {
    return find(name, [](char) { return true; });
  }

  // Blanks the characters from `from` up to (not including) `to`.
  void blank(std::size_t from, std::size_t to) {
    for (std::size_t at = from; at < to && at < size(); ++at) typed_[at] = lowered_[at] = ' ';
  }
  // Blanks the switch at `at` of `length` characters and the blank before it.
  void blank_switch(std::size_t at, std::size_t length) { blank(at == 0 ? 0 : at - 1, at + length); }

  std::size_t next_blank(std::size_t from) const {
    std::size_t at = from;
    while (at < size() && !is_blank(lowered_[at])) ++at;
    return at;
  }

 private:
  std::string typed_;
  std::string lowered_;
};

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool is_name_character(char c) { return c != '\0' && !is_blank(c); }

// A switch without a value ("-j"): whether it was there; it is blanked out.
bool take_flag(SwitchLine& line, std::string_view name) {
  const std::size_t at = line.find(name);
  if (at == std::string::npos) return false;
  line.blank_switch(at, name.size());
  return true;
}

// "-fNAME": the name as typed, up to the next blank.
std::optional<std::string> take_name(SwitchLine& line, std::string_view name) {
  const std::size_t at = line.find(name, is_name_character);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t end = line.next_blank(at + name.size());
  std::string value = line.typed().substr(at + name.size(), end - at - name.size());
  line.blank_switch(at, end - at);
  return value;
}

// "-#5", "-m12": one digit, or two when the character after the first is
// not a blank; the number is the digits among them.
std::optional<int> take_number(SwitchLine& line, std::string_view name) {
  const std::size_t at = line.find(name, is_digit);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t first = at + name.size();
  const std::size_t count = is_name_character(line.at(first + 1)) ? 2 : 1;
  int value = line.at(first) - '0';
  if (count == 2 && is_digit(line.at(first + 1))) value = value * 10 + (line.at(first + 1) - '0');
  line.blank_switch(at, name.size() + count);
  return value;
}

// The trace, followed while testing mode is on.
class Tracer {
 public:
  Tracer(const RunSettings& settings, const ParseTrace& trace) : settings_(settings), trace_(trace) {}
  void show(std::string_view text, std::string_view value) const {
    if (settings_.testing != 0 && trace_.show && !ended_) trace_.show(std::string(text) + std::string(value));
  }
  void pause() {
    if (settings_.testing != 0 && trace_.pause && !ended_) ended_ = !trace_.pause();
  }
  bool ended() const { return ended_; }

 private:
  const RunSettings& settings_;
  const ParseTrace& trace_;
  bool ended_ = false;  // a pause found no key: the rest is not shown
};

void read_destination(SwitchLine& line, RunSettings& settings, Tracer& trace) {
  // -s is blanked alone; the others take the blank before them too.
  if (const std::size_t at = line.find("-s"); at != std::string::npos) {
    settings.dest = 'S';
    line.blank(at, at + 2);
  }
  trace.show("*  -s screen destination", line.typed());
  if (take_flag(line, "-p")) settings.dest = 'P';
  trace.show("*  -p printer ", line.typed());
  if (std::optional<std::string> name = take_name(line, "-f")) {
    settings.dest = 'F';
    settings.out_file = *name;
    trace.show(settings.out_file, "<- the destination file");
  }
  trace.show("*  -f  direct output to a destination file * ", line.typed());
  trace.show("* the command line after parsing the destination", line.typed());
  trace.pause();
}

void read_layout(SwitchLine& line, RunSettings& settings, Tracer& trace) {
  if (std::optional<int> margin = take_number(line, "-m")) settings.margin = *margin;
  if (take_flag(line, "-j")) settings.eject = 'Y';
  if (std::optional<int> columns = take_number(line, "-#")) settings.columns = *columns;
  trace.show("* number of columns", std::to_string(settings.columns));
  trace.show("* after parsing the -# columns switch ", line.typed());
  trace.pause();
}

void read_run_switches(SwitchLine& line, RunSettings& settings, Tracer& trace) {
  if (take_flag(line, "-k")) settings.keep_files = 'Y';
  if (take_flag(line, "-e")) settings.epson = 'N';
  if (take_flag(line, "-t")) settings.testing = 1;
  trace.show("* after parsing the -t testing switch. ", line.typed());
  if (take_flag(line, "-q")) settings.run_once = 'N';
  if (take_flag(line, "-i")) settings.use_index = 'N';
  trace.show("* parsed -i to turn indexing off ", line.typed());
}

// Unknown switches: each "-" that begins a word goes with the characters
// before and after it.
void drop_unknown_switches(SwitchLine& line, Tracer& trace) {
  trace.show("* the command line before removing extraneous switches.", line.typed());
  for (std::size_t at = line.find("-"); at != std::string::npos; at = line.find("-")) {
    line.blank(at == 0 ? 0 : at - 1, at + 2);
    trace.show("got one", "");
  }
}

// Every known switch read into `settings` and blanked out of the line.
void read_switches(SwitchLine& line, RunSettings& settings, Tracer& tracer) {
  read_destination(line, settings, tracer);
  read_layout(line, settings, tracer);
  read_run_switches(line, settings, tracer);
}

}  // namespace

namespace {

// The number of the word "--", or argc when there is none.
int dashes_at(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--") return i;
  }
  return argc;
}

}  // namespace

std::string command_tail(int argc, const char* const* argv) {
  std::string tail;
  const int end = dashes_at(argc, argv);
  for (int i = 1; i < end; ++i) tail += (i > 1 ? " " : "") + std::string(argv[i]);
  const std::size_t first = tail.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  tail.erase(0, first);
  tail.erase(tail.find_last_not_of(' ') + 1);
  return tail;
}

std::vector<std::string> words_after_dashes(int argc, const char* const* argv) {
  std::vector<std::string> words;
  for (int i = dashes_at(argc, argv) + 1; i < argc; ++i) words.emplace_back(argv[i]);
  return words;
}

std::vector<std::string> targets_given(int argc, const char* const* argv) {
  std::vector<std::string> targets;
  const int end = dashes_at(argc, argv);
  for (int i = 1; i < end; ++i) {
    const std::string_view word = argv[i];
    if (word.find_first_not_of(" \t") != std::string_view::npos && word.front() != '-') targets.emplace_back(word);
  }
  for (std::string& word : words_after_dashes(argc, argv)) targets.push_back(std::move(word));
  return targets;
}

std::optional<std::string> unknown_switch(std::string_view tail) {
  SwitchLine line(tail);
  if (line.find("-h") != std::string::npos) return std::nullopt;
  RunSettings ignored;
  const ParseTrace no_trace;
  Tracer tracer(ignored, no_trace);
  read_switches(line, ignored, tracer);
  const std::size_t at = line.find("-");
  if (at == std::string::npos) return std::nullopt;
  return line.typed().substr(at, line.next_blank(at) - at);
}

bool asks_for_testing(std::string_view tail) { return SwitchLine(tail).find("-t") != std::string::npos; }

ParseOutcome parse_command_line(std::string_view tail, RunSettings& settings, const ParseTrace& trace) {
  Tracer tracer(settings, trace);
  SwitchLine line(tail);
  tracer.show(" The command line ", line.typed());
  if (line.find("-h") != std::string::npos) return ParseOutcome::usage_wanted;
  tracer.show("* parsed -h help ", line.typed());
  read_switches(line, settings, tracer);
  drop_unknown_switches(line, tracer);
  tracer.show("* the parsed command line ", line.typed());
  settings.target = trimmed(line.typed());
  tracer.show("* the target directory\\files ", settings.target);
  tracer.pause();
  return tracer.ended() ? ParseOutcome::input_ended : ParseOutcome::settings_read;
}

}  // namespace tagsheet
