/*
 * Turns a date and a picture of letter runs into text held in one static buffer. FMT_DATE takes
 * the date from the clock or from six checked digits, fills a DateValues and passes it to
 * expand_date_picture, which copies plain characters and leaves each run of two or more picture
 * letters to expand_field. Its results, unformatted ones included, go through give, so a returned
 * pointer shows the latest call's text only.
 */
#include "dishbook/date_picture.h"

#include <array>
#include <cstring>

#include "platform/core/clock.h"

namespace dishbook {
namespace {

constexpr std::size_t kResultLimit = 80;

constexpr std::array<const char*, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kMonthNames = {"January", "February", "March",     "April",
                                                     "May",     "June",     "July",      "August",
                                                     "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kWeekdayAbbreviations = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 7> kWeekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
constexpr const char* kUnknownName = "???";
constexpr const char* kUnknownMonthName = "???????";

// Days before each month in a common year.
constexpr std::array<int, 12> kDaysBeforeMonth = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// A run this long or longer names the whole month or weekday.
constexpr std::size_t kFullNameRun = 9;

const char* month_name(int month, bool full) {
  if (month < 1 || month > 12) return full ? kUnknownMonthName : kUnknownName;
  return (full ? kMonthNames : kMonthAbbreviations)[static_cast<std::size_t>(month - 1)];
}

const char* weekday_name(int weekday, bool full) {
  // Weekday 7, meaning none, ends here and gives the same three marks for the short and the full
  // form.
  if (weekday < 0 || weekday > 6) return kUnknownName;
  return (full ? kWeekdayNames : kWeekdayAbbreviations)[static_cast<std::size_t>(weekday)];
}

const char* ordinal_suffix(int day) {
  switch (day) {
    case 1:
    case 21:
    case 31:
      return "st";
    case 2:
    case 22:
      return "nd";
    case 3:
    case 23:
      return "rd";
    default:
      return "th";
  }
}

void append_two_digits(std::string& out, int value) {
  // Only the last two digits are written, with a leading zero: 5 gives 05 and 126 gives 26.
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

bool is_picture_letter(char c, const DateValues& date) {
  // Without a time, H and N are ordinary characters, so HH in the picture of a given date comes
  // out as HH.
  return c == 'D' || c == 'T' || c == 'M' || c == 'Y' || c == 'W' || (date.has_time && (c == 'H' || c == 'N'));
}

// Appends the field that a run of `run` (at least 2) letters `letter`
// starts and returns the number of letters it uses.
std::size_t expand_field(char letter, std::size_t run, const DateValues& date, std::string& out) {
  switch (letter) {
    case 'D':
      append_two_digits(out, date.day);
      // Using two letters leaves the rest of the run to the caller's loop: on the 11th, DDDD gives
      // 1111 and DDD gives 11D.
      return 2;
    case 'T':
      out += ordinal_suffix(date.day);
      return 2;
    case 'H':
      append_two_digits(out, date.hour);
      return 2;
    case 'N':
      append_two_digits(out, date.minute);
      return 2;
    case 'M':
      if (run == 2) {
        append_two_digits(out, date.month);
        return 2;
      }
      out += month_name(date.month, run >= kFullNameRun);
      return run;
    case 'Y':
      // The whole run is used up whatever its length, so YYY gives 90 and YYYYY gives 1990.
      if (run >= 4) append_two_digits(out, date.century);
      append_two_digits(out, date.year);
      return run;
    default:  // 'W'
      if (run == 2) {
        append_two_digits(out, date.weekday);
        return 2;
      }
      out += weekday_name(date.weekday, run >= kFullNameRun);
      return run;
  }
}

DateValues today() {
  const platform::LocalTime now = platform::clock().now();
  // The year is split for the two-digit fields: 2026 becomes year 26 and century 20.
  return DateValues{now.year % 100, now.year / 100, now.month, now.day, now.weekday, now.hour, now.minute, true};
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char result[kResultLimit + 1];

char* give(std::string_view text) {
  const std::size_t length = std::min(text.size(), kResultLimit);
  std::memcpy(result, text.data(), length);
  result[length] = '\0';
  return result;
}

}  // namespace

// The month must be 1-12, since it indexes the day table unchecked; FMT_DATE tests it before
// calling.
int weekday_of_given_date(int year, int month, int day) {
  if (year > 99) year -= 1900;
  const int y = year - 70;
  if (y < 0) return 7;
  const bool leap_day_passed = y % 4 == 2 && month > 2;
  // Counts days so that the remainder by 7 is the weekday. (y + 1) / 4 adds the leap days of
  // finished years since 1970, and the 3 makes 1 January 1970 a Thursday. For 11 January 1990, y
  // is 20: 7300 + 0 + 11 + 5 + 0 + 3 = 7319, remainder 4, Thursday.
  const int days = 365 * y + kDaysBeforeMonth[static_cast<std::size_t>(month - 1)] + day + (y + 1) / 4 +
                   (leap_day_passed ? 1 : 0) + 3;
  return days % 7;
}

std::string expand_date_picture(const DateValues& date, std::string_view picture) {
  std::string out;
  std::size_t i = 0;
  while (i < picture.size() && out.size() < kResultLimit) {
    const char c = picture[i];
    if (!is_picture_letter(c, date) || i + 1 >= picture.size() || picture[i + 1] != c) {
      out += c;
      ++i;
      continue;
    }
    std::size_t run = 2;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    // At least two letters are used each time, so the loop always moves on.
    i += expand_field(c, run, date, out);
  }
  // The loop tests the length only between fields, so the last one may overrun: September begun at
  // 79 characters makes 88.
  if (out.size() > kResultLimit) out.resize(kResultLimit);
  return out;
}

}  // namespace dishbook

char* FMT_DATE(char* date, const char* picture) {
  const std::string_view shape = picture != nullptr ? picture : "";
  if (date == nullptr || date[0] == '\0') return dishbook::give(dishbook::expand_date_picture(dishbook::today(), shape));
  for (int k = 0; k < 6; ++k) {
    if (date[k] == ' ') date[k] = '0';
    // The terminator is not a digit either, so a short string ends here before anything behind it
    // is read: "90" gives back 90.
    if (!dishbook::is_digit(date[k])) return dishbook::give(std::string_view(date, static_cast<std::size_t>(k)));
  }
  const auto two_digits = [&](int at) { return (date[at] - '0') * 10 + (date[at + 1] - '0'); };
  // Century 19 and has_time false stay at their defaults for a given date.
  dishbook::DateValues given;
  given.year = two_digits(0);
  given.month = two_digits(2);
  given.day = two_digits(4);
  if (given.month < 1 || given.month > 12 || given.day < 1 || given.day > 31) {
    return dishbook::give(std::string_view(date, 6));
  }
  given.weekday = dishbook::weekday_of_given_date(given.year, given.month, given.day);
  return dishbook::give(dishbook::expand_date_picture(given, shape));
}
