// The first window from config.ini's [Window] section and the "Height" setting, and saving the window once
// the player has changed it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "app/window_place.h"
#include "menu/menu_state.h"
#include "platform/testing/headless.h"
#include "play/screen_layout.h"
#include "settings/settings.h"
#include "state/state.h"
#include "support/scratch_dir.h"

namespace {

namespace hl = platform::headless;
using Desktop = pzWindowPlace::TDesktop;

// Each case feeds one set of config.ini texts and one desktop to Plan and checks the whole result.
// Kept sizes are taken as they are, even at scale 2; the scale applies only when the size comes
// from the Height setting. A kept size that is unreadable or has one side only is dropped as a
// pair, so 400 by -600 opens at 325 x 500.
TEST(WindowPlace, PlansTheFirstWindowToFitTheDesktop) {
  struct Case {
    const char* name;
    // The four kept values are raw text, so that blanks, words and numbers too large for an int
    // can be tried; an empty string stands for nothing kept.
    const char* width;
    const char* height;
    const char* maximised;
    const char* fullscreen;
    int heightSetting;
    // Scale, then usable width and height; 0 x 0 means the area is unknown and limits nothing.
    Desktop desktop;
    int openWidth, openHeight, flags;
    bool complains;
  };
  const int R = GRAPHICS_RESIZABLE;
  const int RM = R | GRAPHICS_MAXIMISED;
  // The flags are compared exactly, so a bad switch must leave plain R: neither "yes" nor "2"
  // counts as on.
  const int RF = R | GRAPHICS_FULLSCREEN;
  // Width follows height as h - h/4 - 50 in whole numbers: 750 gives 750 - 187 - 50 = 513. A
  // scaled window too big for the area shrinks along that rule: 500 at scale 2 wants 700 x 1000,
  // but an area 500 wide allows only height 733, as 733 - 183 - 50 = 500. For a kept size the
  // screen wins over the minimum, hence 300 x 400 on the smallest desktop.
  const Case cases[] = {
      {"the default window", "", "", "", "", 500, {1.0f, 1280, 1024}, 325, 500, R, false},
      {"the Height setting", "", "", "", "", 600, {1.0f, 1280, 1024}, 400, 600, R, false},
      {"no usable area known", "", "", "", "", 600, {1.0f, 0, 0}, 400, 600, R, false},
      {"twice the setting at scale 2", "", "", "", "", 500, {2.0f, 1920, 1200}, 700, 1000, R, false},
      {"one and a half times", "", "", "", "", 500, {1.5f, 1920, 1200}, 513, 750, R, false},
      {"scaled, as high as the area", "", "", "", "", 500, {2.0f, 1280, 800}, 550, 800, R, false},
      {"scaled, as wide as the area", "", "", "", "", 500, {2.0f, 500, 1000}, 500, 733, R, false},
      {"a kept size", "640", "520", "0", "0", 500, {1.0f, 1280, 1024}, 640, 520, R, false},
      {"a kept size and scale", "640", "700", "0", "0", 500, {2.0f, 1280, 1024}, 640, 700, R, false},
      {"kept maximised", "400", "600", "1", "0", 500, {1.0f, 1280, 1024}, 400, 600, RM, false},
      {"kept fullscreen", "400", "600", "0", "1", 500, {1.0f, 1280, 1024}, 400, 600, RF, false},
      {"blanks around a number", " 400 ", "\t600", "", "", 500, {1.0f, 1280, 1024}, 400, 600, R, false},
      {"larger than the screen", "5000", "4000", "0", "0", 500, {1.0f, 1280, 1024}, 1280, 1024, R, true},
      {"smaller than the texts", "10", "20", "0", "0", 500, {1.0f, 1280, 1024}, 325, 500, R, true},
      {"a screen smaller than the minimum", "100", "100", "0", "0", 500, {1.0f, 300, 400}, 300, 400, R, true},
      {"not a number", "wide", "600", "0", "0", 500, {1.0f, 1280, 1024}, 325, 500, R, true},
      {"a negative size", "400", "-600", "0", "0", 500, {1.0f, 1280, 1024}, 325, 500, R, true},
      {"beyond any screen", "400", "9999999999", "0", "0", 500, {1.0f, 1280, 1024}, 325, 500, R, true},
      {"one side only", "400", "", "0", "0", 500, {1.0f, 1280, 1024}, 325, 500, R, true},
      {"a bad switch", "400", "600", "yes", "2", 500, {1.0f, 1280, 1024}, 400, 600, R, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, so that a complaint cannot carry over into the next one.
    std::string complaint;
    const auto opening = pzWindowPlace::Plan(c.width, c.height, c.maximised, c.fullscreen, c.heightSetting,
                                             c.desktop, complaint);
    EXPECT_EQ(opening.width, c.openWidth);
    EXPECT_EQ(opening.height, c.openHeight);
    EXPECT_EQ(opening.flags, c.flags);
    EXPECT_EQ(!complaint.empty(), c.complains) << complaint;
    EXPECT_EQ(complaint.find('\n'), std::string::npos) << "one line";
    // The player can make the window as small as the texts allow, never forced larger than it opened.
    EXPECT_LE(opening.minWidth, std::min(opening.width, pzWindowPlace::kMinWidth));
    EXPECT_LE(opening.minHeight, std::min(opening.height, pzWindowPlace::kMinHeight));
  }
}

// Tells config.ini's bytes on stderr when the program's exit destroys it, once asked to. Made before the
// window opens, it is destroyed after what the exit saves of the window.
struct TFileToldAtExit {
  bool tell = false;
  ~TFileToldAtExit() {
    if (tell) std::fputs(ReadBytes("config.ini").c_str(), stderr);
  }
};
TFileToldAtExit& FileToldAtExit() {
  static TFileToldAtExit told;
  return told;
}

// The program's start-up and loop on a headless window: config.ini in a scratch directory.
class WindowSaving : public ::testing::Test {
 protected:
  void SetUp() override {
    FileToldAtExit();
    hl::Start();
    pzSettings::Load();
    pzWindowPlace::Opened();
    app::FollowWindowSize();
    pzState::CurrentState = MainMenu();
  }
  void TearDown() override {
    pzState::CurrentState.reset();
    pzWindowPlace::Closed();
    TScreenLayout::Forget();
  }
  static std::shared_ptr<pzState> MainMenu() { return std::make_shared<pzMenuState>()->Init(); }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      AppTerminate();
      app::FramePass(MainMenu);
    }
  }
  static std::string File() { return ReadBytes("config.ini"); }
  ScratchDir dir_;
};

TEST_F(WindowSaving, WritesNothingUntilThePlayerChangesTheWindow) {
  const std::string before = File();
  Frames(60);
  EXPECT_EQ(File(), before);
}

TEST_F(WindowSaving, SavesTheSizeOnceItHasSettledAndFullscreenAtOnceOnTheWayOut) {
  const std::string before = File();
  // Eight sizes, one pass apart, each arriving before the last has settled; only the final 400 may
  // reach the file.
  for (int w = 330; w <= 400; w += 10) {
    hl::ResizeWindow(w, 600);
    Frames(1);
    EXPECT_EQ(File(), before) << "a size that has not settled is not saved";
  }
  // Time passes without another resize, and the next pass does the saving.
  hl::AdvanceMs(1000);
  Frames(1);
  const std::string saved = File();
  EXPECT_NE(saved.find("[Window]\r\nFullscreen=0\r\nHeight=600\r\nMaximised=0\r\nWidth=400\r\n"),
            std::string::npos)
      << saved;
  // The old file must be an exact prefix of the new one: [Window] is added after it, and its
  // Height=600 does not touch the setting of the same name.
  EXPECT_EQ(saved.substr(0, before.size()), before) << "the settings stay as they were, Height among them";

  // No time is advanced from here on, so the save cannot depend on the settling delay.
  ToggleFullscreen();
  hl::RequestClose();
  app::RunLoop(MainMenu);
  EXPECT_NE(File().find("Fullscreen=1\r\nHeight=600\r\nMaximised=0\r\nWidth=400\r\n"), std::string::npos)
      << "the size kept is the window's, not the screen's";
}

// Escape on the main menu, or its Exit row, ends the program at once: a size given to the window a moment
// before, not yet settled, is kept all the same. The child that ends runs the test again from its start (a
// forked copy would lack the platform's threads, which the leak check at its exit then misses), in a scratch
// directory of its own, and tells what its file holds in the end.
TEST_F(WindowSaving, ASizeNotYetSettledIsKeptWhenTheProgramEndsAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        FileToldAtExit().tell = true;
        hl::ResizeWindow(400, 600);
        Frames(1);
        // As EndProgram ends it: the window closed, then the process at once.
        pzState::CurrentState.reset();
        EndGraphics();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      ::testing::HasSubstr("[Window]\r\nFullscreen=0\r\nHeight=600\r\nMaximised=0\r\nWidth=400\r\n"));
}

}  // namespace
