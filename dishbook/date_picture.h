// Date pictures: a date written through a picture such as "MMM-DD-YY"
// (Jan-11-90). The date is today's, from the clock, or one given as six
// characters YYMMDD.
//
// Picture fields are runs of one letter, at least two long: DD day, TT its
// ordinal suffix (st, nd, rd, th), MM month, MMM to MMMMMMMM its
// abbreviation, nine or more M its full name, YY or YYY the two-digit year,
// four or more Y the year with its century, WW the weekday number (00
// Sunday to 06 Saturday, 07 none), WWW to WWWWWWWW its abbreviation, nine or
// more W its full name, and for today only HH hour and NN minute. DD, TT,
// HH, NN, MM and WW use two letters of a longer run and read the rest again;
// every other character, a single letter among them, is copied.
#pragma once

#include <string>
#include <string_view>

namespace dishbook {

// The values a picture is expanded from.
struct DateValues {
  int year = 0;       // of the century, 0-99
  int century = 19;   // printed before the two-digit year by four or more Y
  int month = 1;      // 1-12; others name "???"
  int day = 1;        // 1-31
  int weekday = 7;    // 0 Sunday - 6 Saturday, 7 none
  int hour = 0;       // 0-23, today only
  int minute = 0;     // 0-59, today only
  bool has_time = false;  // H and N are picture letters only with a time
};

// The weekday of a given date of the years 1900-1999 (year of the century,
// month 1-12, day 1-31; the day is not checked against the month): 0
// Sunday to 6 Saturday, or 7 for a date before 1970.
int weekday_of_given_date(int year, int month, int day);

// `picture` expanded with `date`, cut to 80 characters.
std::string expand_date_picture(const DateValues& date, std::string_view picture);

}  // namespace dishbook

// Writes a date through `picture` into one static buffer of 80 characters
// and a terminator, which the next call overwrites, and returns it. With
// `date` null or empty, today's date and time come from the clock: the
// two-digit year is the year of the century (26 for 2026) and four or more
// Y give the real year (2026). Otherwise the first six characters of `date`
// are YYMMDD of the years 1900-1999: a blank counts as 0 and is replaced by
// '0' in the caller's string; any other character that is not a digit ends
// the call with the digits before it as the result, and a date whose month
// is not 1-12 or whose day is not 1-31 gives its six digits unformatted.
char* FMT_DATE(char* date, const char* picture);
