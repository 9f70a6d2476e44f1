/*
 * Lays a whole number into a picture by overwriting a copy of the picture in place. format_picture
 * splits the decimal digits at the point and runs a SectionPass over the fraction, then one over
 * the integer part, each taking digits in the order it visits positions. Both passes write the
 * same text and share one flag, so a floating sign is placed at most once. FMT_PIC copies the
 * result into its fixed buffer.
 */
#include "data/table/numeric_picture.h"

#include <cstring>
#include <vector>

namespace data {
namespace {

bool is_digit_position(char c) { return c == '9' || c == 'Z' || c == 'z'; }
bool is_blank_digit_position(char c) { return c == 'Z' || c == 'z'; }

// One pass over a section of the result, in its own order of processing
// (left to right for the fraction, right to left for the integer part).
class SectionPass {
public:
    SectionPass(std::string& out, std::vector<std::size_t> order, std::string digits,
                bool negative, bool& sign_placed)
        : out_(out), order_(std::move(order)), digits_(std::move(digits)),
          negative_(negative), sign_placed_(sign_placed) {}

    // Fills every position; returns true when digits were left over.
    bool run() {
        for (std::size_t step = 0; step < order_.size(); ++step) fill(step);
        return next_digit_ < digits_.size();
    }

private:
    bool digits_left() const { return next_digit_ < digits_.size(); }

    void fill(std::size_t step) {
        std::size_t pos = order_[step];
        char pic = out_[pos];
        if (is_digit_position(pic)) {
            if (digits_left())
                out_[pos] = digits_[next_digit_++];
            else
                out_[pos] = pic == '9' ? '0' : ' ';
        } else if (pic == ',') {
            // The next position still holds its picture character, as filling follows the same
            // order. With 12 in "Z,ZZ9" the comma sees the leading Z and turns blank.
            if (!digits_left() && step + 1 < order_.size() &&
                is_blank_digit_position(out_[order_[step + 1]]))
                out_[pos] = ' ';
        } else if ((pic == '+' || pic == '-') && !sign_placed_ &&
                   (step == 0 || step + 1 == order_.size())) {
            place_sign(step, pic);
        }
    }

    // The sign floats back over the blanks already written until it touches
    // the first printed character; its own position turns blank.
    void place_sign(std::size_t step, char pic) {
        sign_placed_ = true;
        std::size_t target = order_[0];
        // For -5 in "-ZZ9" the text is "-  5" here; the walk stops at the 5 and the sign goes just
        // before it, giving "  -5".
        for (std::size_t back = step; back-- > 0;) {
            if (out_[order_[back]] != ' ') {
                target = order_[back + 1];
                break;
            }
        }
        char sign = negative_ ? '-' : (pic == '+' ? '+' : ' ');
        // Blanked first: with no blanks to cross, target is this same position and the sign must
        // survive.
        out_[order_[step]] = ' ';
        out_[target] = sign;
    }

    std::string& out_;
    std::vector<std::size_t> order_;
    std::string digits_;
    bool negative_;
    bool& sign_placed_;
    std::size_t next_digit_ = 0;
};

}  // namespace

std::string format_picture(std::int32_t value, std::string_view picture) {
    std::string out(picture.substr(0, kMaxPicture));
    std::size_t dot = out.find('.');
    std::size_t int_end = dot == std::string::npos ? out.size() : dot;

    std::size_t fraction_width = 0;
    if (dot != std::string::npos)
        while (dot + 1 + fraction_width < out.size() &&
               is_digit_position(out[dot + 1 + fraction_width]))
            ++fraction_width;

    bool negative = value < 0;
    // Widened before negating, as the lowest 32-bit value has no positive counterpart in 32 bits.
    std::int64_t magnitude = negative ? -static_cast<std::int64_t>(value) : value;
    std::string decimal = std::to_string(magnitude);
    // 5 in "Z9.99" becomes "05", all of it fraction, and prints as " 0.05".
    if (decimal.size() < fraction_width)
        decimal.insert(0, fraction_width - decimal.size(), '0');
    std::string integer_digits = decimal.substr(0, decimal.size() - fraction_width);
    // Trailing zeros are then dropped so that a Z can turn blank, while a 9 writes its 0 back:
    // 1250 in "Z9.9Z" gives "12.5 ".
    std::string fraction_digits = decimal.substr(decimal.size() - fraction_width);
    while (!fraction_digits.empty() && fraction_digits.back() == '0') fraction_digits.pop_back();

    bool sign_placed = false;
    bool overflow = false;
    if (dot != std::string::npos) {
        out[dot] = ' ';  // kept out of the passes, put back below
        std::vector<std::size_t> order;
        for (std::size_t i = dot + 1; i < out.size(); ++i) order.push_back(i);
        // No digits can be left over here, as there are at most fraction_width of them.
        SectionPass(out, order, fraction_digits, negative, sign_placed).run();
    }
    {
        std::vector<std::size_t> order;
        for (std::size_t i = int_end; i-- > 0;) order.push_back(i);
        std::string least_first(integer_digits.rbegin(), integer_digits.rend());
        overflow = SectionPass(out, order, least_first, negative, sign_placed).run();
    }
    // Put back before the sign search, so that -5 in "ZZ.99" gives " -.05".
    if (dot != std::string::npos) out[dot] = '.';

    if (negative && !sign_placed) {
        std::size_t first = out.find_first_not_of(' ');
        if (first == 0)
            overflow = true;
        else if (first != std::string::npos)
            out[first - 1] = '-';
    }
    // Replaces whatever stands there: 1234 in "ZZ9" gives "?34".
    if (overflow && !out.empty()) out[0] = '?';
    return out;
}

}  // namespace data

char* FMT_PIC(std::int16_t value, const char* picture) {
    static char result[data::kMaxPicture + 1];
    std::string text = data::format_picture(value, picture ? picture : "");
    // The cut to kMaxPicture keeps text and its terminator within result.
    std::memcpy(result, text.c_str(), text.size() + 1);
    return result;
}
