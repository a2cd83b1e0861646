// pzGameListener: what the owner of the game in play tells whoever else listens (sound, records, a replay's
// move list), after it has acted on it itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "midend/kept_game.h"
#include "play/daily.h"
#include "play/game_events.h"
#include "play/game_setup.h"

class pzGame;

// How a game's end was recorded by the owner.
struct TGameRecord {
  // How the game was dealt, and its setup and code ("" when it has none).
  TDeal deal = TDeal::kMode;
  TGameSetup setup;
  std::string code;
  // The day of today's deal, for its scored try; none otherwise.
  std::optional<TDate> daily;
  // Player 1's final score.
  int32_t score = 0;
  // It beat the mode's best score (or was the mode's first), or the best daily score.
  bool newBest = false;
  // It is the result of the day's scored try.
  bool dailyResult = false;
};

class pzGameListener {
 public:
  virtual ~pzGameListener() = default;
  // A game came into play: started (a mode, today's deal, practice, a code) or continued.
  virtual void OnGameBegun(const pzGame& /*game*/, TDeal /*deal*/, bool /*continued*/) {}
  // One event of the game in play, in the order the rules raised it.
  virtual void OnGameEvent(const pzGame& /*game*/, const TGameEvent& /*event*/) {}
  // The game's end has been recorded (after its kOver event).
  virtual void OnGameRecorded(const pzGame& /*game*/, const TGameRecord& /*record*/) {}
  // The game left play: Escape, the click after its end, or another game started over it.
  virtual void OnGameLeft(const pzGame& /*game*/) {}
};
