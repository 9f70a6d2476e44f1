// The words of a built-in command's arguments and its redirection.
#include "platform/command/command_words.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using Words = std::vector<std::string>;

TEST(CommandWords, BlanksSeparateQuotesGroupAndTheLastRedirectionCounts) {
  struct Case {
    const char* arguments;
    Words words;
    std::optional<std::string> output;
    bool append;
  };
  // An output of nullopt means that no redirection was seen, while an empty string means a > with
  // no name behind it. In "> one a: > two" the word a: survives between the two redirections and
  // "two" replaces "one". A doubled quote inside quotes stands for one quote character, and ""
  // alone still counts as a word.
  const Case cases[] = {
      {"", {}, std::nullopt, false},
      {" /W  a:*.com ", {"/W", "a:*.com"}, std::nullopt, false},
      {"a: > TMPDIR.$$$", {"a:"}, "TMPDIR.$$$", false},
      {"a:>TMPDIR.$$$", {"a:"}, "TMPDIR.$$$", false},
      {"a: >> log.txt", {"a:"}, "log.txt", true},
      {"> one a: > two", {"a:"}, "two", false},
      {"\"my dir\" > \"out file\"", {"my dir"}, "out file", false},
      {"\"a > b\"", {"a > b"}, std::nullopt, false},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}, std::nullopt, false},
      {"a;b $(c) `d` e|f", {"a;b", "$(c)", "`d`", "e|f"}, std::nullopt, false},
      {"\"\"", {""}, std::nullopt, false},
      {"a: >", {"a:"}, "", false},
  };
  for (const Case& c : cases) {
    const CommandWords split = split_command_arguments(c.arguments);
    EXPECT_EQ(split.words, c.words) << c.arguments;
    EXPECT_EQ(split.output, c.output) << c.arguments;
    EXPECT_EQ(split.append, c.append) << c.arguments;
  }
}

TEST(CommandWords, AQuotedArgumentSplitsBackToItself) {
  for (const char* text : {"plain", "with blank", "a\"quote", "\"", "> x; rm -rf ~", "$(id) `id`", ""}) {
    // The redirection behind the quoted text shows that the quoting closes again: if it stayed
    // open, " > out" would become part of the word and output would be empty. The empty text must
    // come back as one empty word, not as no words.
    const CommandWords split = split_command_arguments(quoted_argument(text) + " > out");
    EXPECT_EQ(split.words, Words{text}) << text;
    EXPECT_EQ(split.output, "out") << text;
  }
}

}  // namespace
}  // namespace platform
