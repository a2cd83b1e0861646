// Sound: sounds made from a few numbers, the mixer of a fixed set of voices, and the device it plays on.
//
// The game makes every sound once, at start-up, from a shape (notes, envelope, harmonics) into a buffer of
// samples, and hands the buffers to the mixer before the device starts. The frame loop then asks for sounds
// through a queue of one producer (the frame loop) and one consumer (the device's callback), which neither
// side ever waits on; the callback mixes a fixed number of voices from those buffers, never allocating.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// Samples a second of every sound and of the device: mono, 16-bit.
inline constexpr int kSoundRate = 48000;
// Sample frames the device asks for at a time, 10 ms (at most 1024: a request waits at most one such buffer).
inline constexpr int kSoundBufferFrames = 480;

// One note of a sound: its pitch, when it begins after the sound's start, and its loudness to the others.
struct TNote {
  float hz = 440.0f;
  float start = 0.0f;
  float gain = 1.0f;
};

// What a sound is made from. Every note has the same envelope: a linear rise over `attack` seconds, then an
// exponential fall with time constant `decay`; the whole sound fades to silence over its last milliseconds.
struct TSoundShape {
  // Whole length in seconds.
  float seconds = 0.1f;
  float attack = 0.005f;
  float decay = 0.05f;
  std::array<TNote, 4> notes{};
  int noteCount = 1;
  // Loudness of harmonics 1 to 4 (the note itself first).
  std::array<float, 4> harmonics{1.0f, 0.0f, 0.0f, 0.0f};
  // The pitch a note ends at, as a factor of its start (1 steady; 0.7 falls by that much).
  float glide = 1.0f;
  // The loudest sample, as a fraction of full scale.
  float peak = 0.1f;
};

// The samples of a shape at kSoundRate: the first and the last are 0, the loudest is the shape's peak. The
// same shape gives the same samples every time.
std::vector<int16_t> MakeSound(const TSoundShape& shape);

// Mixes the sounds it was given on a fixed set of voices. One thread (the frame loop) asks, one other (the
// device's callback) mixes; nothing either does waits on the other, and mixing never allocates.
class TMixer {
 public:
  // Voices that can sound at once: a request finding them all busy is dropped.
  static constexpr int kVoices = 8;
  // Sounds it can be given.
  static constexpr int kMaxSounds = 64;
  // Requests that can wait between two callbacks: one more is dropped.
  static constexpr int kQueued = 64;
  // Frames over which voices stopped all at once fade out, so that stopping makes no click.
  static constexpr int kStopFadeFrames = 240;

  // The sounds by number (at most kMaxSounds). Given before the device starts (by the thread that starts it),
  // and never changed while it plays.
  void SetSounds(std::vector<std::vector<int16_t>> sounds);
  int SoundCount() const { return static_cast<int>(sounds_.size()); }

  // From the frame loop: play sound `number` from `delayFrames` sample frames after the next callback
  // begins. False when it was dropped (a number past kMaxSounds, or the queue is full); a number the mixer
  // was given no sound for plays nothing.
  bool Play(int number, int delayFrames = 0);
  // From the frame loop: every voice fades out at once, and what waits in the queue before it is dropped.
  void StopAll();
  // The gain of everything mixed (0 silent, 1 full), reached over the next callback without a step.
  void SetVolume(float volume);
  float Volume() const { return volume_.load(std::memory_order_relaxed); }

  // From the callback: fills `frames` samples. Takes the waiting requests first, so a request made before
  // a callback begins sounds in that callback's buffer (at its delay).
  void Mix(int16_t* out, int frames);
  // Voices that have begun to sound (their first sample mixed) since the mixer was made.
  uint64_t VoicesBegun() const { return begun_.load(std::memory_order_acquire); }
  // Voices sounding or waiting to, as of the end of the last Mix.
  int BusyVoices() const { return busy_.load(std::memory_order_relaxed); }

 private:
  struct TRequest {
    int32_t sound = 0;  // -1: stop all
    int32_t delay = 0;
  };
  struct TVoice {
    const int16_t* samples = nullptr;
    int32_t length = 0;
    int32_t position = 0;
    int32_t delay = 0;
    int32_t fade = 0;  // frames left of a stop's fade-out; 0 none
  };
  bool Push(const TRequest& request);
  void Take(const TRequest& request);

  std::vector<std::vector<int16_t>> sounds_;
  std::array<TRequest, kQueued> queue_{};
  std::atomic<uint32_t> head_{0};  // next slot the frame loop writes
  std::atomic<uint32_t> tail_{0};  // next slot the callback reads
  std::array<TVoice, kVoices> voices_{};
  std::atomic<float> volume_{1.0f};
  float gain_ = 1.0f;  // the gain the last callback ended at (the callback's own)
  std::atomic<uint64_t> begun_{0};
  std::atomic<int> busy_{0};
};

// The one mixer the game's sounds play on.
TMixer& SoundMixer();
// Makes the sounds the mixer is given: called once, on the device's thread, before the device opens.
using SoundMaker = std::vector<std::vector<int16_t>> (*)();
// Opens the sound device, when the window system plays sound (SDL's does; the tests' does not), on a thread
// of its own so that no frame waits for it: SDL's audio device as SDL_AUDIODRIVER chooses, playing
// SoundMixer(). Without a device, or with a driver that does not exist, the game plays on silently; a device
// that could be had but would not open is told on stderr in one line, once. A device that is lost (unplugged)
// is closed and opened again once it can be. Calling it again does nothing.
void StartSound(SoundMaker make);
// Closes the device and lets its thread end, waiting for it a bounded time. Safe when it was never started.
void StopSound();
// Whether the device is open and playing now.
bool SoundPlaying();

namespace platform {
// The SDL device behind StartSound, for a benchmark that plays without a window. Start makes the sounds
// (when the mixer has none) and opens the device, on its thread; Stop ends that thread (bounded) and is safe
// when Start was not called.
void StartSdlSound(TMixer& mixer, SoundMaker make);
void StopSdlSound();
bool SdlSoundPlaying();
}  // namespace platform
