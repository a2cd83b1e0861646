// The game modes: their one table, the single-player game with its shuffled deal and panel, the two-player
// hotseat game, and MakeGame, which sets up a game of a mode the way the main menu starts it.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "play/game.h"
#include "play/game_setup.h"

// Standard, Survival and Custom: the whole piece set dealt once in shuffled order, then random pieces.
class pzStandardGame : public pzGame {
 public:
  // The line about the best score under the game-over message, given by the owner of the game in play when
  // the game ends; empty in a mode that keeps none.
  std::string _BestLine;

  // Score, moves and skips in the footer; the final score line once the game is over.
  int Render() override;
  // The 35 shapes, each once, shuffled from the end (34 draws).
  int32_t InitPieces() override;
};

// Two players taking turns at one mouse; random pieces as in the base game.
class pzHotseatGame : public pzGame {
 public:
  // One score line per player, the player to move in full strength.
  int Render() override;
};

// How a mode deals its pieces, and so which class plays it.
enum class TDealing {
  kShuffledSet,  // the 35 shapes once each in shuffled order, then random pieces (pzStandardGame)
  kRandom,       // a random piece every move (pzHotseatGame, the base game's dealing)
};

// A value that a mode leaves to the player's settings.
inline constexpr int32_t kFromSettings = std::numeric_limits<int32_t>::min();

// What a mode is: its names and what it fixes.
struct TModeRules {
  GameMode mode;
  // The mode's name: the key of its best score and of its kept game ("Standard").
  const char* name;
  // Its name in the final score line ("Standard game").
  const char* title;
  // Its row in the main menu.
  const char* menuLabel;
  int32_t players;
  // Cells a side, or kFromSettings: the settings' grid width and height.
  int32_t board;
  // Moves of all players together (negative: no limit), or kFromSettings: the Moves setting for each player.
  int32_t moves;
  // Skips each player has (-1: no limit), or kFromSettings.
  int32_t skips;
  // Milliseconds for each move, or kFromSettings.
  int32_t timeLimit;
  // Whether the settings' seed deals its pieces (0 there: a new sequence every game); otherwise the clock.
  bool settingsSeed;
  TDealing dealing;
  // Whether it keeps a best score.
  bool keepsBest;
};

// Every mode, in the order of the main menu's rows.
inline constexpr TModeRules kModes[] = {
    {GameMode::Standard, "Standard", "Standard game", "Single-player Standard", 1, 5, 35, -1, kFromSettings,
     false, TDealing::kShuffledSet, true},
    {GameMode::Survival, "Survival", "Survival game", "Single-player Survival", 1, 5, -1, 0, kFromSettings,
     false, TDealing::kShuffledSet, true},
    {GameMode::Custom, "Custom", "Custom game", "Single-player Custom", 1, kFromSettings, kFromSettings,
     kFromSettings, kFromSettings, true, TDealing::kShuffledSet, false},
    {GameMode::Hotseat, "Hotseat", "Hotseat game", "Hotseat", 2, kFromSettings, kFromSettings, kFromSettings,
     kFromSettings, true, TDealing::kRandom, false},
};

// The rules of a mode.
const TModeRules& RulesOf(GameMode mode);
// The mode of that name; null when there is none.
const TModeRules* RulesNamed(std::string_view name);

// A game of the mode as the current settings make it: the table's values, the settings where the mode leaves
// them to the player.
TGameSetup SetupFor(GameMode mode);
// A new game of the setup's mode, dealt and limited as the setup says, ready to be put into the
// current-state slot. Its move timer has started.
std::shared_ptr<pzGame> MakeGame(const TGameSetup& setup);
// A new game of the mode as the current settings make it.
std::shared_ptr<pzGame> MakeGame(GameMode mode);
