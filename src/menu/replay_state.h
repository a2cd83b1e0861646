// pzReplayState: a finished game watched again, played from its code with its moves through the game's own
// rules, at its own pace or four times faster, with pause and a step a move.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "play/game.h"
#include "play/game_setup.h"
#include "play/move_list.h"
#include "play/par_search.h"
#include "sound/sound_listener.h"
#include "state/state.h"

class pzReplayState : public pzState {
 public:
  // The screen to go back to on Escape; null: the main menu.
  using TBack = std::function<std::shared_ptr<pzState>()>;

  // A replay of the game dealt by setup (titled title) with these moves, which gave player 1 the score.
  // None, with one line for the player in why, when the moves do not play through the rules (a placement
  // that does not fit, a move after the end, an end not reached) or do not give back the score: nothing
  // wrong is ever shown.
  static std::shared_ptr<pzReplayState> Make(const TGameSetup& setup, const std::string& title,
                                             const std::vector<TReplayMove>& moves, int32_t score,
                                             std::string& why, TBack back = nullptr);
  // The same from a move list's text, which is refused as Make refuses its moves when it does not read.
  static std::shared_ptr<pzReplayState> Make(const TGameSetup& setup, const std::string& title,
                                             std::string_view moves, int32_t score, std::string& why,
                                             TBack back = nullptr);

  // Escape leaves; P, Pause or Space pauses and goes on; the right arrow or N plays the next move at once;
  // F switches between the game's own pace and four times faster. Each move comes when its time has passed,
  // and is heard as in a game (its placement, clears or skip, and the end; at the game's own pace also the
  // ticks of a move's last seconds); a pause silences what plays.
  // Between moves no piece hovers, except a placement's piece over its own cell for a moment before it
  // comes (not while paused).
  int Run() override;
  // The game as it stands, and a line saying how far the replay is, paused or fast.
  int Render() override;
  int Resize() override;

  // The game shown, and the moves played on it so far.
  const pzGame& Game() const { return *game_; }
  size_t Played() const { return next_; }
  bool Paused() const { return paused_; }
  bool Fast() const { return fast_; }

 private:
  // Plays the next move on the game shown.
  void PlayNext();
  // Sets the game's move timer to the time the next move has taken so far in the replay.
  void ShowMoveTime();
  // Where the coming piece hovers now: over its own cell just before its placement, else nowhere.
  void AimNext();
  // Hands what the game did to the sound listener.
  void Hear();
  // At the game's own pace, counts out the last five whole seconds of the move's time as the game did.
  void CountOutSeconds();
  // Milliseconds until the next move is due, at the pace now.
  int32_t Due(int32_t elapsed) const { return fast_ ? elapsed / 4 : elapsed; }

  std::shared_ptr<pzGame> game_;
  std::vector<TReplayMove> moves_;
  TBack back_;
  size_t next_ = 0;
  bool paused_ = false;
  bool fast_ = false;
  // The clock value at which the next move comes; while paused, the time it had left.
  int32_t dueAt_ = 0;
  int32_t leftWhenPaused_ = 0;
  // The game's events, heard by a listener of the replay's own (the owner of the game in play and its other
  // listeners never see a replay).
  std::vector<TGameEvent> events_;
  pzSoundListener sound_;
  // The last second of the move counted out; above five before any.
  int32_t tickSeen_ = 6;
  // The line that says how far the replay is, and what it was made for.
  std::string line_;
  std::tuple<size_t, bool, bool> lineOf_;
};

// The game that ended last in this run, watched again; null, with one line in why, when there is none or its
// replay is refused.
std::shared_ptr<pzReplayState> WatchLastGame(std::string& why);
// A par game's moves as a replay plays them: the search takes no time a move, so each is shown for a second.
std::vector<TReplayMove> ParReplayMoves(const std::vector<TParMove>& moves);
// The par game of the deal whose search was done last, watched as any game, a second a move; null, with one
// line in why, when there is none.
std::shared_ptr<pzReplayState> WatchParGame(std::string& why);
