// Reading the desktop's scale from GDK_SCALE and Xft.dpi, whatever the text holds.
#include "platform/desktop_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace platform {
namespace {

// The text with the blanks (spaces, tabs, a carriage return) at either end dropped.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The whole text as a finite number; nothing when anything else is in it.
bool ParseNumber(const std::string& text, float& value) {
  const std::string trimmed = Trimmed(text);
  if (trimmed.empty()) return false;
  char* end = nullptr;
  const float parsed = std::strtof(trimmed.c_str(), &end);
  if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

}  // namespace

float XftDpi(const std::string& resources) {
  std::istringstream lines(resources);
  std::string line;
  float dpi = 0.0f;
  while (std::getline(lines, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
    float value = 0.0f;
    // The last line that names it wins, as in the X resource database.
    dpi = ParseNumber(line.substr(colon + 1), value) && value > 0.0f && value <= kNormalDpi * kMaxDesktopScale
              ? value
              : 0.0f;
  }
  return dpi;
}

float DesktopScale(const char* gdkScale, const std::function<std::string()>& resources) {
  float scale = 0.0f;
  if (gdkScale != nullptr && ParseNumber(gdkScale, scale) && scale >= 1.0f && scale <= kMaxDesktopScale &&
      scale == std::floor(scale)) {
    return scale;
  }
  const float dpi = XftDpi(resources());
  return dpi > 0.0f ? std::max(dpi / kNormalDpi, 1.0f) : 1.0f;
}

}  // namespace platform
