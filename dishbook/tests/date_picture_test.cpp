// Date pictures: a given date through every kind of field, the dates that
// are refused, the weekday of given dates, and today's date from a clock in
// 2026.
#include "dishbook/date_picture.h"

#include "platform/core/services.h"
#include "platform/testing/fake_clock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>
#include <vector>

#include "platform/core/clock.h"

namespace dishbook {
namespace {

struct PictureCase {
  const char* date;
  const char* picture;
  const char* result;
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << '"' << c.date << "\" \"" << c.picture << '"'; }

class GivenDate : public ::testing::TestWithParam<PictureCase> {};

TEST_P(GivenDate, ExpandsThePicture) {
  std::string date = GetParam().date;
  EXPECT_STREQ(FMT_DATE(date.data(), GetParam().picture), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, GivenDate,
    ::testing::Values(
        // 11 January 1990 was a Thursday.
        PictureCase{"900111", "MMM-DD-YY", "Jan-11-90"}, PictureCase{"900111", "DD/MM/YY", "11/01/90"},
        PictureCase{"900111", "MMMMMMMMM DDTT, YYYY", "January 11th, 1990"},
        PictureCase{"900111", "WWW", "Thu"}, PictureCase{"900111", "WWWWWWWWW", "Thursday"},
        PictureCase{"900111", "WW", "04"}, PictureCase{"900111", "DDD", "11D"},
        PictureCase{"900111", "HH:NN", "HH:NN"},          // a given date has no time
        PictureCase{"900111", "D M Y W T", "D M Y W T"},  // single letters are text
        PictureCase{"900111", "YYY MMMMMMMM WWWWWWWW", "90 Jan Thu"},
        PictureCase{"900111", "dd mm yy", "dd mm yy"},
        PictureCase{"900111", "MMMM", "Jan"}, PictureCase{"900111", "DDDD", "1111"},
        // The ordinal suffix.
        PictureCase{"900101", "DDTT", "01st"}, PictureCase{"900102", "DDTT", "02nd"},
        PictureCase{"900103", "DDTT", "03rd"}, PictureCase{"900104", "DDTT", "04th"},
        PictureCase{"900111", "DDTT", "11th"}, PictureCase{"900112", "DDTT", "12th"},
        PictureCase{"900113", "DDTT", "13th"}, PictureCase{"900121", "DDTT", "21st"},
        PictureCase{"900122", "DDTT", "22nd"}, PictureCase{"900123", "DDTT", "23rd"},
        PictureCase{"900131", "DDTT", "31st"},
        // Dates that are not formatted.
        PictureCase{"901301", "MMM-DD-YY", "901301"}, PictureCase{"900100", "MMM-DD-YY", "900100"},
        PictureCase{"900132", "MMM-DD-YY", "900132"}, PictureCase{"900011", "MMM-DD-YY", "900011"},
        PictureCase{"9A0111", "MMM-DD-YY", "9"}, PictureCase{"9001", "MMM-DD-YY", "9001"},
        // The day is not checked against the month.
        PictureCase{"900231", "MMM DD", "Feb 31"},
        // A blank is a 0: 11 January 1909, before the weekdays begin.
        PictureCase{" 90111", "DD MMM YYYY WWW WW", "11 Jan 1909 ??? 07"}),
    [](const ::testing::TestParamInfo<PictureCase>& info) {
      // "900111 MMM-DD-YY" becomes 900111_MMM_DD_YY, with the case's number for uniqueness.
      std::string name = std::to_string(info.index) + "_" + info.param.date + "_" + info.param.picture;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(GivenDate, ABlankBecomesAZeroInTheCallersString) {
  char date[] = " 9 111";
  EXPECT_STREQ(FMT_DATE(date, "YYMMDD"), "090111");
  EXPECT_STREQ(date, "090111");
}

TEST(GivenDate, WeekdaysOfTheYears1970To1999) {
  struct Case {
    int year, month, day, weekday;
  } cases[] = {
      {69, 12, 31, 7},  // before 1970: none
      {70, 1, 1, 4},    // Thursday
      {72, 2, 29, 2},   // Tuesday, a leap day
      {72, 3, 1, 3},    // Wednesday, after it
      {73, 3, 1, 4},    // Thursday
      {90, 1, 11, 4},   // Thursday
      {96, 12, 25, 3},  // Wednesday
      {99, 12, 31, 5},  // Friday
  };
  for (const Case& c : cases) {
    EXPECT_EQ(weekday_of_given_date(c.year, c.month, c.day), c.weekday) << c.year << "-" << c.month << "-" << c.day;
  }
}

// Against the calendar: the first day of every month of a common year and
// of a leap year, the leap day and the last day of the century.
TEST(GivenDate, WeekdaysAgreeWithTheCalendar) {
  std::vector<std::chrono::year_month_day> days;
  for (const int year : {1990, 1992}) {
    for (unsigned month = 1; month <= 12; ++month) {
      days.push_back(std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{1});
    }
  }
  days.push_back(std::chrono::year{1992} / std::chrono::February / std::chrono::day{29});
  days.push_back(std::chrono::year{1999} / std::chrono::December / std::chrono::day{31});
  for (const std::chrono::year_month_day& day : days) {
    const auto weekday = std::chrono::weekday{std::chrono::sys_days{day}}.c_encoding();  // 0 Sunday
    EXPECT_EQ(weekday_of_given_date(int(day.year()) % 100, int(unsigned(day.month())), int(unsigned(day.day()))),
              int(weekday))
        << int(day.year()) << "-" << unsigned(day.month()) << "-" << unsigned(day.day());
  }
}

TEST(GivenDate, ALongPictureIsCutAt80Characters) {
  char date[] = "900111";
  std::string long_picture;
  for (int i = 0; i < 12; ++i) long_picture += "MMMMMMMMM ";  // 12 x "January " = 96 characters
  const std::string result = FMT_DATE(date, long_picture.c_str());
  EXPECT_EQ(result.size(), 80u);
  EXPECT_TRUE(result.starts_with("January January ")) << result;
}

class Today : public ::testing::Test {
 protected:
  void SetUp() override { platform::services().clock = &clock; }
  void TearDown() override { platform::services().clock = nullptr; }
  // Saturday, 7 March 2026, 14:05.
  platform::FakeClock clock{platform::LocalTime{2026, 3, 7, 6, 14, 5, 30, 0}};
};

TEST_F(Today, ComesFromTheClockWithTheRealYearAndWeekday) {
  const std::pair<const char*, const char*> cases[] = {
      {"MMM-DD-YY", "Mar-07-26"},
      {"MMMMMMMMM DDTT, YYYY", "March 07th, 2026"},
      {"WWWWWWWWW WWW WW", "Saturday Sat 06"},
      {"HH:NN", "14:05"},
      {"YYY/MM/DD", "26/03/07"},
  };
  for (const auto& [picture, result] : cases) {
    EXPECT_STREQ(FMT_DATE(nullptr, picture), result) << picture;
    char empty[] = "";
    EXPECT_STREQ(FMT_DATE(empty, picture), result) << picture << " with an empty date";
  }
}

TEST_F(Today, InTheLastCenturyTheYearStillHasItsCentury) {
  clock.set(platform::LocalTime{1999, 12, 31, 5, 23, 59, 0, 0});
  EXPECT_STREQ(FMT_DATE(nullptr, "MMM-DD-YY YYYY WWW HHNN"), "Dec-31-99 1999 Fri 2359");
  clock.set(platform::LocalTime{2000, 1, 1, 6, 0, 0, 0, 0});
  EXPECT_STREQ(FMT_DATE(nullptr, "MMM-DD-YY YYYY WWW HHNN"), "Jan-01-00 2000 Sat 0000");
}

}  // namespace
}  // namespace dishbook
