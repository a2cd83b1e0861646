// TGameEvent: what a game did in a frame, raised by the rules where they decide it, as plain values.
#pragma once

#include <array>
#include <cstdint>

// What happened.
enum class GameEventKind : uint8_t {
  // A piece was placed: piece, cell, player, the rectangles it cleared and their points.
  kPlaced,
  // A placement was refused: cell, player, reason. Nothing changed.
  kRefused,
  // The current piece was skipped: piece, player, cause, its cost (0 when the skip ended the game).
  kSkipped,
  // The move's time passed a whole second in its last five: seconds is how many are left (5 to 1).
  kTick,
  // The turn passed: player is the one now to move.
  kTurn,
  kPaused,
  kResumed,
  // The game is over: scores holds each player's final score.
  kOver,
};

// Why a placement was refused, as the board decided it.
enum class RefusalReason : uint8_t { kOffBoard, kTaken };

// Why a piece was skipped.
enum class SkipCause : uint8_t { kPlayer, kTimer };

// One rectangle a placement cleared: its top-left cell, its size in cells and its points.
struct TClearedRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
  int32_t points = 0;

  bool operator==(const TClearedRect&) const = default;
};

struct TGameEvent {
  // Rectangles that one placement can clear: each holds a cell the piece filled (a board never holds a
  // filled rectangle between moves) and cleared rectangles never overlap, so a piece of 9 cells clears 9 at
  // most.
  static constexpr int kMaxClears = 9;
  // Players whose final score an end reports.
  static constexpr int kMaxPlayers = 2;

  GameEventKind kind = GameEventKind::kTurn;
  // The player who moved (placed, refused, skipped), the one now to move (turn), else the player to move.
  int32_t player = 0;
  // The piece's index in the piece set (placed, skipped); -1 for none or a shape outside the set.
  int32_t piece = -1;
  // The board cell the piece's box was centred on (placed, refused); -1, -1 off the board.
  int32_t x = -1;
  int32_t y = -1;
  // Placed: the points of its clears. Skipped: the points it cost, 7, or 0 when it ended the game.
  int32_t points = 0;
  // Placed and skipped: milliseconds the move took, from its start (a pause not counted).
  int32_t elapsed = 0;
  // Tick: whole seconds left. Every event: the game's time per move in milliseconds.
  int32_t seconds = 0;
  int32_t timeLimit = 0;
  RefusalReason reason = RefusalReason::kOffBoard;
  SkipCause cause = SkipCause::kPlayer;
  // Placed: the rectangles cleared, in the order the board found them.
  int32_t clearCount = 0;
  std::array<TClearedRect, kMaxClears> clears{};
  // Over: the final scores of the first scoreCount players.
  int32_t scoreCount = 0;
  std::array<int32_t, kMaxPlayers> scores{};

  bool operator==(const TGameEvent&) const = default;
};
