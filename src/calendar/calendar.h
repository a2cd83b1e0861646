// The calendar: days of the Gregorian calendar, the local date, day numbers, adding days, and a date's seed.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// The day number (see DayNumber) of 1 January of year 1, the first day of the calendar.
inline constexpr int64_t kFirstDayNumber = -719162;

// A day of the Gregorian calendar (also before its adoption), years 1 to 9999. Ordered as the calendar.
struct TDate {
  int32_t year = 1970;
  int32_t month = 1;
  int32_t day = 1;
  friend auto operator<=>(const TDate&, const TDate&) = default;
};

// True for a day that exists: month 1 to 12, day within the month (29 February in leap years only), year 1 to
// 9999.
bool IsValidDate(const TDate& date);
// The local calendar date at that time (the time zone of the machine); none when the time has no date in
// years 1 to 9999.
std::optional<TDate> LocalDate(std::time_t time);
// A valid date as "2026-12-17".
std::string DateText(const TDate& date);
// The date written as "2026-12-17" exactly (four, two and two digits); none for any other text or a day
// that does not exist.
std::optional<TDate> ReadDate(std::string_view text);
// Days from 1 January 1970 to a valid date (negative before it).
int64_t DayNumber(const TDate& date);
// The date of a day number; outside years 1 to 9999 a date that is not valid.
TDate DateOfDay(int64_t dayNumber);
// The date so many days later (earlier when negative).
TDate AddDays(const TDate& date, int64_t days);

// The seed of the date's deal, 1 to 2147483646: a function of the date alone, the same on every machine, and
// unrelated for neighbouring dates. Changing it deals every player a different game on every day.
int32_t DailySeed(const TDate& date);
