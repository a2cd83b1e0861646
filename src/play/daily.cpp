// Today's deal: the date arithmetic, the date's seed, and the daily results with their document.
#include "play/daily.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "ini/field_reader.h"
#include "ini/ini.h"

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
constexpr int64_t kFirstDay = -719162;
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

constexpr char kDaily[] = "Daily";
constexpr char kDays[] = "Days";
constexpr char kBest[] = "Best";
constexpr char kEarlier[] = "Earlier in a row";
constexpr char kBegun[] = "Begun";

// True when the document has more than one section of that name (the INI reader files a repeated section's
// keys under the first, so the repeat is seen only here).
bool Repeated(const TLumoIni& document, const std::string& name) {
  const auto& sections = document.Sections->_Sections;
  return std::count_if(sections.begin(), sections.end(),
                       [&name](const auto& section) { return section->Name == name; }) > 1;
}

// The days of [Days], oldest first.
bool ReadDays(const TLumoIni& document, const TDate& today, TIniFieldReader& read,
              std::vector<TDailyResult>& days) {
  const auto section = document.GetSection(kDays);
  if (!section) return true;
  if (section->Values.size() > TDailyResults::kMaxDays)
    return read.Fail(kDays, "", "holds more than " + std::to_string(TDailyResults::kMaxDays) + " days");
  // Keys come in byte order, which for dates written as ReadDate reads them is the calendar's.
  for (const auto& [key, text] : section->Values) {
    const auto date = ReadDate(key);
    if (!date) return read.Fail(kDays, key, "is not a date");
    if (today < *date) return read.Fail(kDays, key, "is in the future");
    TDailyResult result{*date, 0};
    if (!read.Number(kDays, key, TDailyResults::kLeastScore, TDailyResults::kMostScore, result.score))
      return false;
    days.push_back(result);
  }
  return true;
}

// [Daily]: the best score, at least every day's, and the days in a row before the oldest day listed. Both
// belong to days: without one they are refused.
bool ReadSummary(const TLumoIni& document, const std::vector<TDailyResult>& days, TIniFieldReader& read,
                 int32_t& best, int32_t& earlier) {
  const auto section = document.GetSection(kDaily);
  const std::string bestText = section ? section->GetValue(kBest) : std::string();
  const std::string earlierText = section ? section->GetValue(kEarlier) : std::string();
  if (days.empty()) {
    if (!bestText.empty()) return read.Fail(kDaily, kBest, "is there without a day");
    if (!earlierText.empty()) return read.Fail(kDaily, kEarlier, "is there without a day");
    return true;
  }
  if (!read.Number(kDaily, kBest, TDailyResults::kLeastScore, TDailyResults::kMostScore, best)) return false;
  for (const TDailyResult& day : days) {
    if (day.score > best) return read.Fail(kDaily, kBest, "is below a day's score");
  }
  earlier = 0;
  if (earlierText.empty()) return true;
  // At most every day of the calendar before the oldest day listed.
  return read.Number(kDaily, kEarlier, 0, DayNumber(days.front().date) - kFirstDay, earlier);
}

// [Daily] Begun: a day after the last one listed, up to today.
bool ReadBegun(const std::vector<TDailyResult>& days, const TDate& today, TIniFieldReader& read,
               std::optional<TDate>& begun) {
  const std::string text = read.Optional(kDaily, kBegun);
  if (text.empty()) return true;
  begun = ReadDate(text);
  if (!begun) return read.Fail(kDaily, kBegun, "is not a date");
  if (today < *begun) return read.Fail(kDaily, kBegun, "is in the future");
  if (!days.empty() && *begun <= days.back().date)
    return read.Fail(kDaily, kBegun, "is not after the last day");
  return true;
}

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

TGameSetup DailySetup(const TDate& date) {
  TGameSetup setup;  // Standard: 5 x 5, 35 moves, no skip limit, 25 s a move
  setup.mode = GameMode::Standard;
  setup.seed = DailySeed(date);
  return setup;
}

bool TDailyResults::Record(const TDate& date, int32_t score) {
  if (!IsValidDate(date) || score < kLeastScore || score > kMostScore) return false;
  if (!days_.empty() && date <= days_.back().date) return false;
  days_.push_back({date, score});
  best_ = std::max(best_.value_or(score), score);
  if (begun_ && *begun_ <= date) begun_.reset();
  if (days_.size() > kMaxDays) {
    // The oldest day goes; the run it belonged to is kept as a count when it reaches the new oldest day.
    const TDate forgotten = days_.front().date;
    days_.erase(days_.begin());
    earlierInARow_ = AddDays(forgotten, 1) == days_.front().date ? earlierInARow_ + 1 : 0;
  }
  return true;
}

bool TDailyResults::Begin(const TDate& date) {
  if (!IsValidDate(date) || (!days_.empty() && date <= days_.back().date)) return false;
  begun_ = date;
  return true;
}

std::vector<TDailyResult>::const_iterator TDailyResults::Find(const TDate& date) const {
  const auto found =
      std::lower_bound(days_.begin(), days_.end(), date,
                       [](const TDailyResult& result, const TDate& d) { return result.date < d; });
  return found != days_.end() && found->date == date ? found : days_.end();
}

std::optional<int32_t> TDailyResults::ScoreOn(const TDate& date) const {
  const auto found = Find(date);
  if (found == days_.end()) return std::nullopt;
  return found->score;
}

std::optional<int32_t> TDailyResults::Best() const { return best_; }

int32_t TDailyResults::Streak(const TDate& today) const {
  auto day = Find(today);
  if (day == days_.end()) day = Find(AddDays(today, -1));
  if (day == days_.end()) return 0;
  int32_t run = 1;
  while (day != days_.begin() && AddDays(std::prev(day)->date, 1) == day->date) {
    --day;
    ++run;
  }
  // A run that reaches the oldest day kept goes on through the days forgotten before it.
  if (day == days_.begin()) run += earlierInARow_;
  return run;
}

std::array<TDailyDay, 7> TDailyResults::LastSeven(const TDate& today) const {
  std::array<TDailyDay, 7> week;
  for (size_t i = 0; i < week.size(); ++i) {
    week[i].date = AddDays(today, static_cast<int64_t>(i) - static_cast<int64_t>(week.size() - 1));
    week[i].score = ScoreOn(week[i].date);
  }
  return week;
}

std::shared_ptr<TLumoIni> TDailyResults::ToDocument() const {
  auto document = TLumoIni::Create(std::string());
  if (begun_) {
    document->AddSection(kDaily);
    document->SetSectionValue(kDaily, kBegun, DateText(*begun_));
  }
  if (days_.empty()) return document;
  if (!begun_) document->AddSection(kDaily);
  document->SetSectionValue(kDaily, kBest, std::to_string(best_.value_or(days_.front().score)));
  if (earlierInARow_ > 0) document->SetSectionValue(kDaily, kEarlier, std::to_string(earlierInARow_));
  document->AddSection(kDays);
  for (const TDailyResult& result : days_)
    document->SetSectionValue(kDays, DateText(result.date), std::to_string(result.score));
  return document;
}

std::optional<TDailyResults> TDailyResults::FromDocument(const TLumoIni& document, const TDate& today,
                                                         std::string& why) {
  why.clear();
  if (!IsValidDate(today)) {
    why = "the date today is not a calendar date";
    return std::nullopt;
  }
  TIniFieldReader read(document, why);
  for (const char* name : {kDaily, kDays}) {
    if (Repeated(document, name)) {
      read.Fail(name, "", "is written twice");
      return std::nullopt;
    }
  }
  TDailyResults results;
  int32_t best = 0;
  if (!ReadDays(document, today, read, results.days_) ||
      !ReadSummary(document, results.days_, read, best, results.earlierInARow_) ||
      !ReadBegun(results.days_, today, read, results.begun_)) {
    return std::nullopt;
  }
  if (!results.days_.empty()) results.best_ = best;
  return results;
}
