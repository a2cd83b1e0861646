// The values a game is dealt and played with: its mode, and what the mode fixes or the player chose.
#pragma once

#include <cstdint>

enum class GameMode { Standard, Survival, Custom, Hotseat };

// Everything a game needs to be dealt and played again: a mode's rules filled in from the settings, a kept
// game's, or a game code's.
struct TGameSetup {
  GameMode mode = GameMode::Standard;
  // Board size in cells.
  int32_t width = 5;
  int32_t height = 5;
  // Moves of all players together; negative: no limit.
  int32_t moves = 35;
  // Skips each player has; -1: no limit.
  int32_t skips = -1;
  // Milliseconds for each move.
  int32_t timeLimit = 25000;
  // The generator's state right after seeding (1 to 2147483646); 0: seeded from the clock when the game
  // starts.
  int32_t seed = 0;
  friend bool operator==(const TGameSetup&, const TGameSetup&) = default;
};
