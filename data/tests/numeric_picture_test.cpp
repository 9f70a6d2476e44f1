/*
 * Checks how FMT_PIC lays a 16-bit whole number into a picture of digit places, punctuation and
 * signs. A table of cases supplies value, picture and expected text, and one parameterised test
 * runs them all after turning blanks into underscores so that padding shows. Helpers give each
 * case a readable test name and failure text. A separate test pins down that the result lives in
 * one shared buffer, so a caller must use or copy it before the next call.
 */
#include "data/table/numeric_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct PictureCase {
    int value;
    const char* picture;
    const char* expected;  // blanks written as '_'
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.value << " in \"" << c.picture << '"';
}

std::string blanks_as_underscores(std::string s) {
    for (char& c : s)
        if (c == ' ') c = '_';
    return s;
}

// "Minus5InZCommaZZ9" for -5 in "Z,ZZ9".
std::string case_name(const ::testing::TestParamInfo<PictureCase>& info) {
    const PictureCase& c = info.param;
    // The value is an int, so negating -32768 gives 32768 without overflow. The signs and points
    // are spelled out because GoogleTest wants names made of letters, digits and underscores.
    std::string name = (c.value < 0 ? "Minus" : "") + std::to_string(c.value < 0 ? -c.value : c.value) + "In";
    for (const char* p = c.picture; *p != '\0'; ++p) {
        switch (*p) {
            case ',': name += "Comma"; break;
            case '.': name += "Point"; break;
            case '-': name += "Minus"; break;
            case '+': name += "Plus"; break;
            case '$': name += "Dollar"; break;
            default: name += *p;
        }
    }
    return name;
}

class NumericPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(NumericPicture, LaysTheValueIntoThePicture) {
    const PictureCase& c = GetParam();
    const char* got = FMT_PIC(static_cast<std::int16_t>(c.value), c.picture);
    EXPECT_EQ(blanks_as_underscores(got), c.expected) << c.value << " in " << c.picture;
    // The result is as long as the picture even when the value does not fit: 12345 in "Z,ZZ9"
    // gives "?,345".
    EXPECT_EQ(std::strlen(got), std::strlen(c.picture));
}

// A point only places digits: 150 in "ZZ9.99" is 1.50. A minus without a sign place of its own
// takes a digit place, so -1234 overflows "Z,ZZ9" though 1234 fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumericPicture,
    ::testing::Values(
        PictureCase{5, "Z,ZZ9", "____5"}, PictureCase{0, "Z,ZZ9", "____0"},
        PictureCase{1234, "Z,ZZ9", "1,234"}, PictureCase{12345, "Z,ZZ9", "?,345"},
        PictureCase{-5, "Z,ZZ9", "___-5"}, PictureCase{-1234, "Z,ZZ9", "?,234"},
        PictureCase{45, "ZZ9", "_45"}, PictureCase{-5, "ZZ9", "_-5"},
        PictureCase{1234, "ZZ9", "?34"}, PictureCase{-999, "ZZ9", "?99"},
        PictureCase{5, "9,999", "0,005"}, PictureCase{150, "ZZ9.99", "__1.50"},
        PictureCase{150, "ZZ9.ZZ", "__1.5_"}, PictureCase{5, "ZZ.99", "__.05"},
        PictureCase{0, "ZZZ", "__0"}, PictureCase{0, "ZZ.ZZ", "__.__"},
        PictureCase{-7, "ZZ.ZZ", "_-.07"}, PictureCase{-5, "-ZZ9", "__-5"},
        PictureCase{5, "+ZZ9", "__+5"}, PictureCase{-5, "ZZ9-", "__5-"},
        PictureCase{5, "ZZ9-", "__5_"}, PictureCase{-150, "ZZ9.ZZ-", "__1.5-_"},
        PictureCase{-5, "-ZZ.99", "__-.05"}, PictureCase{1234, "99-99", "12-34"},
        PictureCase{7, "$ZZ9", "$__7"}, PictureCase{7, "zz9", "__7"},
        PictureCase{-32768, "ZZZZZ9", "-32768"}, PictureCase{32767, "Z,ZZ9", "?,767"},
        // With signs at both ends the right-hand one is taken first; the other stays.
        PictureCase{-5, "-ZZ9-", "-__5-"}),
    case_name);

TEST(NumericPictureBuffer, EachCallOverwritesTheSameBuffer) {
    const char* first = FMT_PIC(1, "9");
    const char* second = FMT_PIC(2, "9");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, "2");
}

}  // namespace
