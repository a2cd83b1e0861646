// The game's sounds as shapes: short, soft and made of a few notes each; the clears on one pentatonic scale.
#include "sound/sounds.h"

#include <algorithm>
#include <array>

namespace {

// The major pentatonic scale from C5: a clear after a clear is always the next note up, and any two of its
// notes sound well together.
constexpr std::array<float, kClearNotes> kScale = {523.25f,  587.33f,  659.26f,  783.99f,  880.00f,
                                                   1046.50f, 1174.66f, 1318.51f, 1567.98f, 1760.00f,
                                                   2093.00f, 2349.32f, 2637.02f, 3135.96f};

TSoundShape Shape(float seconds, float attack, float decay, std::initializer_list<TNote> notes,
                  std::array<float, 4> harmonics, float glide, float peak) {
  TSoundShape shape;
  shape.seconds = seconds;
  shape.attack = attack;
  shape.decay = decay;
  shape.noteCount = 0;
  for (const TNote& note : notes) shape.notes[static_cast<size_t>(shape.noteCount++)] = note;
  shape.harmonics = harmonics;
  shape.glide = glide;
  shape.peak = peak;
  return shape;
}

}  // namespace

GameSound ClearNote(int n) {
  return static_cast<GameSound>(static_cast<int>(GameSound::kClear) + std::clamp(n, 0, kClearNotes - 1));
}

TSoundShape GameSoundShape(int sound) {
  if (sound >= static_cast<int>(GameSound::kClear)) {
    // A small bell: the note with its octave and twelfth, ringing out.
    const float hz =
        kScale[static_cast<size_t>(std::min(sound - static_cast<int>(GameSound::kClear), kClearNotes - 1))];
    return Shape(0.35f, 0.003f, 0.09f, {{hz, 0.0f, 1.0f}}, {1.0f, 0.45f, 0.2f, 0.08f}, 1.0f, 0.11f);
  }
  switch (static_cast<GameSound>(sound)) {
    case GameSound::kPlaced:  // a soft wooden knock
      return Shape(0.09f, 0.002f, 0.022f, {{330.0f, 0.0f, 1.0f}}, {1.0f, 0.3f, 0.1f, 0.0f}, 0.85f, 0.11f);
    case GameSound::kRefused:  // a low, dull double buzz
      return Shape(0.16f, 0.004f, 0.05f, {{147.0f, 0.0f, 1.0f}, {139.0f, 0.06f, 0.8f}},
                   {1.0f, 0.0f, 0.4f, 0.0f}, 1.0f, 0.10f);
    case GameSound::kSkipped:  // one tone sliding down
      return Shape(0.22f, 0.006f, 0.08f, {{494.0f, 0.0f, 1.0f}}, {1.0f, 0.2f, 0.0f, 0.0f}, 0.75f, 0.10f);
    case GameSound::kTimedOut:  // two hollow notes falling a fifth: the time is gone
      return Shape(0.38f, 0.005f, 0.09f, {{392.0f, 0.0f, 1.0f}, {262.0f, 0.15f, 1.0f}},
                   {1.0f, 0.0f, 0.33f, 0.0f}, 1.0f, 0.11f);
    case GameSound::kTick:
      return Shape(0.05f, 0.001f, 0.012f, {{1568.0f, 0.0f, 1.0f}}, {1.0f, 0.0f, 0.0f, 0.0f}, 1.0f, 0.06f);
    case GameSound::kTickHigh:
      return Shape(0.05f, 0.001f, 0.012f, {{1760.0f, 0.0f, 1.0f}}, {1.0f, 0.0f, 0.0f, 0.0f}, 1.0f, 0.07f);
    case GameSound::kOver:  // three notes falling to rest
      return Shape(1.2f, 0.005f, 0.3f,
                   {{783.99f, 0.0f, 1.0f}, {659.26f, 0.18f, 1.0f}, {523.25f, 0.36f, 1.0f}},
                   {1.0f, 0.4f, 0.15f, 0.0f}, 1.0f, 0.11f);
    case GameSound::kNewBest:  // four notes climbing to the octave
      return Shape(
          1.4f, 0.005f, 0.3f,
          {{523.25f, 0.0f, 1.0f}, {659.26f, 0.12f, 1.0f}, {783.99f, 0.24f, 1.0f}, {1046.5f, 0.36f, 1.0f}},
          {1.0f, 0.4f, 0.15f, 0.05f}, 1.0f, 0.11f);
    case GameSound::kDailyOver:  // the day's deal done: up, down, and up to the octave
      return Shape(
          1.3f, 0.005f, 0.3f,
          {{523.25f, 0.0f, 1.0f}, {783.99f, 0.15f, 1.0f}, {659.26f, 0.3f, 1.0f}, {1046.5f, 0.45f, 1.0f}},
          {1.0f, 0.3f, 0.1f, 0.0f}, 1.0f, 0.11f);
    case GameSound::kMenu:  // a quiet tap
      return Shape(0.05f, 0.002f, 0.012f, {{880.0f, 0.0f, 1.0f}}, {1.0f, 0.2f, 0.0f, 0.0f}, 1.0f, 0.06f);
    default:
      return Shape(0.05f, 0.002f, 0.012f, {}, {1.0f, 0.0f, 0.0f, 0.0f}, 1.0f, 0.0f);
  }
}

std::vector<std::vector<int16_t>> MakeGameSounds() {
  std::vector<std::vector<int16_t>> sounds;
  sounds.reserve(kGameSounds);
  for (int sound = 0; sound < kGameSounds; ++sound) sounds.push_back(MakeSound(GameSoundShape(sound)));
  return sounds;
}
