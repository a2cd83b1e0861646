// pzSound: the sounds made and handed to the mixer, the volume and mute, and their place in config.ini.
#include "sound/sound.h"

#include <algorithm>
#include <array>
#include <string>

#include "ini/ini.h"
#include "platform/audio.h"
#include "settings/settings.h"

int pzSound::Volume = pzSound::kDefaultVolume;
int pzSound::Muted = 0;

namespace {

constexpr char kSection[] = "Sound";
constexpr char kVolumeKey[] = "Volume";
constexpr char kMuteKey[] = "Mute";

// The gain of each step: each about half again the one below.
constexpr std::array<float, pzSound::kMaxVolume> kGains = {0.2f, 0.35f, 0.5f, 0.7f, 1.0f};

bool started = false;

void Apply() { SoundMixer().SetVolume(pzSound::Output()); }

}  // namespace

void pzSound::LoadSetting() {
  Volume = kDefaultVolume;
  Muted = 0;
  if (!pzSettings::ini) return;
  const std::string volume = pzSettings::ini->GetSectionValue(kSection, kVolumeKey);
  if (!volume.empty()) Volume = std::clamp(TextToInt(volume), kMinVolume, kMaxVolume);
  Muted = TextToInt(pzSettings::ini->GetSectionValue(kSection, kMuteKey)) != 0 ? 1 : 0;
  Apply();
}

void pzSound::SaveSetting() {
  pzSettings::StoreValue(kSection, kVolumeKey, std::to_string(Volume));
  pzSettings::StoreValue(kSection, kMuteKey, std::to_string(Muted));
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
  // What was playing goes quiet with the mute (the mixer's gain falls to 0 over one buffer).
  Apply();
  SaveSetting();
}

void pzSound::SetVolume(int volume) {
  Volume = std::clamp(volume, kMinVolume, kMaxVolume);
  Muted = 0;
  Apply();
  SaveSetting();
}

void pzSound::StepVolume(int direction) { SetVolume(Volume + (direction > 0 ? 1 : direction < 0 ? -1 : 0)); }

float pzSound::Gain(int volume) {
  return kGains[static_cast<size_t>(std::clamp(volume, kMinVolume, kMaxVolume) - 1)];
}

float pzSound::Output() { return Muted != 0 ? 0.0f : Gain(Volume); }
