// pzSound: the game's sounds on the device, at the player's volume or muted; the setting kept in config.ini.
#pragma once

#include <cstdint>

#include "sound/sounds.h"

class pzSound {
 public:
  pzSound() = delete;

  // The volume in steps, kMinVolume to kMaxVolume; moderate (kDefaultVolume) until the player changes it.
  static constexpr int kMinVolume = 1;
  static constexpr int kMaxVolume = 5;
  static constexpr int kDefaultVolume = 3;
  // The settings' own values (rows of their table, kept in config.ini under [Sound] as Volume and Mute).
  static int& Volume;
  // Non-zero while muted: nothing is played.
  static int& Muted;

  // Reads both from config.ini again, as the settings were loaded (a file without the section gives the
  // default, a value out of range is brought into it), and hands the volume to the mixer.
  static void LoadSetting();
  // Saves both as the settings save them: each only once the player has changed it from its default.
  static void SaveSetting();

  // Makes every sound and opens the device (off the path to the first frame: call it once the first frame is
  // shown). Calling it again does nothing.
  static void Start();
  // Plays a sound after delay sample frames, unless muted.
  static void Play(GameSound sound, int32_t delay = 0);
  // Every sound playing fades out at once (a game paused, or left).
  static void StopAll();

  // The player's changes, each saved at once: mute on and off; the volume a step up (+1) or down (-1),
  // which also ends a mute; the volume set to a step, also ending a mute.
  static void ToggleMute();
  static void StepVolume(int direction);
  static void SetVolume(int volume);
  // Whether the player changed the sound (mute, volume) within the last `milliseconds`.
  static bool ChangedWithin(int32_t milliseconds);
  // The gain volume step v plays at (0 to 1).
  static float Gain(int volume);
  // What the mixer is told: the gain of the volume, 0 while muted.
  static float Output();
};
