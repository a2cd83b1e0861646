// pzSettings: the adjustable settings, read from config.ini at start-up and saved by every setter, and the
// table of settings they are made of.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "textcolour/palette.h"

class TLumoIni;
struct TSetting;

class pzSettings {
 public:
  pzSettings() = delete;

  // Window height in pixels; the width and the whole layout follow from it.
  static inline int Height = 0;
  // Glass look of the board cells: non-zero on.
  static inline int Glass = 0;
  // Fade length of cleared cells in frames, a whole number.
  static inline float FadeTime = 0.0f;
  // Board size in cells of Custom and Hotseat games.
  static inline int GameWidth = 0;
  static inline int GameHeight = 0;
  // Time for each move in milliseconds.
  static inline int Movetime = 0;
  // Moves a game lasts; -1 no limit.
  static inline int Moves = 0;
  // Skips each player has; -1 no limit.
  static inline int Skips = 0;
  // Seed of Custom and Hotseat games; 0 a random sequence. Never saved.
  static inline int Seed = 0;
  // The look: 0 Classic, 1 Colour-safe, 2 Dark (the palette of that number). Saved by name under
  // "Display" / "Look" only once the player has chosen one; what the file holds is read as Classic unless it
  // names a look.
  static inline int Look = 0;
  // The sound's volume in steps, 1 to 5, and whether it is muted (non-zero). Kept in a section of their own,
  // [Sound], each written only once the player has changed it.
  static inline int Volume = 3;
  static inline int Muted = 0;
  // The document bound to config.ini.
  static std::shared_ptr<TLumoIni> ini;

  // The board sizes the settings allow, in cells a side.
  static constexpr int kMinBoard = 3;
  static constexpr int kMaxBoard = 100;
  // Reads config.ini (creating it with defaults when there is none).
  static int Load();
  static int ToggleGlass();
  static int SetFadeTime(int t);
  static int SetMoves(int m);
  static int SetGameWidth(int w);
  static int SetGameHeight(int h);
  static int SetSeed(int s);
  static int SetSkips(int s);
  // Stores look l, counted round the looks (one past the last is the first, one before the first the last),
  // and saves its name, except that Classic is not written into a file that holds no look yet. Returns the
  // new Look.
  static int SetLook(int l);
  // The name of look l ("Classic" for a number that names no look).
  static const char* LookName(int l);

  // Every setting of the table at its default, as a first start without config.ini has them (the document
  // is left as it is).
  static void ResetToDefaults();
  // Reads one setting from the document into its value, brought into its range (its default when the
  // document lacks it, or when the setting is never saved).
  static void LoadSetting(const TSetting& setting);
  // Stores v, kept within the setting's range, and saves its text as the setting says. Returns the value
  // now held.
  static int Set(const TSetting& setting, int v);
  // The value held, as a whole number (the fade length truncated).
  static int Get(const TSetting& setting);
  // What a click on the setting's menu row does: direction +1 steps up, -1 down, 0 (another button)
  // changes nothing; a switch toggles on any of them. Steps saturate: a hand-edited file can hold the
  // largest value, and a step up from it must not wrap round to the most negative one.
  static void Step(const TSetting& setting, int direction);
  // The setting's menu label as its value makes it now ("Pieces: 35", "Skips: Infinate", "Glass: On").
  static std::string Label(const TSetting& setting);
  // The row of the table that holds the class-wide value at `value`.
  static const TSetting& SettingOf(const void* value);

  // Whether text may replace what the file holds under its key now (stored, empty when absent).
  using Replaces = bool (*)(const std::string& stored, const std::string& text);
  // Saves one value: into the document (adding the section when missing) and into config.ini through the
  // store, changing no other key of the file. With replaces, the file's value is kept when it says no (asked
  // under the save's lock, at this save and at any later one that brings a failed save's change). True when
  // it reached the file, or, once the store's writer runs, when the writer has it.
  static bool StoreValue(const std::string& section, const std::string& key, const std::string& text,
                         Replaces replaces = nullptr);
  // The text under key in config.ini as the file holds it now: another copy of the game may have changed it
  // since start-up. Empty when absent, without a document, or when the file was refused at start-up (such a
  // file is not read again).
  static std::string ValueInFile(const std::string& section, const std::string& key);
};

// How a setting's value is held, read from config.ini, kept in its range, written and stepped.
enum class TSettingForm : uint8_t {
  // A whole number in decimal within [least, most]; a click adds or takes `step`.
  kNumber,
  // A count where -1 means no limit: a value below `least` becomes -1 and the step up from -1 gives `least`.
  // A file's value is only brought into [-1, most].
  kLimit,
  // 0 or 1; any number but 0 in the file reads as 1; a click of any button toggles it.
  kSwitch,
  // A whole number held as the float of its `frames` field, written with nine significant digits.
  kFrames,
  // Any number, stored as it is given; a click keeps it within [least, most].
  kFree,
  // A look, written by its name (any other text reads as the default); steps round from the last to the
  // first.
  kLook,
};

// When a setting reaches config.ini.
enum class TSettingSave : uint8_t {
  // The first start writes its default, every change its value.
  kAlways,
  // Only once the player chose a value other than the default; from then on every change, the default too.
  // A row of a section of its own, such as a sound volume, keeps a file without that section until then.
  kOnceChosen,
  // Never: every start begins at the default.
  kNever,
};

// One setting: the class-wide value it is, where config.ini keeps it, its default and range, how a click
// steps it and how the settings menu shows it. A first start writes the default as a plain whole number.
struct TSetting {
  int* value = nullptr;     // the class-wide value; null for a kFrames row
  float* frames = nullptr;  // the class-wide value of a kFrames row
  const char* section = "";
  const char* key = "";  // empty for a row that is never saved
  int def = 0;
  int least = 0;
  int most = INT32_MAX;
  TSettingForm form = TSettingForm::kNumber;
  TSettingSave save = TSettingSave::kAlways;
  int step = 1;
  // The menu row's text before the value; null for a setting the settings menu does not show.
  const char* label = nullptr;
  // The word the menu row shows instead of the number `wordAt`; null for none.
  const char* word = nullptr;
  int wordAt = 0;
};

// Every setting, in the order the settings menu shows them; "Display" holds the first row, so a new file
// holds that section before "Game". A setting the menu does not show and that lives in a section of its
// own, written only once the player changes it, is one row with no label, such as
//   {.value = &pzSettings::Volume, .section = "Sound", .key = "Volume", .def = 100, .most = 100,
//    .save = TSettingSave::kOnceChosen},
// which Load reads (its default while the file has no such key) and pzSettings::Set(SettingOf(&Volume), v)
// changes.
// One setting to a row, its fields run on rather than one to a line:
// clang-format off
inline constexpr TSetting kSettings[] = {
    {.value = &pzSettings::Height, .section = "Display", .key = "Height", .def = 500, .least = 200,
     .most = 4000},
    {.value = &pzSettings::Glass, .section = "Display", .key = "Glass", .def = 1, .most = 1,
     .form = TSettingForm::kSwitch, .label = "Glass: "},
    {.frames = &pzSettings::FadeTime, .section = "Display", .key = "FadeDuration", .def = 20, .most = 600,
     .form = TSettingForm::kFrames, .step = 4, .label = "Fade time: "},
    {.value = &pzSettings::Moves, .section = "Game", .key = "Moves", .def = 35, .least = 3, .most = 100000,
     .form = TSettingForm::kLimit, .label = "Pieces: ", .word = "Infinate", .wordAt = -1},
    {.value = &pzSettings::GameWidth, .section = "Game", .key = "Width", .def = 5,
     .least = pzSettings::kMinBoard, .most = pzSettings::kMaxBoard, .label = "Grid width: "},
    {.value = &pzSettings::GameHeight, .section = "Game", .key = "Height", .def = 5,
     .least = pzSettings::kMinBoard, .most = pzSettings::kMaxBoard, .label = "Grid height: "},
    {.value = &pzSettings::Movetime, .section = "Game", .key = "Time limit", .def = 25000, .least = 1},
    {.value = &pzSettings::Skips, .section = "Game", .key = "Skips", .def = 3, .least = -1,
     .label = "Skips: ", .word = "Infinate", .wordAt = -1},
    {.value = &pzSettings::Seed, .def = 0, .form = TSettingForm::kFree, .save = TSettingSave::kNever,
     .label = "Random Seed: ", .word = "Random", .wordAt = 0},
    {.value = &pzSettings::Look, .section = "Display", .key = "Look", .def = kLookClassic,
     .most = kLookCount - 1, .form = TSettingForm::kLook, .save = TSettingSave::kOnceChosen,
     .label = "Look: "},
    {.value = &pzSettings::Volume, .section = "Sound", .key = "Volume", .def = 3, .least = 1, .most = 5,
     .save = TSettingSave::kOnceChosen},
    {.value = &pzSettings::Muted, .section = "Sound", .key = "Mute", .def = 0, .most = 1,
     .form = TSettingForm::kSwitch, .save = TSettingSave::kOnceChosen},
};
// clang-format on
