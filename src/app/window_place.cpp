// pzWindowPlace: planning the first window from config.ini's [Window] section, and saving it when changed.
#include "app/window_place.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ini/ini.h"
#include "platform/platform.h"
#include "play/game.h"
#include "settings/settings.h"

namespace {

// The largest size a window side is read as: more is no screen's.
constexpr int kMaxSide = 32767;
// How long a new size or state stays before it is saved: a drag of the frame passes through many sizes.
constexpr int32_t kSettleMs = 400;

// The window as saved or seen: its size when neither maximised nor fullscreen, and its state.
struct TPlace {
  int width = 0;
  int height = 0;
  bool maximised = false;
  bool fullscreen = false;
  friend bool operator==(const TPlace&, const TPlace&) = default;
};

// A window side: decimal digits alone (blanks around them allowed), from 1 to the largest side.
bool ParseSide(const std::string& text, int& side) {
  const auto first = text.find_first_not_of(" \t");
  const auto last = text.find_last_not_of(" \t");
  if (first == std::string::npos || last - first + 1 > 5) return false;
  int value = 0;
  for (auto i = first; i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  if (value < 1 || value > kMaxSide) return false;
  side = value;
  return true;
}

// A switch: "1" on, "0" or nothing off; false for anything else.
bool ParseSwitch(const std::string& text, bool& on) {
  if (text != "" && text != "0" && text != "1") return false;
  on = text == "1";
  return true;
}

// The window's largest layout height at most `height` that fits the desktop's usable area.
int FitHeight(int height, const pzWindowPlace::TDesktop& desktop) {
  if (desktop.width <= 0 || desktop.height <= 0) return height;
  return std::min(height, static_cast<int>(pzGame::GetLayoutForWindow(desktop.width, desktop.height).height));
}

std::string Describe(const char* key, const std::string& text) {
  return std::string("[") + pzWindowPlace::kSection + "] " + key + "=" + text;
}

// What the window is now.
TPlace PlaceNow() {
  TPlace place;
  RestoredWindowSize(place.width, place.height);
  const int state = WindowState();
  place.maximised = (state & GRAPHICS_MAXIMISED) != 0;
  place.fullscreen = (state & GRAPHICS_FULLSCREEN) != 0;
  return place;
}

// What Track keeps between frames.
struct TTracker {
  bool open = false;
  bool written = false;  // the section has been written in this run
  TPlace saved;
  TPlace seen;
  int32_t seenAt = 0;
};

TTracker& Tracker() {
  static TTracker tracker;
  return tracker;
}

// Writes the keys that differ from what was saved; the first time, all of them, so that the section is
// whole.
void Save(const TPlace& place, TTracker& tracker) {
  const auto store = [&](const char* key, int value, int before) {
    if (tracker.written && value == before) return;
    pzSettings::StoreValue(pzWindowPlace::kSection, key, std::to_string(value));
  };
  store(pzWindowPlace::kWidth, place.width, tracker.saved.width);
  store(pzWindowPlace::kHeight, place.height, tracker.saved.height);
  store(pzWindowPlace::kMaximised, place.maximised ? 1 : 0, tracker.saved.maximised ? 1 : 0);
  store(pzWindowPlace::kFullscreen, place.fullscreen ? 1 : 0, tracker.saved.fullscreen ? 1 : 0);
  tracker.written = true;
  tracker.saved = place;
}

}  // namespace

pzWindowPlace::TOpening pzWindowPlace::Plan(const std::string& width, const std::string& height,
                                            const std::string& maximised, const std::string& fullscreen,
                                            int heightSetting, const TDesktop& desktop,
                                            std::string& complaint) {
  complaint.clear();
  const auto complain = [&](const std::string& what) {
    if (complaint.empty()) complaint = what;
  };
  TOpening opening;
  opening.flags = GRAPHICS_RESIZABLE;
  const bool fitsNowhere = desktop.width <= 0 || desktop.height <= 0;
  opening.minWidth = fitsNowhere ? kMinWidth : std::min(kMinWidth, desktop.width);
  opening.minHeight = fitsNowhere ? kMinHeight : std::min(kMinHeight, desktop.height);

  // Without a kept size: the setting at the desktop's scale, as large as fits.
  const double scaled = std::round(static_cast<double>(heightSetting) * std::max(desktop.scale, 1.0f));
  opening.height = FitHeight(static_cast<int>(std::min(scaled, double{kMaxSide})), desktop);
  opening.width = pzGame::GetWidthForHeight(opening.height);

  int keptWidth = 0;
  int keptHeight = 0;
  if (width.empty() && height.empty()) {
    // Nothing kept: the default window.
  } else if (!ParseSide(width, keptWidth)) {
    complain(Describe(kWidth, width) + " is not a window width");
  } else if (!ParseSide(height, keptHeight)) {
    complain(Describe(kHeight, height) + " is not a window height");
  } else {
    const int fittedWidth = std::clamp(keptWidth, opening.minWidth, fitsNowhere ? kMaxSide : desktop.width);
    const int fittedHeight =
        std::clamp(keptHeight, opening.minHeight, fitsNowhere ? kMaxSide : desktop.height);
    if (fittedWidth != keptWidth || fittedHeight != keptHeight) {
      complain(Describe(kWidth, width) + ", " + kHeight + "=" + height +
               " is not a size the screen and the game's texts allow");
    }
    opening.width = fittedWidth;
    opening.height = fittedHeight;
  }

  bool isMaximised = false;
  bool isFullscreen = false;
  if (!ParseSwitch(maximised, isMaximised)) complain(Describe(kMaximised, maximised) + " is neither 0 nor 1");
  if (!ParseSwitch(fullscreen, isFullscreen))
    complain(Describe(kFullscreen, fullscreen) + " is neither 0 nor 1");
  if (isMaximised) opening.flags |= GRAPHICS_MAXIMISED;
  if (isFullscreen) opening.flags |= GRAPHICS_FULLSCREEN;
  // The player may always make the window as small as it opened.
  opening.minWidth = std::min(opening.minWidth, opening.width);
  opening.minHeight = std::min(opening.minHeight, opening.height);
  return opening;
}

pzWindowPlace::TOpening pzWindowPlace::Opening() {
  const auto value = [](const char* key) {
    return pzSettings::ini ? pzSettings::ini->GetSectionValue(kSection, key) : std::string();
  };
  TDesktop desktop;
  desktop.scale = WindowScale();
  if (!DesktopArea(desktop.width, desktop.height)) desktop = TDesktop{desktop.scale, 0, 0};
  std::string complaint;
  const TOpening opening = Plan(value(kWidth), value(kHeight), value(kMaximised), value(kFullscreen),
                                pzSettings::Height, desktop, complaint);
  if (!complaint.empty()) {
    std::fprintf(stderr, "tessaly: config.ini: %s; the window opens at %d x %d instead\n", complaint.c_str(),
                 opening.width, opening.height);
  }
  return opening;
}

namespace {

// The program ends at once (Escape on the main menu, its Exit row) with the window still open: what was last
// seen of it is saved, settled or not.
void SaveWhatWasSeen() {
  TTracker& tracker = Tracker();
  if (tracker.open && tracker.seen != tracker.saved) Save(tracker.seen, tracker);
}

}  // namespace

void pzWindowPlace::Opened() {
  TTracker& tracker = Tracker();
  tracker = TTracker{};
  tracker.open = true;
  tracker.saved = tracker.seen = PlaceNow();
  static const bool savesAtExit = std::atexit(SaveWhatWasSeen) == 0;
  (void)savesAtExit;
}

void pzWindowPlace::Closed() { Tracker() = TTracker{}; }

void pzWindowPlace::Track(bool now) {
  TTracker& tracker = Tracker();
  if (!tracker.open) return;
  const TPlace place = PlaceNow();
  if (place == tracker.saved) {
    tracker.seen = place;
    return;
  }
  const int32_t time = MilliSecs();
  if (place != tracker.seen) {
    tracker.seen = place;
    tracker.seenAt = time;
  }
  if (!now &&
      static_cast<int32_t>(static_cast<uint32_t>(time) - static_cast<uint32_t>(tracker.seenAt)) < kSettleMs)
    return;
  Save(place, tracker);
}
