// The owner of the game in play: what is in play, what game.ini keeps, the best score at a game's end, and
// today's deal with the daily results kept in daily.ini.
#include "midend/midend.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ini/ini.h"
#include "midend/game_listener.h"
#include "midend/kept_game.h"
#include "platform/platform.h"
#include "play/game.h"
#include "play/modes.h"
#include "settings/best_scores.h"
#include "settings/settings.h"
#include "state/state.h"
#include "store/store.h"

namespace {

constexpr char kResultsFileName[] = "daily.ini";

// What is in play, and what was kept.
struct TPlay {
  // The game offered on the main menu.
  std::optional<TKeptGame> offered;
  // The game in play, started or continued here; null once it has left the slot.
  std::shared_ptr<pzGame> game;
  // How it was dealt, and for the day's scored try, the day.
  TDeal deal = TDeal::kMode;
  std::optional<TDate> daily;
  // Its end has been seen.
  bool over = false;
  // Marks the game this copy of the program keeps, so that leaving it never removes another copy's game.
  std::string keeper;
  // The daily results, and whether daily.ini may be written: not when it was refused at start-up.
  TDailyResults results;
  bool resultsWritable = false;
  // A day committed in an earlier run whose game was gone at start-up: it counts as played for 0 points.
  std::optional<TDate> lostTry;
  // The result of the day's scored try that ended, while its game is on screen, then until it is taken.
  std::optional<TDailyResult> ended;
  std::optional<TDailyResult> due;
  // The events taken from the game this frame (kept, so that its room is made once).
  std::vector<TGameEvent> events;
};

TPlay& Play() {
  static TPlay play;
  return play;
}

// Who else listens to the game in play, and where today's date comes from: kept apart from what is in play,
// which a new run's Load forgets.
struct TAudience {
  std::vector<std::shared_ptr<pzGameListener>> listeners;
  pzMidend::TCalendar calendar;
};

TAudience& Audience() {
  static TAudience audience;
  return audience;
}

std::string FreshKeeper() {
  std::random_device device;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string keeper;
  for (int i = 0; i < 4; ++i) {
    const uint32_t bits = device();
    for (int shift = 0; shift < 32; shift += 4) keeper.push_back(kDigits[(bits >> shift) & 0xF]);
  }
  return keeper;
}

// Keeps the game as it stands, replacing what game.ini held.
void Keep(const pzGame& game) {
  const TPlay& play = Play();
  const std::string path = pzMidend::KeptPath();
  if (path.empty()) return;
  pzStore::Replace(path, pzKeptGame::ToDocument(game, play.keeper, play.daily)->GetIniText());
}

// The path of a file kept beside config.ini; empty when no settings were loaded.
std::string BesideSettings(const std::string& name) {
  if (!pzSettings::ini) return std::string();
  const std::string& settings = pzSettings::ini->Filename;
  const size_t slash = settings.find_last_of('/');
  return slash == std::string::npos ? name : settings.substr(0, slash + 1) + name;
}

// Saves the daily results whole, unless daily.ini was refused.
void SaveResults() {
  const TPlay& play = Play();
  const std::string path = pzMidend::ResultsPath();
  if (!play.resultsWritable || path.empty()) return;
  pzStore::Replace(path, play.results.ToDocument()->GetIniText());
}

// Reads daily.ini: results that read whole and valid are shown and may be written; any others are told on
// stderr and left alone.
void LoadResults() {
  TPlay& play = Play();
  const std::string path = pzMidend::ResultsPath();
  if (path.empty()) return;
  const bool absent = FileKind(path) == FILETYPE_NONE;
  const auto document = pzStore::Read(path);
  if (pzStore::Refused(path)) return;  // the store has told why
  if (absent) {
    play.resultsWritable = true;
    return;
  }
  std::string why = "the clock gives no date today";
  const auto today = pzMidend::Today();
  auto results = today ? TDailyResults::FromDocument(*document, *today, why) : std::nullopt;
  if (!results) {
    std::cerr << "tessaly: not using the daily results in " << path << ": " << why << '\n';
    return;
  }
  play.results = std::move(*results);
  play.resultsWritable = true;
  // A committed day whose game is not kept to be continued has no score to come: it counts as played for 0
  // points (written with the next save of the results, not by reading them).
  const auto begun = play.results.Begun();
  const bool kept = play.offered && play.offered->deal == TDeal::kDaily && play.offered->date == begun;
  if (begun && !kept) {
    play.lostTry = begun;
    play.results.Record(*begun, 0);
  }
}

// Before a change to the results: another copy of the game may have begun or recorded a day since, so the
// change is made to daily.ini as it is now; the lost try still counts. A file that no longer reads whole and
// valid is told on stderr and never written.
void RefreshResults() {
  TPlay& play = Play();
  const std::string path = pzMidend::ResultsPath();
  const auto today = pzMidend::Today();
  if (!play.resultsWritable || path.empty() || !today || FileKind(path) != FILETYPE_FILE) return;
  std::string why;
  auto now = TDailyResults::FromDocument(*pzStore::ReadNow(path), *today, why);
  if (!now) {
    // Edited by hand meanwhile into something that is not results: left as it is from now on.
    std::cerr << "tessaly: not writing the daily results in " << path << ": " << why << '\n';
    play.resultsWritable = false;
    return;
  }
  play.results = std::move(*now);
  if (play.lostTry && play.results.Begun() == play.lostTry) play.results.Record(*play.lostTry, 0);
}

// The day's scored try ended with score (at its end, by Escape, or replaced while kept): it is recorded and
// saved. False when the day already had its result. bestBefore: the best daily score it was weighed against.
bool RecordDaily(const TDate& date, int32_t score, std::optional<int32_t>* bestBefore = nullptr) {
  TPlay& play = Play();
  RefreshResults();
  if (bestBefore != nullptr) *bestBefore = play.results.Best();
  const bool recorded = play.results.Record(date, score);
  if (recorded) SaveResults();
  return recorded;
}

// The game is over or left: game.ini goes, unless it holds another copy's game by now.
void Unkeep() {
  const TPlay& play = Play();
  const std::string path = pzMidend::KeptPath();
  if (path.empty() || play.keeper.empty()) return;
  pzStore::Remove(path, pzKeptGame::kKeeperSection, pzKeptGame::kKeeperKey, play.keeper);
}

int32_t ScoreOf(const pzGame& game) { return game._Score.empty() ? 0 : game._Score[0]; }

// The final score weighed against the best of a mode that keeps one, or recorded as the day's result of its
// scored try; the game shows how it went. Returns how it was recorded.
TGameRecord RecordEnd(pzGame& game) {
  TPlay& play = Play();
  // The score is final here: a skip that ends the game costs nothing.
  TGameRecord record{play.deal, game._Setup, game._Code, play.daily, ScoreOf(game), false, false};
  const TModeRules& rules = RulesOf(game._Mode);
  auto* const single = dynamic_cast<pzStandardGame*>(&game);
  if (single == nullptr) return record;
  const int32_t score = record.score;
  if (play.deal == TDeal::kDaily && play.daily) {
    std::optional<int32_t> before;
    record.dailyResult = RecordDaily(*play.daily, score, &before);
    if (!record.dailyResult) {
      single->_BestLine = "Not recorded: the day has its result.";
    } else if (!before || score > *before) {
      single->_BestLine = "New best daily score!";
      record.newBest = true;
    } else {
      single->_BestLine = "Best daily score: " + std::to_string(*before);
    }
    play.ended = TDailyResult{*play.daily, score};
  } else if (play.deal == TDeal::kPractice) {
    single->_BestLine = "Practice: not recorded.";
  } else if (play.deal == TDeal::kMode && rules.keepsBest) {
    if (pzBestScores::Record(rules.name, score)) {
      single->_BestLine = "New best score!";
      record.newBest = true;
    } else {
      single->_BestLine = "Best score: " + std::to_string(pzBestScores::Get(rules.name).value_or(score));
    }
  }
  return record;
}

// Everyone else who listens, in the order they were added. A copy of the list is told, so that a listener
// may add or remove one meanwhile.
template <typename Tell>
void TellListeners(const Tell& tell) {
  const auto& listeners = Audience().listeners;
  if (listeners.empty()) return;
  const std::vector<std::shared_ptr<pzGameListener>> now = listeners;
  for (const auto& listener : now) tell(*listener);
}

// A game now in play: nothing offered any more.
void Begin(const std::shared_ptr<pzGame>& game, TDeal deal, std::optional<TDate> daily, bool continued) {
  TPlay& play = Play();
  play.offered.reset();
  play.game = game;
  play.deal = deal;
  play.daily = daily;
  game->_DealDate = daily ? DateText(*daily) : std::string();  // the game shows which day's deal it is
  play.over = false;
  play.ended.reset();
  // What the game did while it was being made (a kept game is restored paused) is not play.
  game->TakeEvents(play.events);
  play.events.clear();
  TellListeners([&](pzGameListener& listener) { listener.OnGameBegun(*game, deal, continued); });
}

// A new game is to replace the offered one, which goes with the next save of game.ini: the day's scored try
// kept there ends with the score it was kept with.
void ReplaceOffered() {
  const TPlay& play = Play();
  if (!play.offered || play.offered->deal != TDeal::kDaily || play.offered->scores.empty()) return;
  RecordDaily(play.offered->date, play.offered->scores[0]);
}

// A new game dealt as the setup says, titled for its deal, in play and kept.
std::shared_ptr<pzGame> StartDeal(const TGameSetup& setup, TDeal deal, std::optional<TDate> daily) {
  ReplaceOffered();
  const auto game = MakeGame(setup);
  game->SetTitle(DealTitle(deal, RulesOf(setup.mode)));
  Begin(game, deal, daily, false);
  Play().keeper = FreshKeeper();
  Keep(*game);
  return game;
}

}  // namespace

std::string pzMidend::KeptPath() { return BesideSettings(pzKeptGame::kFileName); }

std::string pzMidend::ResultsPath() { return BesideSettings(kResultsFileName); }

int pzMidend::Load() {
  TPlay& play = Play();
  play = TPlay{};
  const std::string path = KeptPath();
  if (path.empty()) return 0;
  const bool absent = FileKind(path) == FILETYPE_NONE;
  const auto document = pzStore::Read(path);
  if (!absent && !pzStore::Refused(path)) {
    std::string why;
    play.offered = pzKeptGame::Read(*document, why);
    if (!play.offered) std::cerr << "tessaly: not offering the game kept in " << path << ": " << why << '\n';
  }
  LoadResults();
  return 0;
}

const std::string& pzMidend::OfferedTitle() {
  static const std::string none;
  static std::string title;
  if (!Play().offered) return none;
  const TKeptGame& offered = *Play().offered;
  title = DealTitle(offered.deal, *offered.rules);
  return title;
}

std::shared_ptr<pzGame> pzMidend::Start(GameMode mode) { return StartDeal(SetupFor(mode), TDeal::kMode, {}); }

std::shared_ptr<pzGame> pzMidend::StartDaily() {
  TPlay& play = Play();
  const auto today = Today();
  if (!today) return nullptr;
  // A new game replaces the kept one now, so that a scored try kept there has its result before today's
  // is begun.
  ReplaceOffered();
  play.offered.reset();
  RefreshResults();
  // A day begun and not recorded is another copy's try in play: this one is practice too.
  if (play.results.ScoreOn(*today) || play.results.Begun() == today || !play.results.Begin(*today))
    return StartPractice(*today);
  SaveResults();
  return StartDeal(DailySetup(*today), TDeal::kDaily, today);
}

std::shared_ptr<pzGame> pzMidend::StartPractice(const TDate& date) {
  return StartDeal(DailySetup(date), TDeal::kPractice, {});
}

std::shared_ptr<pzGame> pzMidend::StartCode(const TGameSetup& setup) {
  return StartDeal(setup, TDeal::kCode, {});
}

std::shared_ptr<pzGame> pzMidend::Continue() {
  TPlay& play = Play();
  if (!play.offered) return nullptr;
  const auto game = pzKeptGame::Build(*play.offered);
  play.keeper = play.offered->keeper;
  const TKeptGame& kept = *play.offered;
  Begin(game, kept.deal, kept.deal == TDeal::kDaily ? std::optional<TDate>(kept.date) : std::nullopt, true);
  // A game written by hand has no keeper: it gets one, so that leaving it still removes it.
  if (play.keeper.empty()) {
    play.keeper = FreshKeeper();
    Keep(*game);
  }
  return game;
}

void pzMidend::Watch() {
  TPlay& play = Play();
  if (!play.game) return;
  // Held for the frame: a listener may start another game.
  const std::shared_ptr<pzGame> held = play.game;
  pzGame& game = *held;
  const bool left = pzState::CurrentState != held;
  game.TakeEvents(play.events);
  bool moved = false;
  for (const TGameEvent& event : play.events) {
    std::optional<TGameRecord> record;
    if (event.kind == GameEventKind::kPlaced || event.kind == GameEventKind::kSkipped) {
      moved = true;
    } else if (event.kind == GameEventKind::kOver && !play.over) {
      play.over = true;
      record = RecordEnd(game);
      Unkeep();
    }
    TellListeners([&](pzGameListener& listener) { listener.OnGameEvent(game, event); });
    if (record) TellListeners([&](pzGameListener& listener) { listener.OnGameRecorded(game, *record); });
  }
  if (!play.over && left) {
    // No trace of a game that was left remains; the day's scored try, left, has the score so far.
    if (play.deal == TDeal::kDaily && play.daily) RecordDaily(*play.daily, ScoreOf(game));
    Unkeep();
  } else if (!play.over && moved) {
    // Every move is kept at once, so that a game interrupted after it goes on from there.
    Keep(game);
  }
  if (left) {
    play.due = std::exchange(play.ended, std::nullopt);
    play.game.reset();
    TellListeners([&](pzGameListener& listener) { listener.OnGameLeft(game); });
  }
}

std::optional<TDate> pzMidend::Today() {
  const TCalendar& calendar = Audience().calendar;
  return calendar ? calendar() : LocalDate(std::time(nullptr));
}

void pzMidend::SetCalendar(TCalendar calendar) { Audience().calendar = std::move(calendar); }

void pzMidend::AddListener(const std::shared_ptr<pzGameListener>& listener) {
  auto& listeners = Audience().listeners;
  if (!listener || std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) return;
  listeners.push_back(listener);
}

void pzMidend::RemoveListener(const std::shared_ptr<pzGameListener>& listener) {
  auto& listeners = Audience().listeners;
  listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

const TDailyResults& pzMidend::Results() { return Play().results; }

bool pzMidend::RecordPar(const TDate& date, int32_t par) {
  // Added to the results as this copy has them, not as daily.ini is read now: the par is often taken in the
  // frame that recorded the day's result, whose save may still be on its way to the disk.
  if (!Play().results.SetPar(date, par)) return false;
  SaveResults();
  return true;
}

std::optional<TDailyResult> pzMidend::TakeDailyResult() { return std::exchange(Play().due, std::nullopt); }

void pzMidend::Close() {
  const TPlay& play = Play();
  if (play.game && !play.over && pzState::CurrentState == play.game) Keep(*play.game);
}
