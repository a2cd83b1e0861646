// The calendar: which days exist, the one text form of a date, day arithmetic across months, years and leap
// days, and the local date in the machine's time zone.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

#include "calendar/calendar.h"

// Beside the type, where the test's failure messages find it; internal to this file.
static std::ostream& operator<<(std::ostream& out, const TDate& date) { return out << DateText(date); }

namespace {

TEST(Dates, OnlyDaysOfTheCalendarAreValid) {
  const std::pair<TDate, bool> cases[] = {
      {{2026, 12, 17}, true}, {{2028, 2, 29}, true},  {{2000, 2, 29}, true},  {{2027, 2, 29}, false},
      {{1900, 2, 29}, false}, {{2026, 4, 31}, false}, {{2026, 12, 31}, true}, {{2026, 13, 1}, false},
      {{2026, 0, 1}, false},  {{2026, 1, 0}, false},  {{1, 1, 1}, true},      {{0, 12, 31}, false},
      {{9999, 12, 31}, true}, {{10000, 1, 1}, false}, {{-2026, 1, 1}, false},
  };
  for (const auto& [date, valid] : cases) EXPECT_EQ(IsValidDate(date), valid) << date;
}

TEST(Dates, TextIsReadOnlyInItsOneForm) {
  EXPECT_EQ(DateText({2026, 12, 17}), "2026-12-17");
  EXPECT_EQ(DateText({1, 2, 3}), "0001-02-03");
  EXPECT_EQ(ReadDate("2026-12-17"), (TDate{2026, 12, 17}));
  EXPECT_EQ(ReadDate("0001-01-01"), (TDate{1, 1, 1}));
  for (const char* text :
       {"", "2026-12-1", "2026-1-17", "26-12-17", " 2026-12-17", "2026-12-17 ", "2026/12/17", "2026-12-17x",
        "+026-12-17", "2026-02-30", "0000-01-01", "2026-00-10"}) {
    EXPECT_EQ(ReadDate(text), std::nullopt) << text;
  }
}

TEST(Dates, DayArithmeticFollowsTheCalendar) {
  EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(DayNumber({2000, 3, 1}), 11017);
  EXPECT_EQ(DayNumber({2026, 12, 17}), 20804);
  EXPECT_EQ(DayNumber({1, 1, 1}), -719162);
  EXPECT_EQ(DayNumber({9999, 12, 31}), 2932896);
  const std::pair<std::pair<TDate, int64_t>, TDate> steps[] = {
      {{{2026, 12, 31}, 1}, {2027, 1, 1}},     {{{2027, 1, 1}, -1}, {2026, 12, 31}},
      {{{2028, 2, 28}, 1}, {2028, 2, 29}},     {{{2028, 2, 29}, 1}, {2028, 3, 1}},
      {{{2027, 2, 28}, 1}, {2027, 3, 1}},      {{{2026, 1, 31}, 1}, {2026, 2, 1}},
      {{{2026, 12, 17}, 365}, {2027, 12, 17}}, {{{2028, 3, 1}, -366}, {2027, 3, 1}},
  };
  for (const auto& [from, to] : steps) EXPECT_EQ(AddDays(from.first, from.second), to) << from.first;
  // Every day of four centuries (three of them not leap years at their turn) reads back as itself, one
  // after the other.
  TDate expected{1899, 1, 1};
  for (int64_t day = DayNumber(expected); day < DayNumber({2301, 1, 1}); ++day) {
    const TDate date = DateOfDay(day);
    ASSERT_TRUE(IsValidDate(date)) << date;
    ASSERT_EQ(DayNumber(date), day) << date;
    if (day > DayNumber({1899, 1, 1})) {
      ASSERT_LT(expected, date);
      ASSERT_EQ(AddDays(expected, 1), date);
    }
    expected = date;
  }
  // Far-off days give no date, rather than overflow.
  EXPECT_FALSE(IsValidDate(DateOfDay(INT64_MAX)));
  EXPECT_FALSE(IsValidDate(AddDays({9999, 12, 31}, 1)));
  EXPECT_FALSE(IsValidDate(AddDays({1, 1, 1}, INT64_MIN)));
}

TEST(Dates, TheDateIsTheLocalCalendars) {
  const char* const saved = getenv("TZ");
  const std::string before = saved != nullptr ? saved : "";
  const std::time_t evening = 1797537600;  // 2026-12-17 20:00 UTC
  setenv("TZ", "UTC0", 1);
  tzset();
  EXPECT_EQ(LocalDate(evening), (TDate{2026, 12, 17}));
  EXPECT_EQ(LocalDate(0), (TDate{1970, 1, 1}));
  setenv("TZ", "EAST-10", 1);  // ten hours ahead: already the next day
  tzset();
  EXPECT_EQ(LocalDate(evening), (TDate{2026, 12, 18}));
  setenv("TZ", "WEST5", 1);
  tzset();
  EXPECT_EQ(LocalDate(evening), (TDate{2026, 12, 17}));
  EXPECT_EQ(LocalDate(0), (TDate{1969, 12, 31}));
  if (saved != nullptr) {
    setenv("TZ", before.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
