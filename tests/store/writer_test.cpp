// The store's writer: a frame that saves a setting (config.ini) or keeps a move (game.ini) returns while the
// disk is still flushing that save, and a normal end writes everything that was pending.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/app.h"
#include "menu/menu_state.h"
#include "midend/midend.h"
#include "platform/testing/faults.h"
#include "platform/testing/headless.h"
#include "play/replay.h"
#include "settings/best_scores.h"
#include "settings/settings.h"
#include "store/store.h"
#include "support/scratch_dir.h"

namespace {

using namespace replay;
namespace hl = platform::headless;

std::shared_ptr<pzState> MainMenu() { return std::make_shared<pzMenuState>()->Init(); }

// Waits (at most five seconds) until a flush is held: the writer has reached the disk with the save.
bool FlushReached() {
  for (int i = 0; i < 500 && !platform::FlushHeld(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return platform::FlushHeld();
}

class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
    pzStore::StartWriter();
    pzSettings::Load();
    pzBestScores::Load();
    pzMidend::Load();
    pzStore::Flush();  // config.ini made with the defaults
  }
  void TearDown() override {
    platform::ReleaseFlushes();
    pzStore::StopWriter();
    pzState::CurrentState.reset();
    pzSettings::ini.reset();
    pzMidend::Load();
  }
  ScratchDir dir_;
};

TEST_F(WriterTest, AFrameThatSavesDoesNotWaitForTheDisk) {
  struct Case {
    std::string file;
    // Sets the scene up, then makes the frame that saves.
    std::function<void()> saveInAFrame;
    // What the file holds once the save has reached it.
    std::string saved;
  };
  const Case cases[] = {
      {"config.ini",
       [] {
         pzState::CurrentState = MainMenu();
         app::FramePass(MainMenu);
         hl::Click(MOUSE_LEFT, 60, 40 + 45 * 4 + 12);  // Settings
         app::FramePass(MainMenu);
         hl::Click(MOUSE_LEFT, 60, 40 + 12);  // Glass: On, a left click toggles it and saves
         app::FramePass(MainMenu);
       },
       "Glass=0\r\n"},
      {"game.ini",
       [] {
         StartGame(GameMode::Custom);
         app::FramePass(MainMenu);
         hl::Click(MOUSE_RIGHT, 5, 5);  // a skip: a move, kept at once
         app::FramePass(MainMenu);
       },
       "Moves left=34\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    platform::HoldFlushes(c.file);
    // If the frame waited for its save, it would come back only once the held flush gave up, and nothing
    // would be held any more.
    c.saveInAFrame();
    ASSERT_TRUE(FlushReached()) << "no save waits at the disk: the frame waited for its own, or none was made";
    EXPECT_EQ(dir_.Read(c.file).find(c.saved), std::string::npos) << "not saved yet: its flush is held";
    platform::ReleaseFlushes();
    pzStore::Flush();
    EXPECT_NE(dir_.Read(c.file).find(c.saved), std::string::npos);
    pzState::CurrentState.reset();
  }
}

TEST_F(WriterTest, ANormalEndWritesEverythingPending) {
  platform::HoldFlushes(".ini");
  pzSettings::SetGameWidth(7);
  ASSERT_TRUE(FlushReached());
  // Asked for while the disk is busy with the first: they wait behind it.
  pzSettings::SetGameHeight(8);
  const auto game = StartGame(GameMode::Custom);
  std::thread disk([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    platform::ReleaseFlushes();
  });
  pzStore::StopWriter();
  disk.join();
  const std::string settings = dir_.Read("config.ini");
  EXPECT_NE(settings.find("Width=7\r\n"), std::string::npos);
  EXPECT_NE(settings.find("Height=8\r\n"), std::string::npos);
  EXPECT_NE(dir_.Read("game.ini").find("Mode=Custom\r\n"), std::string::npos);
}

}  // namespace
