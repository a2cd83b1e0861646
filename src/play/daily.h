// Today's deal: the game every player is dealt on a date, and the daily results (each day's
// score, the best, the days in a row, the last seven days) with their INI document.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "play/game_setup.h"

class TLumoIni;

// The date's deal: a Standard game with Standard's rules and the default time per move, seeded by DailySeed,
// whatever the settings say.
TGameSetup DailySetup(const TDate& date);

// A day's scored try at its deal.
struct TDailyResult {
  TDate date;
  int32_t score = 0;
  friend bool operator==(const TDailyResult&, const TDailyResult&) = default;
};

// A day as the results show it: its score, none when it was not played.
struct TDailyDay {
  TDate date;
  std::optional<int32_t> score;
  friend bool operator==(const TDailyDay&, const TDailyDay&) = default;
};

// The daily results: one score a day, the best of them, and the days played in a row.
class TDailyResults {
 public:
  // What a Standard game can score: 35 skips at 7 points each at worst; at best 35 pieces of at most 9
  // cells, every cell cleared in a 3 x 3 rectangle (30 points for 9 cells).
  static constexpr int32_t kLeastScore = -35 * 7;
  static constexpr int32_t kMostScore = 35 * 30;
  // The days kept, and the most a document may list: older days are forgotten, though the best score and
  // the days in a row still count them. A thousand days make a file of about 16 KiB.
  static constexpr size_t kMaxDays = 1000;

  // Adds the day's result. Refused (false) for a date that is not valid, a score no Standard game makes,
  // and a date on or before the latest day recorded: one result a day, and a clock set back does not fill
  // days that were missed. A begun try of that day or an earlier one is over.
  bool Record(const TDate& date, int32_t score);
  // Commits the day: its one scored try has begun, and its result is to come. Refused (false) for a date
  // that is not valid or on or before the latest day recorded.
  bool Begin(const TDate& date);
  // The day whose scored try has begun and has no result yet; none when there is none.
  std::optional<TDate> Begun() const { return begun_; }
  // The day's score; none when it was not played (or is forgotten).
  std::optional<int32_t> ScoreOn(const TDate& date) const;
  // The best daily score ever; none before the first.
  std::optional<int32_t> Best() const;
  // The days played in a row up to today. Today counts once it is played; until then the run up to
  // yesterday still stands, since today can still extend it. A day missed before yesterday ends it: 0.
  int32_t Streak(const TDate& today) const;
  // The seven days up to today, the oldest first, each with its score or none.
  std::array<TDailyDay, 7> LastSeven(const TDate& today) const;
  // The days kept, the oldest first.
  const std::vector<TDailyResult>& Days() const { return days_; }
  // Keeps the day's par: the best score the search found for its deal, found once. Refused (false) for a day
  // that is neither kept nor begun, and a score no Standard game makes.
  bool SetPar(const TDate& date, int32_t par);
  // The day's par; none when it was not found (or the day is forgotten).
  std::optional<int32_t> ParOn(const TDate& date) const;

  // The results as a document: [Daily] Best (and "Earlier in a row" once days are forgotten, "Begun" while a
  // try has begun), [Days] with one key a day ("2026-12-17=412"), and [Par] once a day's par is found, in the
  // same form. Bound to no file: the store names it. Empty with no results.
  std::shared_ptr<TLumoIni> ToDocument() const;
  // The results a document holds; none, with the first fault found in why ("[Days] 2027-01-01 is in the
  // future"), when anything in it is not a result: a section written twice, more than kMaxDays days, a key
  // that is not a date, a date after today, a score that is not a number or out of range, a best score
  // missing or below a day's, a count out of range, a begun day that is not a date, in the future or not
  // after the last day, a par for a day neither kept nor begun. Keys of other names are left alone.
  static std::optional<TDailyResults> FromDocument(const TLumoIni& document, const TDate& today,
                                                   std::string& why);

 private:
  // The day's result; end() when it is not kept.
  std::vector<TDailyResult>::const_iterator Find(const TDate& date) const;

  // By date, oldest first.
  std::vector<TDailyResult> days_;
  std::optional<int32_t> best_;
  // The days played in a row up to the day before the oldest day kept: the part of a run that was forgotten.
  int32_t earlierInARow_ = 0;
  // The day whose scored try has begun, while its result is to come.
  std::optional<TDate> begun_;
  // The par of days kept or begun, by date.
  std::vector<TDailyResult> pars_;
};
