// pzWindowPlace: the window as the player left it (its size, maximised or fullscreen), kept in config.ini.
#pragma once

#include <string>

// The window's own section of config.ini, [Window]: read and checked at start-up, written only once the
// player has changed the window. "Display" / "Height" keeps its meaning and is never rewritten here.
class pzWindowPlace {
 public:
  pzWindowPlace() = delete;

  // The section's name and keys.
  static constexpr const char* kSection = "Window";
  static constexpr const char* kWidth = "Width";
  static constexpr const char* kHeight = "Height";
  static constexpr const char* kMaximised = "Maximised";
  static constexpr const char* kFullscreen = "Fullscreen";

  // The smallest window the player can make, in pixels: the default window, the narrowest that the game's
  // text lines (the score panel, the end of a game) are written for. Less on a screen smaller than that.
  static constexpr int kMinWidth = 325;
  static constexpr int kMinHeight = 500;

  // The desktop a window opens on: the scale it asks for, and its usable area (0 x 0 when not known).
  struct TDesktop {
    float scale = 1.0f;
    int width = 0;
    int height = 0;
  };
  // What the first window opens at: its size in the window system's units, its GRAPHICS_* flags, and the
  // smallest size the player can then give it.
  struct TOpening {
    int width = 0;
    int height = 0;
    int flags = 0;
    int minWidth = 0;
    int minHeight = 0;
  };

  // The first window, from the section's texts (empty when absent) and the "Height" setting, on this
  // desktop. Without a section: the setting times the desktop's scale. Never larger than the usable area:
  // then the largest height that fits. A section that cannot be used as it stands is described in
  // `complaint` (one line, empty when there is nothing to say) and gives a window that fits all the same.
  static TOpening Plan(const std::string& width, const std::string& height, const std::string& maximised,
                       const std::string& fullscreen, int heightSetting, const TDesktop& desktop,
                       std::string& complaint);
  // Plan for config.ini's section (after pzSettings::Load) and the display connected to, telling stderr
  // what was wrong with the section.
  static TOpening Opening();

  // The window has opened: only a change from what it is now is saved; a change not yet settled when the
  // program ends at once (with exit, the window still open) is saved then.
  static void Opened();
  // The window has closed: nothing more is saved.
  static void Closed();
  // Once a frame: saves the window once its size or state differs from what was saved and has stayed so for
  // a moment (a drag is many sizes); `now` saves a change at once (the program is ending). Nothing before
  // Opened.
  static void Track(bool now = false);
};
