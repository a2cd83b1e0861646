// The game modes: the single-player game with its shuffled deal and panel, the two-player hotseat game,
// and MakeGame, which sets up a game of a mode the way the main menu starts it.
#pragma once

#include <memory>
#include <string>

#include "play/game.h"

// Standard, Survival and Custom: the whole piece set dealt once in shuffled order, then random pieces.
class pzStandardGame : public pzGame {
 public:
  // The key of the mode's best score in config.ini ("Standard", "Survival"); empty in a mode that keeps
  // none.
  std::string _BestKey;
  // The line about the best score under the game-over message, made once when the game ends.
  std::string _BestLine;

  // Score, moves and skips in the footer; the final score line once the game is over.
  int Render() override;
  // The 35 shapes, each once, shuffled from the end (34 draws).
  int32_t InitPieces() override;
  // Ends the game; in a mode that keeps a best score, the final score is weighed against it.
  int32_t GameOver() override;
};

// Two players taking turns at one mouse; random pieces as in the base game.
class pzHotseatGame : public pzGame {
 public:
  // One score line per player, the player to move in full strength.
  int Render() override;
};

enum class GameMode { Standard, Survival, Custom, Hotseat };

// A new game of the mode, set up from the current settings with the mode's own limits, ready to be put
// into the current-state slot. Its move timer has started.
std::shared_ptr<pzGame> MakeGame(GameMode mode);
