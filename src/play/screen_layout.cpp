// TScreenLayout: the layout frames are drawn with, set for the window or following the "Height" setting.
#include "play/screen_layout.h"

#include <optional>

#include "settings/settings.h"

namespace {

std::optional<TScreenLayout>& CurrentLayout() {
  static std::optional<TScreenLayout> layout;
  return layout;
}

}  // namespace

TScreenLayout TScreenLayout::Current() {
  if (const auto& layout = CurrentLayout()) return *layout;
  return TScreenLayout{pzSettings::Height, 0, 0};
}

void TScreenLayout::SetCurrent(const TScreenLayout& layout) { CurrentLayout() = layout; }

void TScreenLayout::Forget() { CurrentLayout().reset(); }
