// Code page 437 text folded for searching: a capital letter as its small
// one and an accented letter as its plain one ("É", "é" and "E" as "e"),
// so that a word typed either way finds the other. A letter with no plain
// form in the code page (æ, ß, the Greek letters) keeps its own, as its
// small letter where the code page has one (Æ as æ). Every other byte is
// itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

std::uint8_t cp437_folded(std::uint8_t code);
std::string cp437_folded(std::string_view text);
// The folding of every byte, for loops that fold many.
const std::array<std::uint8_t, 256>& cp437_folding_table();

}  // namespace platform
