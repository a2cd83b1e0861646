// Today's deal: the date's game, and the daily results with their document.
#include "play/daily.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "ini/field_reader.h"
#include "ini/ini.h"

namespace {

constexpr char kDaily[] = "Daily";
constexpr char kDays[] = "Days";
constexpr char kBest[] = "Best";
constexpr char kEarlier[] = "Earlier in a row";
constexpr char kBegun[] = "Begun";
constexpr char kPar[] = "Par";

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
  return read.Number(kDaily, kEarlier, 0, DayNumber(days.front().date) - kFirstDayNumber, earlier);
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

// [Par]: a par for each day kept or begun, in the range of scores.
bool ReadPars(const TLumoIni& document, const std::vector<TDailyResult>& days, std::optional<TDate> begun,
              TIniFieldReader& read, std::vector<TDailyResult>& pars) {
  const auto section = document.GetSection(kPar);
  if (!section) return true;
  for (const auto& [key, text] : section->Values) {
    const auto date = ReadDate(key);
    if (!date) return read.Fail(kPar, key, "is not a date");
    const bool kept = std::any_of(days.begin(), days.end(), [&](const TDailyResult& d) { return d.date == *date; });
    if (!kept && begun != date) return read.Fail(kPar, key, "is not a day played");
    TDailyResult par{*date, 0};
    if (!read.Number(kPar, key, TDailyResults::kLeastScore, TDailyResults::kMostScore, par.score)) return false;
    pars.push_back(par);
  }
  return true;
}

}  // namespace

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
    std::erase_if(pars_, [&](const TDailyResult& par) { return par.date < days_.front().date; });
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

bool TDailyResults::SetPar(const TDate& date, int32_t par) {
  if (par < kLeastScore || par > kMostScore) return false;
  if (Find(date) == days_.end() && begun_ != date) return false;
  const auto at = std::lower_bound(pars_.begin(), pars_.end(), date,
                                   [](const TDailyResult& result, const TDate& d) { return result.date < d; });
  if (at != pars_.end() && at->date == date) {
    at->score = par;
  } else {
    pars_.insert(at, {date, par});
  }
  return true;
}

std::optional<int32_t> TDailyResults::ParOn(const TDate& date) const {
  for (const TDailyResult& par : pars_) {
    if (par.date == date) return par.score;
  }
  return std::nullopt;
}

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
  if (!days_.empty()) {
    if (!begun_) document->AddSection(kDaily);
    document->SetSectionValue(kDaily, kBest, std::to_string(best_.value_or(days_.front().score)));
    if (earlierInARow_ > 0) document->SetSectionValue(kDaily, kEarlier, std::to_string(earlierInARow_));
    document->AddSection(kDays);
    for (const TDailyResult& result : days_)
      document->SetSectionValue(kDays, DateText(result.date), std::to_string(result.score));
  }
  if (pars_.empty()) return document;
  document->AddSection(kPar);
  for (const TDailyResult& par : pars_)
    document->SetSectionValue(kPar, DateText(par.date), std::to_string(par.score));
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
  for (const char* name : {kDaily, kDays, kPar}) {
    if (Repeated(document, name)) {
      read.Fail(name, "", "is written twice");
      return std::nullopt;
    }
  }
  TDailyResults results;
  int32_t best = 0;
  if (!ReadDays(document, today, read, results.days_) ||
      !ReadSummary(document, results.days_, read, best, results.earlierInARow_) ||
      !ReadBegun(results.days_, today, read, results.begun_) ||
      !ReadPars(document, results.days_, results.begun_, read, results.pars_)) {
    return std::nullopt;
  }
  if (!results.days_.empty()) results.best_ = best;
  return results;
}
