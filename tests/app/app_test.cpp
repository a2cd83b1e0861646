// The frame loop over the current-state slot: order of a pass, hand-overs during it, and closing.
#include <gtest/gtest.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "menu/menu.h"
#include "menu/menu_state.h"
#include "platform/testing/headless.h"
#include "play/game.h"
#include "settings/settings.h"
#include "state/state.h"
#include "support/scratch_dir.h"

namespace {

namespace hl = platform::headless;
using Kind = platform::DrawCommand::Kind;

// A state that logs its calls.
class LoggingState : public pzState {
 public:
  explicit LoggingState(std::vector<std::string>& log) : log_(log) {}
  int Run() override {
    log_.push_back("run");
    return 0;
  }
  int Render() override {
    log_.push_back("render");
    return 0;
  }

 private:
  std::vector<std::string>& log_;
};

class FrameLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::Start();
    pzSettings::Load();
  }
  void TearDown() override { pzState::CurrentState.reset(); }
  static std::shared_ptr<pzState> MainMenu() { return std::make_shared<pzMenuState>()->Init(); }
  // One pass of the loop as the program runs it: the close check, then the rest.
  bool Pass() {
    if (AppTerminate()) return false;
    hl::Recorder().Reset();
    app::FramePass(MainMenu);
    return true;
  }
  ScratchDir dir_;
};

TEST_F(FrameLoop, AHangupEndsTheLoopLikeACloseRequestOnce) {
  // The terminal the game was started from closing must end it through the loop, not kill it mid-save.
  std::vector<std::string> log;
  pzState::CurrentState = std::make_shared<LoggingState>(log);
  ASSERT_TRUE(Pass());
  ASSERT_EQ(std::raise(SIGHUP), 0);
  EXPECT_FALSE(Pass());
  EXPECT_EQ(log, (std::vector<std::string>{"run", "render"}));
  EXPECT_TRUE(Pass()) << "one hangup is one close request";
}

TEST_F(FrameLoop, ATerminationSignalEndsTheLoopLikeAHangup) {
  // The session ending sends SIGTERM: the loop ends whole, so that a game in play can be kept.
  pzState::CurrentState = MainMenu();
  ASSERT_TRUE(Pass());
  ASSERT_EQ(std::raise(SIGTERM), 0);
  EXPECT_FALSE(Pass());
  EXPECT_TRUE(Pass());
}

TEST_F(FrameLoop, ClosingEndsTheLoopBeforeTheStateRunsAgain) {
  std::vector<std::string> log;
  pzState::CurrentState = std::make_shared<LoggingState>(log);
  ASSERT_TRUE(Pass());
  hl::RequestClose();
  app::RunLoop(MainMenu);  // returns at its first close check
  EXPECT_EQ(log, (std::vector<std::string>{"run", "render"}));
}

TEST_F(FrameLoop, APassRunsClearsRendersShowsAndRefillsAnEmptySlot) {
  std::vector<std::string> log;
  pzState::CurrentState = std::make_shared<LoggingState>(log);
  ASSERT_TRUE(Pass());
  EXPECT_EQ(log, (std::vector<std::string>{"run", "render"}));
  EXPECT_EQ(hl::Recorder().Commands().front().kind, Kind::Clear);
  EXPECT_EQ(hl::Recorder().Frames(), 1);

  pzState::CurrentState.reset();
  ASSERT_TRUE(Pass());
  EXPECT_TRUE(std::dynamic_pointer_cast<pzMenuState>(pzState::CurrentState))
      << "an empty slot gets a main menu";

  hl::RequestClose();
  EXPECT_FALSE(Pass());
}

TEST_F(FrameLoop, AGameStartedDuringTheCloseCheckRunsAndRendersInThatPass) {
  pzState::CurrentState = MainMenu();
  ASSERT_TRUE(Pass());
  hl::Click(MOUSE_LEFT, 60, 52);  // "Single-player Standard", delivered inside the close check
  ASSERT_TRUE(Pass());
  const auto game = std::dynamic_pointer_cast<pzGame>(pzState::CurrentState);
  ASSERT_TRUE(game);
  bool boardDrawn = false;
  for (const auto& c : hl::Recorder().Commands()) boardDrawn |= (c.kind == Kind::Rect && c.r == 191);
  EXPECT_TRUE(boardDrawn) << "the game rendered in the pass that started it";
  EXPECT_EQ(game->_movecounter, 0) << "the click that started the game placed nothing";
}

TEST_F(FrameLoop, EscapeInAGameShowsOneBlankFrameThenTheMainMenu) {
  pzState::CurrentState = MainMenu();
  ASSERT_TRUE(Pass());
  hl::Click(MOUSE_LEFT, 60, 52);
  ASSERT_TRUE(Pass());
  hl::PressKey(KEY_ESCAPE);
  ASSERT_TRUE(Pass());
  ASSERT_EQ(hl::Recorder().Commands().size(), 1u) << "only the clear";
  const auto menu = std::dynamic_pointer_cast<pzMenuState>(pzState::CurrentState);
  ASSERT_TRUE(menu);
  ASSERT_TRUE(Pass());
  EXPECT_EQ(menu->_Menu->IsEnabled(), 1) << "the main menu, not the settings menu";
}

}  // namespace

// "tessaly --play CODE" with a code that is not valid: refused before anything is read or written, so that a
// first start leaves the directory empty; one line on stderr, and a failing exit status.
TEST(CommandLine, ABadCodeToPlayIsRefusedWithOneLineAndNothingWritten) {
  const std::pair<std::vector<const char*>, std::string> cases[] = {
      {{"tessaly", "--play", "S3W49RJB32"}, "mistyped"},
      {{"tessaly", "--play", "S3W49RJB22S3W49RJB22S3W49RJB22"}, "too long"},
      {{"tessaly", "--play", "S3W4\x01RJB22"}, "not plain text"},
      {{"tessaly", "--play", ""}, "empty"},
      {{"tessaly", "--play"}, "needs a game code"},
  };
  for (const auto& [argv, why] : cases) {
    SCOPED_TRACE(why);
    ScratchDir dir;
    testing::internal::CaptureStderr();
    const int status = app::Main(static_cast<int>(argv.size()), argv.data());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err.rfind("tessaly: ", 0), 0u) << err;
    EXPECT_NE(err.find(why), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  }
}
