// DOS patterns over 8.3 names: "?" and "*" per part, case ignored, the
// extension its own part.
#include "platform/dos/dos_wildcard.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DosWildcard, PatternsMatchPartByPartWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "COMMAND.COM", true},
      {"*.*", "README", true},
      {"*.com", "COMMAND.COM", true},
      {"*.COM", "HELLO.C", false},
      {"*.c", "HELLO.C", true},
      {"*.c", "HELLO.CPP", false},          // the extension is three places, blanks after C
      {"TMPDIR*.*", "TMPDIR2.TXT", true},    // what makes "ERASE TMPDIR*.*" dangerous
      {"TMPDIR*.*", "TMPDIR.$$$", true},
      {"tmpdir.$$$", "TMPDIR.$$$", true},
      {"TMPDIR.$", "TMPDIR.$$", false},
      {"TMPDIR.$$", "TMPDIR.$$", true},
      {"H?LLO.C", "HELLO.C", true},
      {"HELLO?.C", "HELLO.C", true},         // "?" also stands for no character
      {"HEL*O.C", "HELXX.C", true},          // what follows "*" in its part is ignored
      {"README", "README", true},
      {"README", "README.TXT", false},
      {"*", "README", true},
      {"*", "README.TXT", false},
      {"DISK.COM", "DISKCOPY.COM", false},
      {"LONGERNAME.TXT", "LONGERNA.TXT", true},  // a base longer than eight is cut as DOS cut it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_name_matches(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
  }
}

TEST(DosWildcard, EveryNameAndTheDefaultExtensionOfDir) {
  EXPECT_TRUE(matches_every_name("*.*"));
  EXPECT_TRUE(matches_every_name("????????.???"));
  EXPECT_FALSE(matches_every_name("*"));
  EXPECT_FALSE(matches_every_name("TMPDIR*.*"));
  EXPECT_EQ(with_any_extension(""), "*.*");
  EXPECT_EQ(with_any_extension("HELLO"), "HELLO.*");
  EXPECT_EQ(with_any_extension("*"), "*.*");
  EXPECT_EQ(with_any_extension("*.com"), "*.com");
}

}  // namespace
}  // namespace platform
