// pzMidend: the one owner of the game in play, between the application (the frame loop and the menus) and the
// rules.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "play/daily.h"
#include "play/game_setup.h"

class pzGame;
class pzGameListener;

// It starts a game of a mode, today's deal or a game from a code, keeps it in game.ini after every move,
// offers a kept game at start-up and continues it, records the best score when a game of a mode that keeps
// one ends and the day's result when today's deal ends or is left, and removes the kept file when the game is
// over or left. The rules know nothing of it: the frame loop has it watch the current-state slot and the game
// once a frame, after the game's Run. Games it did not start or continue it leaves alone.
//
// Today's deal has one scored try a day. Starting it commits the day: the daily results (daily.ini) say so
// at once, before the first move, and game.ini keeps the game as it keeps any. Its end or Escape records the
// score; a window closed keeps it to be continued; a new game started over the kept one records the score it
// was kept with. A committed day whose game is gone (a crash before it was first kept, game.ini removed by
// hand or unreadable) counts as played for 0 points. Every later play of the day is practice.
class pzMidend {
 public:
  pzMidend() = delete;

  // Where a game is kept: game.ini beside config.ini. Empty when no settings were loaded: nothing is kept
  // then.
  static std::string KeptPath();
  // Where the daily results are kept: daily.ini beside config.ini; empty when no settings were loaded.
  static std::string ResultsPath();
  // Reads game.ini and daily.ini at start-up, after the settings. A game that reads whole and valid is
  // offered, and results that do are shown; a file that does not is told on stderr in one line and left as
  // it is for the whole run (results are then kept for this run only). Forgets the game in play. Returns 0.
  static int Load();
  // The title of the offered game ("Survival game"); empty when none is offered.
  static const std::string& OfferedTitle();
  // A new game of the mode as the settings make it, for the current-state slot. It replaces what game.ini
  // held, and the offer ends.
  static std::shared_ptr<pzGame> Start(GameMode mode);
  // The offered game, restored paused, for the current-state slot; the offer ends. Null when none is
  // offered.
  static std::shared_ptr<pzGame> Continue();
  // Today's deal, for the current-state slot: the day's scored try when today has neither a result nor a
  // try begun, which commits the day; otherwise practice. Null when the clock gives no date.
  static std::shared_ptr<pzGame> StartDaily();
  // The deal of the day played again for practice: its score is not recorded.
  static std::shared_ptr<pzGame> StartPractice(const TDate& date);
  // The game a code holds, for the current-state slot; titled "Code game", it keeps no best score.
  static std::shared_ptr<pzGame> StartCode(const TGameSetup& setup);

  // Today on the calendar the owner was given (the machine's local date unless SetCalendar said otherwise);
  // none when the clock gives no date.
  static std::optional<TDate> Today();
  // What tells today's date: the machine's local calendar by default; a test hands in its own.
  using TCalendar = std::function<std::optional<TDate>()>;
  static void SetCalendar(TCalendar calendar);
  // Adds one more listener, told every event of the game in play after the owner has acted on it, in the
  // order added. Adding one twice does nothing.
  static void AddListener(const std::shared_ptr<pzGameListener>& listener);
  static void RemoveListener(const std::shared_ptr<pzGameListener>& listener);
  // The daily results: those read at start-up (none from a file that was refused) and recorded since.
  static const TDailyResults& Results();
  // Keeps the day's par with its result in daily.ini (a day played or begun, in the results this copy has).
  // Returns whether it was kept.
  static bool RecordPar(const TDate& date, int32_t par);
  // The result of the day's scored try that ended, once it has left the slot, for the result screen to show;
  // none afterwards, and when no such try ended.
  static std::optional<TDailyResult> TakeDailyResult();
  // Once a frame, after the current state's Run: a move of the game in play is kept; its end records its
  // best score and removes the kept file; a game that left the slot (Escape, or the click after its end) is
  // no longer kept.
  static void Watch();
  // The program ends during play (the window closed, a hangup, SIGTERM): the game in play is kept as it
  // stands.
  static void Close();
};
