/*
 * Checks the bytes RenditionChange gives to take a terminal from one rendition to another. One
 * group uses the capabilities of a known terminal type and expects SGR sequences; the other fills
 * them in by hand with readable marks such as <b>. A rendition is foreground, background and
 * flags, with -1 for the default colour.
 */
#include "platform/video/rendition_change.h"

#include <gtest/gtest.h>

#include <optional>

namespace platform {
namespace {

class XtermRenditionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    caps = caps_of_terminal_type("xterm-256color");
    ASSERT_TRUE(caps);
    ASSERT_TRUE(caps->ansi_sgr);
  }
  std::optional<TerminalCaps> caps;
};

struct ChangeCase {
  std::optional<Rendition> from;
  Rendition to;
  const char* bytes;
};

TEST_F(XtermRenditionTest, ShortestChange) {
  // An unknown start begins with a reset, written as an empty first parameter. Bright foreground
  // 15 becomes 90 + 7 = 97, and background 4 becomes 44.
  const ChangeCase cases[] = {
      {std::nullopt, {15, 4, 0}, "\x1b[;97;44m"},
      {std::nullopt, {-1, -1, 0}, "\x1b[m"},
      {Rendition{15, 4, 0}, {15, 3, 0}, "\x1b[43m"},
      {Rendition{15, 4, 0}, {6, 0, 0}, "\x1b[36;40m"},
      {Rendition{-1, -1, kBold | kUnderline}, {-1, -1, 0}, "\x1b[m"},
      {Rendition{6, 0, kReverse}, {6, 0, 0}, "\x1b[27m"},
      {Rendition{6, 0, 0}, {6, 0, 0}, ""},
      {Rendition{6, 0, 0}, {-1, 0, kBlink}, "\x1b[5;39m"},
  };
  const RenditionChange change(*caps);
  for (const ChangeCase& c : cases) EXPECT_EQ(change.bytes(c.from, c.to), c.bytes) << c.bytes;
}

TEST(TerminfoRenditionTest, WithoutPlainSgrOnlyAdditionsGoAlone) {
  TerminalCaps caps;
  caps.reset_rendition = "<0>";
  caps.bold = "<b>";
  caps.reverse = "<r>";
  caps.colours = 8;
  for (int i = 0; i < 8; ++i) {
    caps.foreground[static_cast<std::size_t>(i)] = "<f" + std::to_string(i) + ">";
    caps.background[static_cast<std::size_t>(i)] = "<g" + std::to_string(i) + ">";
  }
  const RenditionChange change(caps);
  EXPECT_EQ(change.bytes(Rendition{1, 2, 0}, {1, 2, kBold}), "<b>");
  EXPECT_EQ(change.bytes(Rendition{1, 2, kBold}, {1, 2, 0}), "<0><f1><g2>");
  // No string for the default foreground is filled in, so it takes a reset, after which the
  // background must be sent again.
  EXPECT_EQ(change.bytes(Rendition{1, 2, 0}, {-1, 2, 0}), "<0><g2>");
  EXPECT_TRUE(change.resets(Rendition{1, 2, kBold}, {1, 2, 0}));
  EXPECT_FALSE(change.resets(Rendition{1, 2, 0}, {1, 2, kBold}));
}

}  // namespace
}  // namespace platform
