#include "platform/keys/key_table.h"

namespace platform {
namespace {

constexpr Key none{0, 0};  // a combination the PC keyboard gives nothing for

constexpr ControlByteKey kControlBytes[] = {
    {0, {0x00, 0x03}},     // Ctrl+@ or Ctrl+Space
    {1, {0x01, 0x1E}},     // Ctrl+A
    {2, {0x02, 0x30}},     // Ctrl+B
    {3, {0x03, 0x2E}},     // Ctrl+C: raw mode, so it arrives as a key, not a signal
    {4, {0x04, 0x20}},     // Ctrl+D
    {5, {0x05, 0x12}},     // Ctrl+E
    {6, {0x06, 0x21}},     // Ctrl+F
    {7, {0x07, 0x22}},     // Ctrl+G
    {8, {0x08, 0x23}},     // Ctrl+H (Backspace instead where terminfo's kbs is ^H)
    {9, {0x09, 0x0F}},     // Tab (also Ctrl+I)
    {10, {0x0A, 0x24}},    // Ctrl+J, which terminals send for Ctrl+Enter too
    {11, {0x0B, 0x25}},    // Ctrl+K
    {12, {0x0C, 0x26}},    // Ctrl+L
    {13, {0x0D, 0x1C}},    // Enter (also Ctrl+M)
    {14, {0x0E, 0x31}},    // Ctrl+N
    {15, {0x0F, 0x18}},    // Ctrl+O
    {16, {0x10, 0x19}},    // Ctrl+P
    {17, {0x11, 0x10}},    // Ctrl+Q
    {18, {0x12, 0x13}},    // Ctrl+R
    {19, {0x13, 0x1F}},    // Ctrl+S
    {20, {0x14, 0x14}},    // Ctrl+T
    {21, {0x15, 0x16}},    // Ctrl+U
    {22, {0x16, 0x2F}},    // Ctrl+V
    {23, {0x17, 0x11}},    // Ctrl+W
    {24, {0x18, 0x2D}},    // Ctrl+X
    {25, {0x19, 0x15}},    // Ctrl+Y
    {26, {0x1A, 0x2C}},    // Ctrl+Z
    {27, {0x1B, 0x01}},    // Esc, when nothing follows it within the escape delay
    {28, {0x1C, 0x2B}},    // Ctrl+Backslash
    {29, {0x1D, 0x1B}},    // Ctrl+]
    {30, {0x1E, 0x07}},    // Ctrl+^ (Ctrl+6)
    {31, {0x1F, 0x0C}},    // Ctrl+_ (Ctrl+-)
    {127, {0x08, 0x0E}},   // Backspace: terminals send DEL for it; the PC gives 8
};

constexpr PrintableRow kPrintableRows[] = {
    {0x02, "1234567890-="},   // digit row
    {0x02, "!@#$%^&*()_+"},   // digit row with Shift
    {0x10, "qwertyuiop[]"},   // upper letter row
    {0x10, "QWERTYUIOP{}"},   // upper letter row with Shift
    {0x1E, "asdfghjkl;'`"},   // home row and the key left of 1
    {0x1E, "ASDFGHJKL:\"~"},  // the same with Shift
    {0x2B, "\\zxcvbnm,./"},   // lower row and backslash
    {0x2B, "|ZXCVBNM<>?"},    // the same with Shift
    {0x39, " "},              // space bar
};

// Alt with a digit row key gives its own scan codes 78h-83h; Alt with any
// other key gives the key's scan code and no character.
constexpr std::string_view kAltDigitRow = "1234567890-=";
constexpr std::string_view kAltShiftedDigitRow = "!@#$%^&*()_+";
constexpr std::uint8_t kAltDigitFirstScan = 0x78;

constexpr Key f(int n) { return {0, static_cast<std::uint8_t>(0x3A + n)}; }  // F1-F10
constexpr Key up{0, 0x48}, down{0, 0x50}, left{0, 0x4B}, right{0, 0x4D};
constexpr Key home{0, 0x47}, end{0, 0x4F}, page_up{0, 0x49}, page_down{0, 0x51};
constexpr Key insert{0, 0x52}, del{0, 0x53};
constexpr Key f11{0, 0x85}, f12{0, 0x86};
constexpr Key keypad_5{0, 0x4C};
constexpr Key back_tab{0, 0x0F};
constexpr Key enter{0x0D, 0x1C};

constexpr SequenceKey kSequences[] = {
    // Cursor keys, normal (CSI) and application (SS3) mode
    {"\x1b[A", up},
    {"\x1b[B", down},
    {"\x1b[C", right},
    {"\x1b[D", left},
    {"\x1bOA", up},
    {"\x1bOB", down},
    {"\x1bOC", right},
    {"\x1bOD", left},
    // Home and End in their many spellings
    {"\x1b[H", home},   // xterm normal mode
    {"\x1b[F", end},
    {"\x1bOH", home},   // xterm application mode
    {"\x1bOF", end},
    {"\x1b[1~", home},  // screen, tmux, Linux console (VT220 Find)
    {"\x1b[4~", end},   // screen, tmux, Linux console (VT220 Select)
    {"\x1b[7~", home},  // rxvt
    {"\x1b[8~", end},   // rxvt
    // Editing block
    {"\x1b[2~", insert},
    {"\x1b[3~", del},
    {"\x1b[5~", page_up},
    {"\x1b[6~", page_down},
    // Keypad centre key with Num Lock off
    {"\x1b[E", keypad_5},
    {"\x1b[G", keypad_5},  // Linux console
    {"\x1bOE", keypad_5},
    // Function keys: VT100 PF1-PF4, VT220 numbers, Linux console, and the
    // CSI forms that carry a modifier (ESC [ 1 ; 2 P is Shift+F1)
    {"\x1bOP", f(1)},
    {"\x1bOQ", f(2)},
    {"\x1bOR", f(3)},
    {"\x1bOS", f(4)},
    {"\x1b[P", f(1)},
    {"\x1b[Q", f(2)},
    {"\x1b[R", f(3)},
    {"\x1b[S", f(4)},
    {"\x1b[11~", f(1)},  // rxvt, old xterm
    {"\x1b[12~", f(2)},
    {"\x1b[13~", f(3)},
    {"\x1b[14~", f(4)},
    {"\x1b[15~", f(5)},
    {"\x1b[17~", f(6)},
    {"\x1b[18~", f(7)},
    {"\x1b[19~", f(8)},
    {"\x1b[20~", f(9)},
    {"\x1b[21~", f(10)},
    {"\x1b[23~", f11},
    {"\x1b[24~", f12},
    {"\x1b[[A", f(1)},  // Linux console
    {"\x1b[[B", f(2)},
    {"\x1b[[C", f(3)},
    {"\x1b[[D", f(4)},
    {"\x1b[[E", f(5)},
    // Shift+Tab: the PC gives no character and the Tab scan code
    {"\x1b[Z", back_tab},
    // Keypad in application mode
    {"\x1bOM", enter},
    {"\x1bOj", {'*', 0x37}},
    {"\x1bOk", {'+', 0x4E}},
    {"\x1bOl", {',', 0x33}},
    {"\x1bOm", {'-', 0x4A}},
    {"\x1bOn", {'.', 0x53}},
    {"\x1bOo", {'/', 0x35}},
    {"\x1bOp", {'0', 0x52}},
    {"\x1bOq", {'1', 0x4F}},
    {"\x1bOr", {'2', 0x50}},
    {"\x1bOs", {'3', 0x51}},
    {"\x1bOt", {'4', 0x4B}},
    {"\x1bOu", {'5', 0x4C}},
    {"\x1bOv", {'6', 0x4D}},
    {"\x1bOw", {'7', 0x47}},
    {"\x1bOx", {'8', 0x48}},
    {"\x1bOy", {'9', 0x49}},
    // rxvt's keypad cursor block and its Ctrl+cursor forms
    {"\x1bOa", {0, 0x8D}},  // Ctrl+Up
    {"\x1bOb", {0, 0x91}},  // Ctrl+Down
    {"\x1bOc", {0, 0x74}},  // Ctrl+Right
    {"\x1bOd", {0, 0x73}},  // Ctrl+Left
    {"\x1b[a", up},         // Shift+Up: the PC's grey cursor keys ignore Shift
    {"\x1b[b", down},
    {"\x1b[c", right},
    {"\x1b[d", left},
    // Function keys of the Linux console with Shift (F13-F20 in terminfo;
    // Shift+F1 and Shift+F2 send what F11 and F12 send)
    {"\x1b[25~", {0, 0x56}},  // Shift+F3
    {"\x1b[26~", {0, 0x57}},  // Shift+F4
    {"\x1b[28~", {0, 0x58}},  // Shift+F5
    {"\x1b[29~", {0, 0x59}},  // Shift+F6
    {"\x1b[31~", {0, 0x5A}},  // Shift+F7
    {"\x1b[32~", {0, 0x5B}},  // Shift+F8
    {"\x1b[33~", {0, 0x5C}},  // Shift+F9
    {"\x1b[34~", {0, 0x5D}},  // Shift+F10
};

// Shift leaves the grey cursor keys as they are; Ctrl and Alt give the codes
// of the enhanced keyboard. F11 and F12 exist only there.
constexpr ModifiedKey kModifiedKeys[] = {
    {0x3B, {0, 0x54}, {0, 0x5E}, {0, 0x68}},  // F1
    {0x3C, {0, 0x55}, {0, 0x5F}, {0, 0x69}},  // F2
    {0x3D, {0, 0x56}, {0, 0x60}, {0, 0x6A}},  // F3
    {0x3E, {0, 0x57}, {0, 0x61}, {0, 0x6B}},  // F4
    {0x3F, {0, 0x58}, {0, 0x62}, {0, 0x6C}},  // F5
    {0x40, {0, 0x59}, {0, 0x63}, {0, 0x6D}},  // F6
    {0x41, {0, 0x5A}, {0, 0x64}, {0, 0x6E}},  // F7
    {0x42, {0, 0x5B}, {0, 0x65}, {0, 0x6F}},  // F8
    {0x43, {0, 0x5C}, {0, 0x66}, {0, 0x70}},  // F9
    {0x44, {0, 0x5D}, {0, 0x67}, {0, 0x71}},  // F10
    {0x85, {0, 0x87}, {0, 0x89}, {0, 0x8B}},  // F11
    {0x86, {0, 0x88}, {0, 0x8A}, {0, 0x8C}},  // F12
    {0x47, home, {0, 0x77}, {0, 0x97}},       // Home
    {0x48, up, {0, 0x8D}, {0, 0x98}},         // Up
    {0x49, page_up, {0, 0x84}, {0, 0x99}},    // PgUp
    {0x4B, left, {0, 0x73}, {0, 0x9B}},       // Left
    {0x4D, right, {0, 0x74}, {0, 0x9D}},      // Right
    {0x4F, end, {0, 0x75}, {0, 0x9F}},        // End
    {0x50, down, {0, 0x91}, {0, 0xA0}},       // Down
    {0x51, page_down, {0, 0x76}, {0, 0xA1}},  // PgDn
    {0x52, insert, {0, 0x92}, {0, 0xA2}},     // Ins
    {0x53, del, {0, 0x93}, {0, 0xA3}},        // Del
    {0x4C, none, {0, 0x8F}, none},            // keypad 5
};

constexpr CapabilityKey kCapabilities[] = {
    {"kf1", f(1)},
    {"kf2", f(2)},
    {"kf3", f(3)},
    {"kf4", f(4)},
    {"kf5", f(5)},
    {"kf6", f(6)},
    {"kf7", f(7)},
    {"kf8", f(8)},
    {"kf9", f(9)},
    {"kf10", f(10)},
    {"kcuu1", up},
    {"kcud1", down},
    {"kcub1", left},
    {"kcuf1", right},
    {"khome", home},
    {"kend", end},
    {"kpp", page_up},
    {"knp", page_down},
    {"kich1", insert},
    {"kdch1", del},
    {"kbs", {0x08, 0x0E}},  // Backspace, whether it sends DEL or ^H
};

}  // namespace

std::span<const ControlByteKey> control_byte_keys() { return kControlBytes; }
std::span<const PrintableRow> printable_rows() { return kPrintableRows; }
std::span<const SequenceKey> builtin_sequences() { return kSequences; }
std::span<const ModifiedKey> modified_keys() { return kModifiedKeys; }
std::span<const CapabilityKey> capability_keys() { return kCapabilities; }

std::uint8_t scan_of_printable(char character) {
  for (const PrintableRow& row : kPrintableRows) {
    const auto at = row.characters.find(character);
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.first_scan + at);
  }
  return 0;
}

Key alt_of_printable(char character) {
  for (std::string_view row : {kAltDigitRow, kAltShiftedDigitRow}) {
    const auto at = row.find(character);
    if (at != std::string_view::npos) return {0, static_cast<std::uint8_t>(kAltDigitFirstScan + at)};
  }
  return {0, scan_of_printable(character)};
}

}  // namespace platform
