// The command line's manners: --help and --version answered on standard
// output, unknown options and a wrong number of operands refused on
// standard error with exit status 2, "--" ending the options.
#include "platform/core/program_arguments.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// An empty exit_status means the words were accepted and the program may go on. A value means the
// command line was answered or refused, and the program should end with it.
struct Outcome {
  std::vector<std::string> operands;
  std::optional<int> exit_status;
  std::string out;
  std::string err;
};

// Reads back all that was written to the stream. The position stands at the end after writing,
// hence the rewind. The stream is closed here, so it can be read this way once.
std::string contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  // The int keeps EOF apart from a byte of value 0xFF, which a char could confuse with it.
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// By default one operand is allowed and none is needed. Mind the order: the upper limit comes
// before the lower.
Outcome read(std::vector<const char*> words, std::size_t most = 1, std::size_t fewest = 0) {
  // Takes the place of argv[0], so {"a", "b"} is passed on with a count of 3.
  words.insert(words.begin(), "shop");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const ReadArguments read = read_arguments(static_cast<int>(words.size()), words.data(),
                                            {"shop", "Usage: shop [LISTFILE]\n", most, fewest}, out, err);
  return {read.operands, read.exit_status, contents(out), contents(err)};
}

TEST(ProgramArguments, HelpAndVersionAreAnsweredOnStandardOutput) {
  for (const std::vector<const char*>& words : {std::vector<const char*>{"--help"}, {"list.txt", "--help"}}) {
    const Outcome help = read(words);
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.out, "Usage: shop [LISTFILE]\n");
    EXPECT_EQ(help.err, "");
  }
  const Outcome version = read({"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.out, "shop " + std::string(suite_version()) + "\n");
  // Without this check an empty version would pass the line above as "shop " and a newline.
  EXPECT_FALSE(suite_version().empty());
}

TEST(ProgramArguments, FaultsAreToldOnStandardErrorWithStatusTwo) {
  struct Case {
    std::vector<const char*> words;
    std::size_t most, fewest;
    const char* told;
  };
  // Where no operand is allowed at all, one too many has its own wording: {"a"} with limits 0, 0
  // gives "takes no arguments".
  const Case cases[] = {
      {{"-x"}, 1, 0, "shop: unknown option -x\n"},
      {{"--colour"}, 1, 0, "shop: unknown option --colour\n"},
      {{"-x", "--help"}, 1, 0, "shop: unknown option -x\n"},  // the first word that decides
      {{"a", "b"}, 1, 0, "shop: too many arguments\n"},
      {{"a"}, 0, 0, "shop: takes no arguments\n"},
      {{}, 2, 1, "shop: missing argument\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = read(c.words, c.most, c.fewest);
    EXPECT_EQ(outcome.exit_status, 2) << c.told;
    EXPECT_EQ(outcome.out, "") << c.told;
    EXPECT_EQ(outcome.err, std::string(c.told) + "Try 'shop --help' for more information.\n");
  }
}

TEST(ProgramArguments, OperandsIncludeALoneDashAndAllAfterTheDoubleDash) {
  struct Case {
    std::vector<const char*> words;
    std::vector<std::string> operands;
  };
  // An empty word is an operand too, kept as an empty string and not dropped.
  const Case cases[] = {
      {{}, {}},
      {{"grocery.lst"}, {"grocery.lst"}},
      {{"-"}, {"-"}},
      {{"--", "-list"}, {"-list"}},
      {{"--", "--help"}, {"--help"}},
      {{""}, {""}},
  };
  for (const Case& c : cases) {
    const Outcome outcome = read(c.words);
    EXPECT_EQ(outcome.exit_status, std::nullopt);
    EXPECT_EQ(outcome.operands, c.operands);
    EXPECT_EQ(outcome.out + outcome.err, "");
  }
}

}  // namespace
}  // namespace platform
