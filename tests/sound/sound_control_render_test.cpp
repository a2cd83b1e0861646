// The sound control as drawn and pressed: in the right third of the band above the main menu at any size,
// showing the volume and the mute; pressed by the mouse and keys; shown in a game only for a moment after a
// change.
#include "sound/sound_control.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/app.h"
#include "menu/menu_state.h"
#include "platform/testing/headless.h"
#include "play/game.h"
#include "play/modes.h"
#include "play/screen_layout.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "state/state.h"
#include "support/scratch_dir.h"

namespace {

namespace hl = platform::headless;
using Kind = platform::DrawCommand::Kind;

class SoundControl : public ::testing::Test {
 protected:
  void SetUp() override {
    pzSettings::Load();
    pzSound::LoadSetting();
  }
  void TearDown() override {
    pzState::CurrentState.reset();
    TScreenLayout::Forget();
    pzSound::Volume = pzSound::kDefaultVolume;
    pzSound::Muted = 0;
  }
  // The rectangles one call of DrawSoundControl draws, and how many of them are in the look's text colour.
  static std::vector<platform::DrawCommand> Drawn(int* lit) {
    hl::Recorder().Reset();
    DrawSoundControl();
    std::vector<platform::DrawCommand> rects;
    *lit = 0;
    for (const auto& c : hl::Recorder().Commands()) {
      if (c.kind != Kind::Rect) continue;
      rects.push_back(c);
      if (c.r == 0 && c.g == 0 && c.b == 0) ++*lit;
    }
    return rects;
  }
  ScratchDir dir_;
};

TEST_F(SoundControl, StandsInTheRightThirdOfTheBandAboveTheMenuAndShowsTheVolumeAndTheMute) {
  for (const auto& [width, height] : {std::pair{325, 500}, std::pair{1200, 1000}}) {
    SCOPED_TRACE(height);
    hl::Start(width, height);
    app::FollowWindowSize();
    const TScreenLayout layout = TScreenLayout::Current();
    const float scale = static_cast<float>(layout.height) / 500.0f;
    const float menuWidth = static_cast<float>(pzGame::GetWidthForHeight(layout.height));
    int lit = 0;
    const auto rects = Drawn(&lit);
    ASSERT_FALSE(rects.empty());
    for (const auto& r : rects) {
      EXPECT_GE(r.x, static_cast<float>(layout.x) + menuWidth * 2.0f / 3.0f);
      EXPECT_LE(r.x + r.w, static_cast<float>(layout.x) + menuWidth);
      EXPECT_GE(r.y, static_cast<float>(layout.y));
      EXPECT_LE(r.y + r.h, static_cast<float>(layout.y) + 40.0f * scale)
          << "below the band, over the first row";
    }
    // The speaker's five rectangles and the steps up to the volume are lit; muted, none.
    EXPECT_EQ(lit, 5 + pzSound::kDefaultVolume);
    pzSound::ToggleMute();
    Drawn(&lit);
    EXPECT_EQ(lit, 0);
    pzSound::ToggleMute();
  }
}

TEST_F(SoundControl, ThePointerAndTheKeysSetTheVolumeAndTheMute) {
  hl::Start();
  app::FollowWindowSize();
  const TSoundControlArea a = SoundControlArea();
  const int y = static_cast<int>((a.top + a.bottom) / 2.0f);
  const auto stepX = [&](int i) {
    return static_cast<int>(a.stepX + (a.stepW + a.stepGap) * static_cast<float>(i) + a.stepW / 2);
  };
  EXPECT_TRUE(PressSoundControl(stepX(4), y, MOUSE_LEFT));
  EXPECT_EQ(pzSound::Volume, 5);
  EXPECT_TRUE(PressSoundControl(stepX(0), y, MOUSE_LEFT));
  EXPECT_EQ(pzSound::Volume, 1);
  EXPECT_TRUE(PressSoundControl(static_cast<int>(a.speakerX + a.speakerW / 2), y, MOUSE_LEFT));
  EXPECT_EQ(pzSound::Muted, 1);
  EXPECT_TRUE(PressSoundControl(stepX(2), y, MOUSE_RIGHT));
  EXPECT_EQ(pzSound::Volume, 1) << "a right press steps down, and 1 is the least";
  EXPECT_EQ(pzSound::Muted, 0);
  // Beside the control, below the band: not the control's.
  EXPECT_FALSE(PressSoundControl(static_cast<int>(a.speakerX) - 20, y, MOUSE_LEFT));
  EXPECT_FALSE(PressSoundControl(stepX(2), static_cast<int>(a.bottom) + 2, MOUSE_LEFT));
  EXPECT_EQ(pzSound::Volume, 1);

  // The keys, through the hook as the program registers it; Ctrl+M is not M.
  const auto keys = std::make_shared<int>(0);
  AddHook(EmitEventHook, SoundKeyHook, keys, 1);
  const std::pair<int, int> presses[][2] = {{{KEY_EQUALS, 0}, {2, 0}},       {{KEY_PLUS, 0}, {3, 0}},
                                            {{KEY_KEYPAD_PLUS, 0}, {4, 0}},  {{KEY_MINUS, 0}, {3, 0}},
                                            {{KEY_KEYPAD_MINUS, 0}, {2, 0}}, {{KEY_M, 0}, {2, 1}},
                                            {{KEY_M, MOD_CONTROL}, {2, 1}},  {{KEY_M, 0}, {2, 0}}};
  for (const auto& [press, expected] : presses) {
    hl::PressKey(press.first, press.second);
    PollSystem();
    EXPECT_EQ(pzSound::Volume, expected.first) << press.first;
    EXPECT_EQ(pzSound::Muted, expected.second) << press.first;
  }
  RemoveHook(EmitEventHook, SoundKeyHook, keys);
}

TEST_F(SoundControl, AGameShowsItOnlyForAMomentAfterAChange) {
  hl::Start();
  app::FollowWindowSize();
  pzState::CurrentState = MakeGame(GameMode::Standard);
  const auto inTopRight = [] {
    hl::Recorder().Reset();
    app::FramePass([] { return std::shared_ptr<pzState>(); });
    int count = 0;
    for (const auto& c : hl::Recorder().Commands())
      if (c.kind == Kind::Rect && c.x >= 277.0f && c.y < 30.0f) ++count;
    return count;
  };
  hl::AdvanceMs(2000);
  EXPECT_EQ(inTopRight(), 0) << "nothing there before a change";
  pzSound::ToggleMute();
  EXPECT_GT(inTopRight(), 0);
  hl::AdvanceMs(1600);
  EXPECT_EQ(inTopRight(), 0) << "still shown a moment later";
}

}  // namespace
