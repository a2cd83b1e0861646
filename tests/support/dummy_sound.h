// The game's sounds on SDL's dummy audio driver, whose device thread runs the mixer's callback as a real one
// does, and a count of the voices it begins.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "platform/audio.h"
#include "sound/sounds.h"

// Opens the dummy device with the game's sounds; true once it plays (within five seconds).
inline bool StartDummySound() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::StartSdlSound(SoundMixer(), MakeGameSounds);
  for (int i = 0; i < 5000 && !SoundPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return SoundPlaying();
}

// Voices begun by the callback since `before`, once `expected` have (or two seconds passed), and then a dozen
// callbacks more: anything else asked would have begun by then.
inline uint64_t VoicesBegunSince(uint64_t before, uint64_t expected) {
  for (int i = 0; i < 2000 && SoundMixer().VoicesBegun() - before < expected; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  return SoundMixer().VoicesBegun() - before;
}
