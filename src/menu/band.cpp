// The band's buttons and hint: where they stand (one function for drawing and pressing), what they open.
#include "menu/band.h"

#include <array>
#include <string>

#include "menu/menu.h"
#include "menu/records_state.h"
#include "menu/rules_state.h"
#include "menu/screen_parts.h"
#include "play/game.h"
#include "play/screen_layout.h"
#include "records/kept_records.h"
#include "settings/settings.h"
#include "state/state.h"
#include "textcolour/palette.h"

namespace {

const std::string kRecords = "Records";
const std::string kRules = "How to play";
const std::string kHint = "New here? F1 shows how to play.";

bool& FirstStart() {
  static bool first = false;
  return first;
}

// Set once the rules were opened in this run.
bool& RulesSeen() {
  static bool seen = false;
  return seen;
}

// The band's buttons, left to right, in their font (which this selects): within the band's top 24 pixels
// at scale 1 (the hint's line under them) and its left two thirds.
std::array<TButton, 2> Buttons() {
  const TScreenLayout layout = TScreenLayout::Current();
  const float scale = LayoutScale();
  SetImageFont(FontAt(13));
  const float left = static_cast<float>(layout.x) + 10.0f * scale;
  const float top = static_cast<float>(layout.y) + 4.0f * scale;
  const float height = 19.0f * scale;
  const TButton records = ButtonFor(kRecords, left, top, 6.0f * scale, height);
  const TButton rules = ButtonFor(kRules, records.x + records.w + 6.0f * scale, top, 6.0f * scale, height);
  return {records, rules};
}

bool ShowsHint() { return FirstStart() && !RulesSeen() && pzRecords::GamesEnded() == 0; }

}  // namespace

void SetFirstStart(bool first) {
  FirstStart() = first;
  RulesSeen() = false;
}

bool RunBand(const std::shared_ptr<pzState>& screen, const std::shared_ptr<pzMenu>& shown) {
  bool records = KeyHit(KEY_R) != 0;
  bool rules = KeyHit(KEY_F1) != 0;
  if (MouseHit(MOUSE_LEFT) != 0) {
    const auto buttons = Buttons();
    records = records || buttons[0].Contains(MouseX(), MouseY());
    rules = rules || buttons[1].Contains(MouseX(), MouseY());
  }
  if (!screen || pzState::CurrentState != screen || !shown || shown->IsEnabled() == 0) return false;
  const TWayBack back{screen, shown};
  if (rules) {
    RulesSeen() = true;
    shown->Disable();
    pzState::CurrentState = std::make_shared<pzRulesState>()->Init(back);
    return true;
  }
  if (records) {
    shown->Disable();
    pzState::CurrentState = std::make_shared<pzRecordsState>()->Init(back);
    return true;
  }
  return false;
}

void RenderBand() {
  const ImageFont before = GetImageFont();
  const TPalette& palette = LookPalette(pzSettings::Look);
  SetScale(1.0f, 1.0f);
  SetOrigin(0.0f, 0.0f);
  const auto buttons = Buttons();
  DrawButton(buttons[0], kRecords, palette);
  DrawButton(buttons[1], kRules, palette);
  if (ShowsHint()) {
    SetImageFont(FontAt(11));
    palette.Text.Set();
    DrawText(kHint, buttons[0].x, buttons[0].y + buttons[0].h + 2.0f * LayoutScale());
  }
  SetImageFont(before);
}
