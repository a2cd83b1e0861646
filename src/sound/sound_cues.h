// What is heard for each thing that happens in a game: the event -> sound table.
#pragma once

#include <array>
#include <cstdint>

#include "play/game_events.h"
#include "sound/sounds.h"

struct TGameRecord;

// One sound to play, and how long after the frame that asked for it, in sample frames.
struct TSoundCue {
  GameSound sound = GameSound::kPlaced;
  int32_t delay = 0;

  bool operator==(const TSoundCue&) const = default;
};

// The cues of one event: a placement with every clear it made is the most (its knock, then one note a clear).
struct TSoundCues {
  std::array<TSoundCue, 1 + TGameEvent::kMaxClears> cues{};
  int32_t count = 0;

  void Add(GameSound sound, int32_t delay) { cues[static_cast<size_t>(count++)] = {sound, delay}; }
};

// A clear's first note follows the knock by this much, and each further clear of the move the one before.
inline constexpr int32_t kClearDelay = kSoundRate * 6 / 100;
inline constexpr int32_t kClearStep = kSoundRate * 9 / 100;
// The end follows the last move's own sounds by this much.
inline constexpr int32_t kEndDelay = kSoundRate * 15 / 100;
// A move's last seconds are counted out only when it has this much time in all (milliseconds).
inline constexpr int32_t kTickedTimeLimit = 10000;

// What an event of the game sounds like; nothing for a turn passing, a pause or the end (the end sounds once
// it is recorded, as a new best or the day's result or plainly).
//  - placed: the knock, then each clear as a note of the scale, in order of size (a 2x2 lowest, a 3x3
//    highest), each further clear of the move a step higher than its size alone would be;
//  - refused (off the board or on a taken cell), skipped by the player, lost to the timer: a sound each;
//  - the last five seconds of a move of 10 s or more: a tick each, higher at 2 and 1.
TSoundCues CuesForEvent(const TGameEvent& event);
// The end of a game as recorded: a new best score, the day's result, or the plain end.
TSoundCue CueForEnd(const TGameRecord& record);
