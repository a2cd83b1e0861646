// The game's sounds: what each is for, and the few numbers each is made from.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio.h"

// Every sound the game makes, by number (the mixer's numbers).
enum class GameSound : int32_t {
  kPlaced = 0,
  kRefused,
  kSkipped,
  // A move lost to the timer: not the skip's sound.
  kTimedOut,
  // The last five seconds of a move: 5, 4 and 3 soft, 2 and 1 a little higher.
  kTick,
  kTickHigh,
  kOver,
  kNewBest,
  // The end of today's scored deal.
  kDailyOver,
  // A menu row pressed, a setting stepped.
  kMenu,
  // Clears: kClear + n is note n of the scale, rising (clears are always notes of this one scale).
  kClear,
};

// Notes of the scale the clears are played on.
inline constexpr int kClearNotes = 14;
// Sounds in all.
inline constexpr int kGameSounds = static_cast<int>(GameSound::kClear) + kClearNotes;

// The sound that is note n (0 lowest) of the clears' scale; notes past the top are the top note.
GameSound ClearNote(int n);
// The shape sound number `sound` is made from.
TSoundShape GameSoundShape(int sound);
// Every sound made from its shape, in number order.
std::vector<std::vector<int16_t>> MakeGameSounds();
