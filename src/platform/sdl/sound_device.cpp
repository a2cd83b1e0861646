// The sound device: SDL's audio device, opened, watched and opened again on a thread of its own.
//
// SDL's callback plays a mixer; the thread only opens, looks at and closes the device.
#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/audio.h"

namespace platform {
namespace {

// How often an open device is looked at (a headset unplugged), and how often one is tried again after it
// would not open or was lost.
constexpr auto kWatchEvery = std::chrono::milliseconds(500);
constexpr auto kRetryEvery = std::chrono::seconds(2);
// How long the program's end waits for the thread: a sound server that hangs must not hold the exit.
constexpr auto kStopPatience = std::chrono::milliseconds(1000);

// Says nothing: the handler ALSA's library is given for its error messages.
void SayNothing(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                const char* /*format*/, ...) {}

// ALSA's library writes its own errors to stderr (a machine without a sound card gets a dozen lines at every
// attempt). Its handler is set to one that says nothing, in the copy SDL will load, before SDL loads it.
void QuietAlsaErrors() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  auto* set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(SayNothing);
  // The library stays loaded: SDL uses this very copy, with the handler set.
}

void Fill(void* userdata, Uint8* stream, int bytes) {
  static_cast<TMixer*>(userdata)->Mix(reinterpret_cast<int16_t*>(stream),
                                      bytes / static_cast<int>(sizeof(int16_t)));
}

class SoundThread {
 public:
  void Start(TMixer& mixer, SoundMaker make) {
    std::lock_guard lock(mutex_);
    if (started_) return;
    started_ = true;
    stop_ = false;
    done_ = false;
    mixer_ = &mixer;
    make_ = make;
    // Not even the disk driver's own notices reach stderr. Set here, on the thread that owns SDL's settings.
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (...) {
      done_ = true;  // no thread: the game plays silently
    }
  }

  void Stop() {
    std::unique_lock lock(mutex_);
    if (!started_) return;
    stop_ = true;
    wake_.notify_all();
    const bool ended = finished_.wait_for(lock, kStopPatience, [this] { return done_; });
    lock.unlock();
    if (thread_.joinable()) {
      if (ended) {
        thread_.join();
      } else {
        thread_.detach();
      }
    }
    lock.lock();
    started_ = false;
  }

  bool Playing() const { return playing_.load(std::memory_order_relaxed); }

 private:
  // Opens the device; 0 when it would not open.
  SDL_AudioDeviceID Open() {
    SDL_AudioSpec want{};
    want.freq = kSoundRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kSoundBufferFrames;
    want.callback = Fill;
    want.userdata = mixer_;
    SDL_AudioSpec have{};
    // The format as asked: SDL converts for a device that wants another one.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device != 0) SDL_PauseAudioDevice(device, 0);
    return device;
  }

  void Run() {
    // Made here, not on the frame loop: tens of milliseconds of arithmetic.
    if (mixer_->SoundCount() == 0 && make_ != nullptr) mixer_->SetSounds(make_());
    QuietAlsaErrors();
    // A driver that does not exist, or none that works: silence, without a word.
    const bool subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_AudioDeviceID device = 0;
    bool told = false;
    std::unique_lock lock(mutex_);
    while (subsystem && !stop_) {
      lock.unlock();
      if (device != 0 && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED) {
        // Lost: closed, to be opened again once there is a device.
        SDL_CloseAudioDevice(device);
        device = 0;
      }
      if (device == 0) device = Open();
      playing_.store(device != 0, std::memory_order_relaxed);
      if (device == 0 && !told && SDL_GetNumAudioDevices(0) > 0) {
        // There is a device, and it would not open (busy): said once; a machine without one hears nothing of
        // it.
        std::fprintf(stderr, "tessaly: no sound: %s\n", SDL_GetError());
        told = true;
      }
      lock.lock();
      wake_.wait_for(lock,
                     device != 0 ? std::chrono::duration_cast<std::chrono::milliseconds>(kWatchEvery)
                                 : std::chrono::duration_cast<std::chrono::milliseconds>(kRetryEvery),
                     [this] { return stop_; });
    }
    lock.unlock();
    playing_.store(false, std::memory_order_relaxed);
    if (device != 0) SDL_CloseAudioDevice(device);
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // What SDL kept for this thread (its error text), which it frees by itself only on threads it made.
    SDL_TLSCleanup();
    lock.lock();
    done_ = true;
    finished_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::thread thread_;
  TMixer* mixer_ = nullptr;
  SoundMaker make_ = nullptr;
  bool started_ = false;
  bool stop_ = false;
  bool done_ = false;
  std::atomic<bool> playing_{false};
};

// Never destroyed: a thread left running by a hung sound server must not find it gone at exit.
SoundThread& Device() {
  static auto* device = new SoundThread;
  return *device;
}

}  // namespace

void StartSdlSound(TMixer& mixer, SoundMaker make) { Device().Start(mixer, make); }
void StopSdlSound() { Device().Stop(); }
bool SdlSoundPlaying() { return Device().Playing(); }

}  // namespace platform
