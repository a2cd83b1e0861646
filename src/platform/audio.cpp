// Sound: the synthesis of a shape into samples, the mixer's voices and queue, and the start of the device.
#include "platform/audio.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/platform_state.h"

// Adds up the notes sample by sample in doubles, fades the end, then scales the whole wave once so
// that its loudest sample lands on the shape's peak. Note gains and harmonics therefore set only
// the balance within the sound, not its final loudness.
std::vector<int16_t> MakeSound(const TSoundShape& shape) {
  // At least 2 frames, so that a first and a last sample exist and the fade below has a length
  // above 0 to divide by.
  const int frames = std::max(2, static_cast<int>(std::lround(shape.seconds * kSoundRate)));
  std::vector<double> wave(static_cast<size_t>(frames), 0.0);
  const double dt = 1.0 / kSoundRate;
  const int notes = std::clamp(shape.noteCount, 0, static_cast<int>(shape.notes.size()));
  for (int n = 0; n < notes; ++n) {
    const TNote& note = shape.notes[static_cast<size_t>(n)];
    const int first = std::clamp(static_cast<int>(std::lround(note.start * kSoundRate)), 0, frames);
    // Runs from the note's start to the end of the sound, so a note that begins later goes through
    // the same glide in less time.
    const double length = (frames - first) * dt;
    double phase = 0.0;
    for (int i = first; i < frames; ++i) {
      const double t = (i - first) * dt;
      // The pitch moves exponentially from the note's own to glide times it, over the note's length.
      const double hz = note.hz * std::pow(static_cast<double>(shape.glide), length > 0.0 ? t / length : 0.0);
      const double rise = shape.attack > 0.0f ? std::min(1.0, t / shape.attack) : 1.0;
      const double envelope = rise * std::exp(-t / std::max(1e-4, static_cast<double>(shape.decay)));
      double sample = 0.0;
      for (size_t h = 0; h < shape.harmonics.size(); ++h)
        sample += shape.harmonics[h] * std::sin(phase * static_cast<double>(h + 1));
      wave[static_cast<size_t>(i)] += note.gain * envelope * sample;
      phase += 2.0 * std::numbers::pi * hz * dt;
      // Takes off 64 whole turns. Each harmonic multiplies the phase by a whole number, so its
      // sine is unchanged while the phase stays small enough to keep its precision.
      if (phase > 2.0 * std::numbers::pi * 64.0) phase -= 2.0 * std::numbers::pi * 64.0;
    }
  }
  // The last 8 ms fall to silence along a half cosine, ending at exactly 0.
  const int tail = std::min(frames - 1, kSoundRate / 125);
  for (int i = 0; i < tail; ++i) {
    const double x = static_cast<double>(i + 1) / tail;  // 1/tail .. 1
    wave[static_cast<size_t>(frames - tail + i)] *= 0.5 * (1.0 + std::cos(std::numbers::pi * x));
  }
  wave.front() = 0.0;
  wave.back() = 0.0;
  double loudest = 0.0;
  for (const double v : wave) loudest = std::max(loudest, std::abs(v));
  // A peak of 0.1 puts the loudest sample at 3277. A wave of pure silence gets scale 0 instead of
  // a division by zero.
  const double scale =
      loudest > 0.0 ? std::clamp(static_cast<double>(shape.peak), 0.0, 1.0) * 32767.0 / loudest : 0.0;
  std::vector<int16_t> samples(static_cast<size_t>(frames));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(std::lround(std::clamp(wave[i] * scale, -32767.0, 32767.0)));
  return samples;
}

void TMixer::SetSounds(std::vector<std::vector<int16_t>> sounds) {
  sounds_ = std::move(sounds);
  // Voices hold bare pointers into these buffers, so replacing them while Mix may run would leave
  // a voice reading freed samples.
  if (sounds_.size() > kMaxSounds) sounds_.resize(kMaxSounds);
}

bool TMixer::Push(const TRequest& request) {
  const uint32_t head = head_.load(std::memory_order_relaxed);
  // Both counters only grow and wrap as unsigned numbers, so their difference is the number
  // waiting: head 70 and tail 6 give 64, a full queue. The acquire makes sure the callback has
  // finished with a slot before it is written again.
  if (head - tail_.load(std::memory_order_acquire) >= kQueued) return false;
  queue_[head % kQueued] = request;
  // Published only after the slot is filled, so the callback never reads a half-written request.
  head_.store(head + 1, std::memory_order_release);
  return true;
}

bool TMixer::Play(int number, int delayFrames) {
  // Negative numbers must stop here, because Take reads them as a request to stop everything.
  if (number < 0 || number >= kMaxSounds) return false;
  return Push({number, std::max(0, delayFrames)});
}

void TMixer::StopAll() { Push({-1, 0}); }

void TMixer::SetVolume(float volume) {
  volume_.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

void TMixer::Take(const TRequest& request) {
  if (request.sound < 0) {
    for (TVoice& voice : voices_) {
      if (voice.samples == nullptr) continue;
      // One that has not begun yet never will; one that sounds fades out.
      if (voice.delay > 0 || voice.position == 0) {
        voice = TVoice{};
      } else if (voice.fade == 0) {
        voice.fade = kStopFadeFrames;
      }
    }
    return;
  }
  if (static_cast<size_t>(request.sound) >= sounds_.size()) return;
  const auto& sound = sounds_[static_cast<size_t>(request.sound)];
  if (sound.empty()) return;
  for (TVoice& voice : voices_) {
    if (voice.samples != nullptr) continue;
    voice.samples = sound.data();
    voice.length = static_cast<int32_t>(sound.size());
    voice.position = 0;
    // Mix counts this down one per frame: a delay of 1000 with buffers of 480 begins at frame 40
    // of the third buffer.
    voice.delay = request.delay;
    voice.fade = 0;
    return;
  }
}

void TMixer::Mix(int16_t* out, int frames) {
  const uint32_t head = head_.load(std::memory_order_acquire);
  uint32_t tail = tail_.load(std::memory_order_relaxed);
  for (; tail != head; ++tail) Take(queue_[tail % kQueued]);
  tail_.store(tail, std::memory_order_release);

  const float target = volume_.load(std::memory_order_relaxed);
  const float start = gain_;
  // The gain moves a little each frame and reaches the target on the last one, since a jump
  // between buffers would click.
  const float step = frames > 0 ? (target - start) / static_cast<float>(frames) : 0.0f;
  uint64_t begun = 0;
  for (int i = 0; i < frames; ++i) {
    float sum = 0.0f;
    for (TVoice& voice : voices_) {
      if (voice.samples == nullptr) continue;
      if (voice.delay > 0) {
        --voice.delay;
        continue;
      }
      if (voice.position == 0) ++begun;
      float sample = static_cast<float>(voice.samples[voice.position]);
      bool ends = ++voice.position >= voice.length;
      if (voice.fade > 0) {
        // The factor runs from 240/240 down to 1/240, then the voice is freed. The count lives in
        // the voice, so a fade can carry on into the next buffer.
        sample *= static_cast<float>(voice.fade) / kStopFadeFrames;
        ends = ends || --voice.fade == 0;
      }
      sum += sample;
      if (ends) voice = TVoice{};
    }
    const float gain = start + step * static_cast<float>(i + 1);
    // Voices are summed at full level, so two samples of 20000 make 40000 and are held at 32767
    // rather than overflowing 16 bits.
    out[i] = static_cast<int16_t>(std::clamp(sum * gain, -32767.0f, 32767.0f));
  }
  gain_ = target;
  int busy = 0;
  for (const TVoice& voice : voices_) busy += voice.samples != nullptr ? 1 : 0;
  busy_.store(busy, std::memory_order_relaxed);
  if (begun != 0) begun_.fetch_add(begun, std::memory_order_release);
}

TMixer& SoundMixer() {
  static TMixer mixer;
  return mixer;
}

void StartSound(SoundMaker make) {
  const auto& s = platform::Platform();
  if (!s.system || !s.system->PlaysSound()) return;
  platform::StartSdlSound(SoundMixer(), make);
}

void StopSound() { platform::StopSdlSound(); }

bool SoundPlaying() { return platform::SdlSoundPlaying(); }
