// Cost of the sound: the callback mixing every voice, per second of sound, beside a plain sum of as many
// streams (its floor); and the delay from a request to its first sample leaving the callback of SDL's device
// (the dummy driver: a real device thread, no hardware), beside the device buffer it is bounded by.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "sound/sounds.h"

namespace {

// The longest of the game's sounds, so that no voice ends within a benchmark's buffers.
int LongestSound(const std::vector<std::vector<int16_t>>& sounds) {
  int longest = 0;
  for (int i = 1; i < static_cast<int>(sounds.size()); ++i)
    if (sounds[static_cast<size_t>(i)].size() > sounds[static_cast<size_t>(longest)].size()) longest = i;
  return longest;
}

// One callback's worth at a time with every voice busy; counters: the share of one core it takes per second
// of sound (percent).
void BM_MixEveryVoiceBusy(benchmark::State& state) {
  TMixer mixer;
  const auto sounds = MakeGameSounds();
  const int longest = LongestSound(sounds);
  const auto frames = static_cast<int64_t>(sounds[static_cast<size_t>(longest)].size());
  mixer.SetSounds(sounds);
  mixer.SetVolume(0.7f);
  std::vector<int16_t> out(kSoundBufferFrames);
  int64_t mixed = 0;
  int64_t position = frames;
  for (auto _ : state) {
    if (position + kSoundBufferFrames > frames) {
      for (int v = 0; v < TMixer::kVoices; ++v) mixer.Play(longest);
      position = 0;
    }
    mixer.Mix(out.data(), kSoundBufferFrames);
    benchmark::DoNotOptimize(out.data());
    position += kSoundBufferFrames;
    mixed += kSoundBufferFrames;
  }
  if (mixer.BusyVoices() != TMixer::kVoices) state.SkipWithError("not every voice was busy");
  // Seconds of sound over seconds of processor, inverted: the processor's share, in percent.
  state.counters["core_percent"] =
      benchmark::Counter(static_cast<double>(mixed) / kSoundRate / 100.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixEveryVoiceBusy);

// The floor: as many streams of the same sound (each at its own place in it) summed with no voices, queue or
// volume.
constexpr int kStagger = 97;
void BM_MixFloorPlainSum(benchmark::State& state) {
  const auto sounds = MakeGameSounds();
  const auto& sound = sounds[static_cast<size_t>(LongestSound(sounds))];
  std::vector<int16_t> out(kSoundBufferFrames);
  int64_t mixed = 0;
  size_t position = 0;
  for (auto _ : state) {
    if (position + kSoundBufferFrames + kStagger * TMixer::kVoices > sound.size()) position = 0;
    for (int i = 0; i < kSoundBufferFrames; ++i) {
      int sum = 0;
      for (int v = 0; v < TMixer::kVoices; ++v)
        sum += sound[position + static_cast<size_t>(i + v * kStagger)];
      out[static_cast<size_t>(i)] = static_cast<int16_t>(sum / TMixer::kVoices);
    }
    benchmark::DoNotOptimize(out.data());
    position += kSoundBufferFrames;
    mixed += kSoundBufferFrames;
  }
  state.counters["core_percent"] =
      benchmark::Counter(static_cast<double>(mixed) / kSoundRate / 100.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixFloorPlainSum);

std::vector<std::vector<int16_t>> OneClick() {
  TSoundShape shape;
  shape.seconds = 0.002f;
  return {MakeSound(shape)};
}

// From a request (made at a random moment between two callbacks, as a frame's are) to the callback that has
// mixed its first sample returning; manual time is that delay. Counters: the 95th percentile and the longest
// delay, and the device buffer, in milliseconds.
void BM_RequestToFirstSample(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  static TMixer mixer;
  platform::StartSdlSound(mixer, OneClick);
  for (int i = 0; i < 2000 && !platform::SdlSoundPlaying(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!platform::SdlSoundPlaying()) {
    state.SkipWithError("the dummy sound device did not open");
    return;
  }
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pause(0, 10'000);
  std::vector<double> delays;
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    const uint64_t before = mixer.VoicesBegun();
    const auto asked = std::chrono::steady_clock::now();
    mixer.Play(0);
    while (mixer.VoicesBegun() == before) std::this_thread::yield();
    const std::chrono::duration<double> delay = std::chrono::steady_clock::now() - asked;
    state.SetIterationTime(delay.count());
    delays.push_back(delay.count());
  }
  platform::StopSdlSound();
  std::sort(delays.begin(), delays.end());
  state.counters["p95_ms"] = delays[delays.size() * 95 / 100] * 1000.0;
  state.counters["longest_ms"] = delays.back() * 1000.0;
  state.counters["buffer_ms"] = 1000.0 * kSoundBufferFrames / kSoundRate;
}
BENCHMARK(BM_RequestToFirstSample)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
