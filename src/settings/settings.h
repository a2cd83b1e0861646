// pzSettings: the adjustable settings, read from config.ini at start-up and saved by every setter.
#pragma once

#include <memory>
#include <string>

class TLumoIni;

class pzSettings {
 public:
  pzSettings() = delete;

  // Window height in pixels; the width and the whole layout follow from it.
  static int Height;
  // Glass look of the board cells: non-zero on.
  static int Glass;
  // Fade length of cleared cells in frames, a whole number.
  static float FadeTime;
  // Board size in cells of Custom and Hotseat games.
  static int GameWidth;
  static int GameHeight;
  // Time for each move in milliseconds.
  static int Movetime;
  // Moves a game lasts; -1 no limit.
  static int Moves;
  // Skips each player has; -1 no limit.
  static int Skips;
  // Seed of Custom and Hotseat games; 0 a random sequence. Never saved.
  static int Seed;
  // The look: 0 Classic, 1 Colour-safe, 2 Dark (the palette of that number). Saved by name under
  // "Display" / "Look" only once the player has chosen one; what the file holds is read as Classic unless it
  // names a look.
  static int Look;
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
