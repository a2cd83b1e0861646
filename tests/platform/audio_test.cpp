// Tests of the sound synthesis and the mixer: silence at both ends, the voices summed at the volume, the
// limits of voices and queue, and stopping without a click.
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

TSoundShape Tone(float hz, float seconds, float peak) {
  TSoundShape shape;
  shape.seconds = seconds;
  shape.decay = 1.0f;
  shape.notes[0] = {hz, 0.0f, 1.0f};
  shape.peak = peak;
  return shape;
}

int Loudest(const std::vector<int16_t>& samples) {
  int loudest = 0;
  for (const int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  return loudest;
}

// Mixes `frames` samples, callback by callback as the device asks for them.
std::vector<int16_t> MixFor(TMixer& mixer, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames));
  for (int at = 0; at < frames; at += kSoundBufferFrames)
    mixer.Mix(out.data() + at, std::min(kSoundBufferFrames, frames - at));
  return out;
}

TEST(MakeSound, StartsAndEndsAtSilenceAndPeaksWhereTheShapeSays) {
  TSoundShape shape = Tone(440.0f, 0.2f, 0.25f);
  shape.noteCount = 2;
  shape.notes[1] = {660.0f, 0.05f, 0.5f};
  shape.harmonics = {1.0f, 0.5f, 0.25f, 0.1f};
  shape.glide = 0.8f;
  const std::vector<int16_t> samples = MakeSound(shape);
  ASSERT_EQ(samples.size(), static_cast<size_t>(0.2 * kSoundRate));
  EXPECT_EQ(samples.front(), 0);
  EXPECT_EQ(samples.back(), 0);
  EXPECT_NEAR(Loudest(samples), 0.25 * 32767, 1.0);
  // The fade at the end leaves no step: the last samples are all near silence.
  for (size_t i = samples.size() - 10; i < samples.size(); ++i) EXPECT_LT(std::abs(samples[i]), 200) << i;
  EXPECT_EQ(MakeSound(shape), samples) << "the same shape must give the same samples";
}

TEST(Mixer, SumsTheVoicesAtTheVolumeAndHonoursEachDelay) {
  const std::vector<int16_t> a = MakeSound(Tone(440.0f, 0.05f, 0.2f));
  const std::vector<int16_t> b = MakeSound(Tone(700.0f, 0.05f, 0.3f));
  TMixer mixer;
  mixer.SetSounds({a, b});
  constexpr int kDelay = 700;  // past the first callback's buffer
  ASSERT_TRUE(mixer.Play(0));
  ASSERT_TRUE(mixer.Play(1, kDelay));
  const std::vector<int16_t> out = MixFor(mixer, 4096);
  for (size_t i = 0; i < out.size(); ++i) {
    const int expected =
        (i < a.size() ? a[i] : 0) + (i >= kDelay && i - kDelay < b.size() ? b[i - kDelay] : 0);
    ASSERT_EQ(out[i], expected) << i;
  }
  EXPECT_EQ(mixer.VoicesBegun(), 2u);
  EXPECT_EQ(mixer.BusyVoices(), 0);

  // At half the volume (reached over one callback, then held) every sample is half.
  mixer.SetVolume(0.5f);
  MixFor(mixer, kSoundBufferFrames);
  mixer.Play(1);
  const std::vector<int16_t> half = MixFor(mixer, static_cast<int>(b.size()));
  for (size_t i = 0; i < b.size(); ++i) ASSERT_NEAR(half[i], b[i] * 0.5, 1.0) << i;
}

TEST(Mixer, EveryVoiceBusyStaysBelowFullScaleAndMoreAreDropped) {
  // The loudest a game's sound may be: with every voice playing it at its peak at once, below full scale.
  const float peak = 0.95f / TMixer::kVoices;
  const std::vector<int16_t> loud = MakeSound(Tone(440.0f, 0.1f, peak));
  TMixer mixer;
  mixer.SetSounds({loud});
  for (int i = 0; i < TMixer::kVoices + 3; ++i) ASSERT_TRUE(mixer.Play(0));
  const std::vector<int16_t> out = MixFor(mixer, static_cast<int>(loud.size()));
  EXPECT_EQ(mixer.VoicesBegun(), static_cast<uint64_t>(TMixer::kVoices))
      << "requests past the voices are dropped";
  EXPECT_LT(Loudest(out), 32767);
  EXPECT_NEAR(Loudest(out), TMixer::kVoices * Loudest(loud), TMixer::kVoices);

  // A queue that is never taken fills, and then refuses.
  TMixer idle;
  idle.SetSounds({loud});
  for (int i = 0; i < TMixer::kQueued; ++i) ASSERT_TRUE(idle.Play(0));
  EXPECT_FALSE(idle.Play(0));
  EXPECT_FALSE(idle.Play(TMixer::kMaxSounds)) << "no such sound";
}

TEST(Mixer, StopAllFadesOutWithoutAStepAndDropsWhatHasNotBegun) {
  const std::vector<int16_t> tone = MakeSound(Tone(200.0f, 0.5f, 0.5f));
  TMixer mixer;
  mixer.SetSounds({tone});
  mixer.Play(0);
  MixFor(mixer, 4 * kSoundBufferFrames);
  mixer.Play(0, 100000);  // waiting: never to begin
  mixer.StopAll();
  const std::vector<int16_t> out = MixFor(mixer, 4 * kSoundBufferFrames);
  // A 200 Hz tone at half scale moves at most ~1000 a sample; a cut would jump by up to 16000.
  for (size_t i = 1; i < out.size(); ++i) ASSERT_LT(std::abs(out[i] - out[i - 1]), 1200) << i;
  for (size_t i = TMixer::kStopFadeFrames; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
  EXPECT_EQ(mixer.BusyVoices(), 0);
  EXPECT_EQ(mixer.VoicesBegun(), 1u);

  // The volume falls to 0 over one callback, not at once (a mute makes no click either).
  mixer.Play(0);
  MixFor(mixer, 4 * kSoundBufferFrames);
  mixer.SetVolume(0.0f);
  const std::vector<int16_t> muted = MixFor(mixer, 2 * kSoundBufferFrames);
  for (size_t i = 1; i < muted.size(); ++i) ASSERT_LT(std::abs(muted[i] - muted[i - 1]), 1200) << i;
  for (size_t i = kSoundBufferFrames; i < muted.size(); ++i) ASSERT_EQ(muted[i], 0) << i;
}

}  // namespace
