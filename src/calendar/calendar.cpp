// The calendar: the Gregorian calendar's days, day numbers and their arithmetic, and a date's seed.
#include "calendar/calendar.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kFirstYear = 1;
constexpr int32_t kLastYear = 9999;

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DaysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1 March of year 0 to 1 January 1970, and in each 400-year cycle of the calendar. Counting years
// from March puts the leap day last, so a day's place in its year is a plain function of the month.
constexpr int64_t kMarchZeroTo1970 = 719468;
constexpr int64_t kDaysIn400Years = 146097;

// The first day of year 1 and the last of year 9999: day numbers beyond are clamped a little past them, so
// that no arithmetic on a far-off day number overflows.
constexpr int64_t kFirstDay = kFirstDayNumber;
constexpr int64_t kLastDay = 2932896;

// A constant of this game's own ("Tessaly" in ASCII) mixed into every date, so that its deals are not those
// of any other program that mixes day numbers the same way.
constexpr uint64_t kDailySalt = 0x0054657373616C79;

// The 64-bit finaliser of the SplitMix generator: every input bit flips about half the output bits, so
// neighbouring day numbers give unrelated values.
uint64_t Mix(uint64_t x) {
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EB;
  return x ^ (x >> 31);
}

constexpr int32_t kLargestState = 2147483646;

}  // namespace

bool IsValidDate(const TDate& date) {
  return date.year >= kFirstYear && date.year <= kLastYear && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

std::optional<TDate> LocalDate(std::time_t time) {
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return std::nullopt;
  const int64_t year = int64_t{local.tm_year} + 1900;
  if (year < kFirstYear || year > kLastYear) return std::nullopt;
  const TDate date{static_cast<int32_t>(year), local.tm_mon + 1, local.tm_mday};
  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

std::string DateText(const TDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(date.year),
                static_cast<int>(date.month), static_cast<int>(date.day));
  return text;
}

std::optional<TDate> ReadDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto digits = [text](size_t first, size_t count) -> int32_t {
    int32_t value = 0;
    for (size_t i = first; i < first + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const TDate date{digits(0, 4), digits(5, 2), digits(8, 2)};
  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

int64_t DayNumber(const TDate& date) {
  // Years from March: January and February belong to the year before.
  const int64_t year = int64_t{date.year} - (date.month <= 2 ? 1 : 0);
  const int64_t cycle = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfCycle = year - cycle * 400;
  const int64_t monthFromMarch = (int64_t{date.month} + 9) % 12;
  // Months from March have 31, 30, 31, 30, 31 days over and over: 153 days every five.
  const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
  const int64_t dayOfCycle = yearOfCycle * 365 + yearOfCycle / 4 - yearOfCycle / 100 + dayOfYear;
  return cycle * kDaysIn400Years + dayOfCycle - kMarchZeroTo1970;
}

TDate DateOfDay(int64_t dayNumber) {
  const int64_t day = std::clamp(dayNumber, kFirstDay - 1, kLastDay + 1) + kMarchZeroTo1970;
  const int64_t cycle = (day >= 0 ? day : day - (kDaysIn400Years - 1)) / kDaysIn400Years;
  const int64_t dayOfCycle = day - cycle * kDaysIn400Years;
  const int64_t yearOfCycle =
      (dayOfCycle - dayOfCycle / 1460 + dayOfCycle / 36524 - dayOfCycle / (kDaysIn400Years - 1)) / 365;
  const int64_t dayOfYear = dayOfCycle - (365 * yearOfCycle + yearOfCycle / 4 - yearOfCycle / 100);
  const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int64_t dayOfMonth = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  const int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  const int64_t year = yearOfCycle + cycle * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(dayOfMonth)};
}

TDate AddDays(const TDate& date, int64_t days) {
  const int64_t room = kLastDay - kFirstDay + 2;
  return DateOfDay(DayNumber(date) + std::clamp(days, -room, room));
}

int32_t DailySeed(const TDate& date) {
  const uint64_t mixed = Mix(static_cast<uint64_t>(DayNumber(date)) ^ kDailySalt);
  return static_cast<int32_t>(mixed % static_cast<uint64_t>(kLargestState)) + 1;
}
