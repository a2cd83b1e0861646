// pzReplayState: the check that a replay plays through the rules to its score, the moves played on the
// clock, and the screen.
#include "menu/replay_state.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "midend/move_recorder.h"
#include "midend/par_watch.h"
#include "play/modes.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "textcolour/palette.h"
#include "textcolour/text.h"

namespace {

constexpr int kKeyF = 'f';
constexpr int kKeyN = 'n';
// A cell so far off the board that no cell of a piece's box centred there reaches it: nothing hovers.
constexpr int32_t kNowhere = -100;
// How long before its placement the coming piece hovers over its own cell, in milliseconds as the replay
// runs.
constexpr int32_t kShownBefore = 400;
// The last seconds of a move that are counted out, as in a game.
constexpr int32_t kCountedSeconds = 5;

// Plays one move on the game as the player's click, right click or the timer made it: false when the rules
// would not have taken it (the game over, a placement that does not fit).
bool PlayMove(pzGame& game, const TReplayMove& move) {
  if (game.IsGameOver() != 0) return false;
  // Where the piece hovered: the cell it went to, as the pointer was.
  game._tx = move.skip ? -1 : move.x;
  game._ty = move.skip ? -1 : move.y;
  if (move.skip) {
    if (game.GetRemainingMoves() == 0) return false;
    game.SkipPiece(move.cause);
    return true;
  }
  return game.PlaceAt(move.x, move.y) >= 0;
}

// The game the replay starts from: its setup dealt again, with the title it was played under.
std::shared_ptr<pzGame> Deal(const TGameSetup& setup, const std::string& title) {
  auto game = MakeGame(setup);
  if (!title.empty()) game->SetTitle(title);
  game->_tx = kNowhere;
  game->_ty = kNowhere;
  return game;
}

int32_t ScoreOf(const pzGame& game) { return game._Score.empty() ? 0 : game._Score[0]; }

int32_t Since(int32_t clock) {
  return static_cast<int32_t>(static_cast<uint32_t>(MilliSecs()) - static_cast<uint32_t>(clock));
}

}  // namespace

std::shared_ptr<pzReplayState> pzReplayState::Make(const TGameSetup& setup, const std::string& title,
                                                   const std::vector<TReplayMove>& moves, int32_t score,
                                                   std::string& why, TBack back) {
  why.clear();
  if (setup.seed == 0) {
    why = "That game has no code to deal it again.";
    return nullptr;
  }
  // The whole game first, off screen: a replay that does not give back its game is never shown.
  const auto check = Deal(setup, title);
  for (size_t i = 0; i < moves.size(); ++i) {
    if (!PlayMove(*check, moves[i])) {
      why = "The replay's move " + std::to_string(i + 1) + " does not play by the rules.";
      return nullptr;
    }
  }
  if (check->IsGameOver() == 0) {
    why = "The replay ends before its game does.";
    return nullptr;
  }
  if (ScoreOf(*check) != score) {
    why = "The replay's moves give " + std::to_string(ScoreOf(*check)) + " points, not its " +
          std::to_string(score) + ".";
    return nullptr;
  }
  auto state = std::make_shared<pzReplayState>();
  state->game_ = Deal(setup, title);
  // What the game did while it was dealt is not play.
  state->game_->TakeEvents(state->events_);
  state->events_.clear();
  state->moves_ = moves;
  state->back_ = std::move(back);
  state->dueAt_ = static_cast<int32_t>(static_cast<uint32_t>(MilliSecs()) +
                                       static_cast<uint32_t>(moves.empty() ? 0 : moves[0].elapsed));
  return state;
}

std::shared_ptr<pzReplayState> pzReplayState::Make(const TGameSetup& setup, const std::string& title,
                                                   std::string_view moves, int32_t score, std::string& why,
                                                   TBack back) {
  const auto read = ReadMoveList(moves, why);
  if (!read) return nullptr;
  return Make(setup, title, *read, score, why, std::move(back));
}

void pzReplayState::PlayNext() {
  if (next_ >= moves_.size()) return;
  PlayMove(*game_, moves_[next_]);
  ++next_;
  game_->_tx = kNowhere;
  game_->_ty = kNowhere;
  tickSeen_ = kCountedSeconds + 1;
  Hear();
  const int32_t wait = next_ < moves_.size() ? Due(moves_[next_].elapsed) : 0;
  dueAt_ = static_cast<int32_t>(static_cast<uint32_t>(MilliSecs()) + static_cast<uint32_t>(wait));
  leftWhenPaused_ = wait;
}

int pzReplayState::Run() {
  // Every key and button is asked every frame, so that no press carries over.
  const bool leave = KeyHit(KEY_ESCAPE) != 0;
  const bool pause = KeyHit(KEY_P) + KeyHit(KEY_PAUSE) + KeyHit(KEY_SPACE) != 0;
  const bool step = KeyHit(KEY_RIGHT) + KeyHit(kKeyN) != 0;
  const bool fast = KeyHit(kKeyF) != 0;
  MouseHit(MOUSE_LEFT);
  MouseHit(MOUSE_RIGHT);
  if (pzState::CurrentState.get() != this) return 0;
  if (leave) {
    pzState::CurrentState = back_ ? back_() : nullptr;
    return 0;
  }
  const int32_t left = paused_ ? leftWhenPaused_ : -Since(dueAt_);
  if (fast) {
    // The wait under way goes on at the new pace from where it is.
    const int32_t now = std::max(left, 0);
    fast_ = !fast_;
    const int32_t scaled =
        fast_ ? now / 4 : static_cast<int32_t>(std::min<int64_t>(int64_t{now} * 4, INT32_MAX));
    leftWhenPaused_ = scaled;
    dueAt_ = static_cast<int32_t>(static_cast<uint32_t>(MilliSecs()) + static_cast<uint32_t>(scaled));
  }
  if (pause) {
    paused_ = !paused_;
    if (paused_) {
      pzSound::StopAll();
      leftWhenPaused_ = std::max(left, 0);
    } else {
      dueAt_ =
          static_cast<int32_t>(static_cast<uint32_t>(MilliSecs()) + static_cast<uint32_t>(leftWhenPaused_));
    }
  }
  if (step || (!paused_ && next_ < moves_.size() && Since(dueAt_) >= 0)) PlayNext();
  ShowMoveTime();
  CountOutSeconds();
  AimNext();
  return 0;
}

void pzReplayState::CountOutSeconds() {
  // Four times faster they would come four a second: not counted then.
  if (paused_ || fast_ || next_ >= moves_.size() || game_->IsGameOver() != 0) return;
  const int32_t left = game_->GetTimeLeft();
  if (left <= 0) return;
  // The whole second the move's time is within: 5 from 5000 ms left down to 4001, and so on to 1.
  const auto seconds = static_cast<int32_t>((int64_t{left} + 999) / 1000);
  if (seconds > kCountedSeconds || seconds >= tickSeen_) return;
  tickSeen_ = seconds;
  TGameEvent tick;
  tick.kind = GameEventKind::kTick;
  tick.seconds = seconds;
  tick.timeLimit = game_->_timelimit;
  sound_.OnGameEvent(*game_, tick);
}

void pzReplayState::AimNext() {
  const bool placing = next_ < moves_.size() && !moves_[next_].skip;
  const bool soon = !paused_ && -Since(dueAt_) <= kShownBefore;
  game_->_tx = placing && soon ? moves_[next_].x : kNowhere;
  game_->_ty = placing && soon ? moves_[next_].y : kNowhere;
}

void pzReplayState::Hear() {
  game_->TakeEvents(events_);
  for (const TGameEvent& event : events_) {
    sound_.OnGameEvent(*game_, event);
    // A replay's end is heard plainly: it sets no best score and is no day's result.
    if (event.kind == GameEventKind::kOver) sound_.OnGameRecorded(*game_, TGameRecord{});
  }
}

void pzReplayState::ShowMoveTime() {
  if (next_ >= moves_.size() || game_->IsGameOver() != 0) return;
  // The time bar shows the move's time as the replay has it: standing still while paused, four times as
  // fast at four times the pace.
  const int32_t due = std::max(paused_ ? leftWhenPaused_ : -Since(dueAt_), 0);
  const int64_t taken = int64_t{moves_[next_].elapsed} - int64_t{due} * (fast_ ? 4 : 1);
  const auto left = static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{game_->_timelimit} - std::max<int64_t>(taken, 0), INT32_MIN, INT32_MAX));
  game_->_deadline = static_cast<int32_t>(static_cast<uint32_t>(MilliSecs()) + static_cast<uint32_t>(left));
}

int pzReplayState::Render() {
  game_->Render();
  // How far the replay is, paused or fast (made again only when it changes, so that a steady frame
  // allocates nothing).
  const auto seen = std::make_tuple(next_, paused_, fast_);
  if (line_.empty() || seen != lineOf_) {
    lineOf_ = seen;
    const char* const what = paused_ ? "Paused " : fast_ ? "4x " : "Replay ";
    line_ = what + std::to_string(next_) + "/" + std::to_string(moves_.size());
  }
  // Where the panel has nothing: the second column of its second line, unless the second player's skips
  // stand there.
  const TPlayLayout& layout = game_->_Layout;
  const bool taken = game_->_Players > 1 && game_->_Skips.size() > 1 && game_->_Skips[1] >= 0;
  if (!taken) {
    LookPalette(pzSettings::Look).Text.Set();
    SetAlpha(1.0f);
    DrawText(line_, static_cast<float>(layout.skipsX), static_cast<float>(layout.panelY[1]));
  }
  return 0;
}

int pzReplayState::Resize() { return game_->Resize(); }

std::shared_ptr<pzReplayState> WatchLastGame(std::string& why) {
  const auto& last = pzMoveRecorder::Instance()->LastFinished();
  if (!last) {
    why = "No game has ended yet to watch again.";
    return nullptr;
  }
  return pzReplayState::Make(last->setup, last->title, last->moves, last->score, why);
}

std::vector<TReplayMove> ParReplayMoves(const std::vector<TParMove>& moves) {
  constexpr int32_t kSecond = 1000;
  std::vector<TReplayMove> replay;
  replay.reserve(moves.size());
  for (const TParMove& move : moves)
    replay.push_back(
        {move.skip, move.skip ? 0 : move.x, move.skip ? 0 : move.y, SkipCause::kPlayer, kSecond});
  return replay;
}

std::shared_ptr<pzReplayState> WatchParGame(std::string& why) {
  const auto& found = pzParWatch::Instance()->Last();
  if (!found) {
    why = "No par has been found yet to watch.";
    return nullptr;
  }
  return pzReplayState::Make(found->setup, "Par game", ParReplayMoves(found->par.moves), found->par.score,
                             why);
}
