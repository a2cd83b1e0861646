// pzSound: the sounds made and handed to the mixer, the volume and mute, and their place in config.ini.
#include "sound/sound.h"

#include <algorithm>
#include <array>

#include "platform/audio.h"
#include "platform/platform.h"
#include "settings/settings.h"

int& pzSound::Volume = pzSettings::Volume;
int& pzSound::Muted = pzSettings::Muted;

namespace {

// The gain of each step: each about half again the one below.
constexpr std::array<float, pzSound::kMaxVolume> kGains = {0.2f, 0.35f, 0.5f, 0.7f, 1.0f};

bool started = false;
// When the player last changed the sound, on the platform's clock; none yet.
bool changed = false;
int32_t changedAt = 0;

void Apply() { SoundMixer().SetVolume(pzSound::Output()); }

// The player changed the sound: applied, kept, and noted for a game to show.
void Changed() {
  Apply();
  pzSound::SaveSetting();
  changed = true;
  changedAt = MilliSecs();
}

// A tap at the level just chosen, so that the player hears it: one buffer late, once the mixer's gain has
// moved to the new level (it moves over one buffer).
void PlayLevel() { pzSound::Play(GameSound::kMenu, kSoundBufferFrames); }

}  // namespace

void pzSound::LoadSetting() {
  pzSettings::LoadSetting(pzSettings::SettingOf(&pzSettings::Volume));
  pzSettings::LoadSetting(pzSettings::SettingOf(&pzSettings::Muted));
  Apply();
}

void pzSound::SaveSetting() {
  pzSettings::Set(pzSettings::SettingOf(&pzSettings::Volume), Volume);
  pzSettings::Set(pzSettings::SettingOf(&pzSettings::Muted), Muted);
}

void pzSound::Start() {
  if (started) return;
  started = true;
  Apply();
  StartSound(MakeGameSounds);
}

void pzSound::Play(GameSound sound, int32_t delay) {
  // Without a device nothing waits to be played: a device opened later begins with no backlog.
  if (Muted != 0 || !SoundPlaying()) return;
  SoundMixer().Play(static_cast<int>(sound), delay);
}

void pzSound::StopAll() {
  if (SoundPlaying()) SoundMixer().StopAll();
}

void pzSound::ToggleMute() {
  Muted = Muted != 0 ? 0 : 1;
  // What was playing goes quiet with the mute (the mixer's gain falls to 0 over one buffer); the sound coming
  // back is heard at once.
  Changed();
  PlayLevel();
}

void pzSound::SetVolume(int volume) {
  Volume = std::clamp(volume, kMinVolume, kMaxVolume);
  Muted = 0;
  Changed();
  PlayLevel();
}

void pzSound::StepVolume(int direction) { SetVolume(Volume + (direction > 0 ? 1 : direction < 0 ? -1 : 0)); }

bool pzSound::ChangedWithin(int32_t milliseconds) {
  if (!changed) return false;
  // Compared as a difference: the clock wraps.
  const auto since =
      static_cast<int32_t>(static_cast<uint32_t>(MilliSecs()) - static_cast<uint32_t>(changedAt));
  return since >= 0 && since < milliseconds;
}

float pzSound::Gain(int volume) {
  return kGains[static_cast<size_t>(std::clamp(volume, kMinVolume, kMaxVolume) - 1)];
}

float pzSound::Output() { return Muted != 0 ? 0.0f : Gain(Volume); }
