// The reason of a failure without what it names, as messages that name the
// file apart from the reason take it.
#include "platform/core/status.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(BareReason, IsTheWordsAfterTheLastColon) {
  const struct {
    const char* reason;
    const char* bare;
  } kCases[] = {
      {"cannot write /srv/OUT.TXT: File too large", "File too large"},
      {"cannot write a: b.txt: No space left on device", "No space left on device"},  // a name holding ": "
      {"Path not found", "Path not found"},
  };
  for (const auto& c : kCases) EXPECT_EQ(bare_reason(c.reason), c.bare) << c.reason;
}

}  // namespace
}  // namespace platform
