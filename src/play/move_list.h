// A game's moves as a replay keeps them: for each move the cell the piece was centred on or a skip (by the
// player or by the timer), and the time it took; their text form and its reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/game_events.h"

struct TReplayMove {
  bool skip = false;
  // The board cell the piece's box was centred on; unused for a skip.
  int32_t x = 0;
  int32_t y = 0;
  SkipCause cause = SkipCause::kPlayer;
  // Milliseconds from the move's start to the move (a pause not counted).
  int32_t elapsed = 0;
  friend bool operator==(const TReplayMove&, const TReplayMove&) = default;
};

// The most moves a move list holds, and the largest cell coordinate (boards are at most 100 cells a side).
inline constexpr size_t kMostReplayMoves = 200000;
inline constexpr int32_t kMostReplayCell = 99;

// The moves as one line: each move "x.y:ms" for a placement, "s:ms" for the player's skip and "t:ms" for the
// timer's (each as records.ini writes a move), one space between them ("2.3:1520 s:800 t:25016"). Empty for
// no moves.
std::string MoveListText(const std::vector<TReplayMove>& moves);

// The moves a text holds when it is exactly that form: decimal numbers without signs or leading zeros, cells
// 0 to 99, times 0 to 2147483647, at most kMostReplayMoves moves. None for anything else, with one line in
// why that says where it breaks ("Move 4 is not a cell or a skip."). Any bytes at all may be given.
std::optional<std::vector<TReplayMove>> ReadMoveList(std::string_view text, std::string& why);
