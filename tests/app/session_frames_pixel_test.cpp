// One session of play through the program's own states and frame loop, drawn by the OpenGL renderer twice:
// drawn whole every frame, and with every shortcut (damage tiles over a kept back buffer, merged batches,
// atlas cells). Every frame shown must be the same, pixel for pixel.
//
// It runs on the video driver named by SDL_VIDEODRIVER, offscreen when none is: there the window is an EGL
// pbuffer and the back buffer is what is shown. On x11 (under Xvfb) the shortcuts show frames after the
// first by copying the kept back buffer to the window, while frames drawn whole are shown by a buffer swap;
// the frames compared are read from the X server's window, so that what the copy shows is what is tested.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iomanip>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "menu/menu_state.h"
#include "platform/platform.h"
#include "platform/testing/headless.h"
#include "platform/testing/sdl_probes.h"
#include "play/game.h"
#include "play/grid.h"
#include "settings/best_scores.h"
#include "settings/settings.h"
#include "state/state.h"
#include "support/scratch_dir.h"

// Last: X11's headers define macros (None, Bool, Status) that would clash with names in the others.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int kHeight = 500;  // a fresh config.ini's
constexpr int kWidth = 325;

// The SDL window and its OpenGL renderer, with input from a script and a clock that only the test and the
// frame pacing move.
class ScriptedSdl final : public platform::WindowSystem {
 public:
  ScriptedSdl() {
    auto clock = std::make_unique<platform::ManualClock>();
    clock->Advance(int64_t{1'000'000} * 1'000'000);  // away from zero, as a real clock is
    clock_ = clock.get();
    sdl_ = platform::MakeSdlWindowSystem(std::move(clock));
  }
  bool Open(const std::string& title, int width, int height, std::string& error) override {
    return sdl_->Open(title, width, height, error);
  }
  void SetTitle(const std::string& title) override { sdl_->SetTitle(title); }
  void Close() override { sdl_->Close(); }
  platform::Renderer& GetRenderer() override { return sdl_->GetRenderer(); }
  platform::EventSource& GetEvents() override { return events_; }
  platform::Clock& GetClock() override { return *clock_; }
  void EndProgram() override { ADD_FAILURE() << "the session ended the program"; }

  void Push(int32_t id, int32_t data, int32_t x, int32_t y) {
    TEvent e;
    e.id = id;
    e.data = data;
    e.x = x;
    e.y = y;
    events_.Push(e);
  }
  void AdvanceMs(int ms) { clock_->Advance(int64_t{ms} * 1'000'000); }

 private:
  std::unique_ptr<platform::WindowSystem> sdl_;
  platform::ScriptedEvents events_;
  platform::ManualClock* clock_ = nullptr;
};

// A frame as 0xRRGGBB per pixel, row by row.
using Frame = std::vector<uint32_t>;

// The frame the window shows now (call it after the frame was presented).
Frame ShownFrame() {
  Frame frame;
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
      return frame;
    // On the connection the frames were shown on, so the server has done their copies before this.
    XImage* image =
        XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return frame;
    frame.reserve(size_t{kWidth} * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) frame.push_back(XGetPixel(image, x, y) & 0xFFFFFFu);
    }
    XDestroyImage(image);
    return frame;
  }
  for (const platform::Pixel& p : platform::ReadPixelsForTesting({0, 0, kWidth, kHeight})) {
    frame.push_back(static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b));
  }
  return frame;
}

std::shared_ptr<pzState> MakeMainMenu() { return std::make_shared<pzMenuState>()->Init(); }

// The running session: input, time and frames of the loop, each frame handed on as it is shown.
class Session {
 public:
  using Shown = std::function<void(const Frame&, int number, const std::string& stage)>;
  Session(ScriptedSdl& system, Shown shown) : system_(system), shown_(std::move(shown)) {}

  void Stage(const std::string& name) { stage_ = name; }
  void Move(int x, int y) { system_.Push(EVENT_MOUSEMOVE, 0, x, y); }
  void Click(int button, int x, int y) {
    Move(x, y);
    system_.Push(EVENT_MOUSEDOWN, button, x, y);
    system_.Push(EVENT_MOUSEUP, button, x, y);
  }
  void Key(int key) {
    system_.Push(EVENT_KEYDOWN, key, 0, 0);
    system_.Push(EVENT_KEYUP, key, 0, 0);
  }
  void Wait(int ms) { system_.AdvanceMs(ms); }
  // Passes of the frame loop (each moves the clock by one paced frame).
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      app::FramePass(MakeMainMenu);
      shown_(ShownFrame(), frames_++, stage_);
    }
  }

  // The game being played.
  pzGame& Game() const {
    auto* game = dynamic_cast<pzGame*>(pzState::CurrentState.get());
    if (game == nullptr) {
      std::fprintf(stderr, "no game is being played at stage %s\n", stage_.c_str());
      std::abort();
    }
    return *game;
  }
  // The window pixel in the middle of board cell (column, row), from the layout at this height.
  std::pair<int, int> Cell(int column, int row) const {
    const int side = kHeight - kHeight / 4 - 70;
    const pzGrid& board = *Game()._MainGrid;
    const int pitchX = side / board.GetWidth();
    const int pitchY = side / board.GetHeight();
    return {10 + column * pitchX + pitchX / 2, kHeight / 4 + 10 + row * pitchY + pitchY / 2};
  }
  // Places the current piece where it scores most among the cells of the first `reach` columns and
  // rows: hovers there for a frame, clicks, and shows `after` frames. Nothing when it fits nowhere there.
  void Place(int after, int reach = 5) {
    const pzGame& game = Game();
    const pzGrid& board = *game._MainGrid;
    std::optional<std::pair<int, int>> best;
    int bestScore = -1;
    for (int row = 0; row < std::min(reach, board.GetHeight()); ++row) {
      for (int column = 0; column < std::min(reach, board.GetWidth()); ++column) {
        pzGrid trial = board;
        if (trial.AddGrid(*game._NextGrid[0], column - 1, row - 1) != 0) continue;
        const int score = trial.UpdateGrid();
        if (score > bestScore) {
          bestScore = score;
          best = {column, row};
        }
      }
    }
    if (!best) return;
    const auto [x, y] = Cell(best->first, best->second);
    Move(x, y);
    Frames(1);
    Click(MOUSE_LEFT, x, y);
    Frames(after);
  }

 private:
  ScriptedSdl& system_;
  Shown shown_;
  std::string stage_ = "start";
  int frames_ = 0;
};

// The middle of menu row `row` at the default height.
int Row(int row) { return 40 + 45 * row + 12; }

// The one session: both menus, every mode, clears fading, hovering, skips, the move timer, game over, and a
// 100 x 100 board with glass.
void PlaySession(Session& s) {
  s.Stage("main menu");
  s.Frames(2);
  for (int y = 20; y <= 390; y += 14) {  // over the rows, between them and off to their right
    s.Move(40 + (y * 37) % 260, y);
    s.Frames(1);
  }

  s.Stage("settings");
  s.Click(MOUSE_LEFT, 60, Row(4));
  s.Frames(2);
  for (int row = 0; row <= 6; ++row) {  // each setting up, then down again
    s.Click(MOUSE_LEFT, 60, Row(row));
    s.Frames(1);
    s.Click(MOUSE_RIGHT, 60, Row(row));
    s.Frames(1);
  }
  s.Click(MOUSE_LEFT, 60, Row(6));  // seed 1
  s.Frames(1);
  s.Click(MOUSE_LEFT, 60, Row(8));  // back to the main menu
  s.Frames(2);

  // Standard: placements clearing and fading, hover over free and taken cells and off the board, a skip.
  s.Stage("Standard");
  s.Click(MOUSE_LEFT, 60, Row(0));
  s.Frames(2);
  for (int i = 0; i < 8; ++i) s.Place(i % 2 == 0 ? 2 : 6);
  EXPECT_GT(s.Game()._Score[0], 0) << "no placement cleared";
  for (int column = 0; column < 5; ++column) {
    const auto [x, y] = s.Cell(column, column % 3);
    s.Move(x, y);
    s.Frames(1);
  }
  s.Move(5, 300);  // left of the board
  s.Frames(1);
  s.Move(160, 470);  // below it
  s.Frames(1);
  s.Click(MOUSE_RIGHT, 160, 470);
  s.Frames(20);  // the last fades run out
  s.Key(KEY_ESCAPE);
  s.Frames(2);

  // Survival: the time bar running down, the timer running out, which skips and so ends the game.
  s.Stage("Survival");
  s.Click(MOUSE_LEFT, 60, Row(1));
  s.Frames(2);
  for (int i = 0; i < 3; ++i) s.Place(3);
  for (int i = 0; i < 5; ++i) {
    s.Wait(2500);
    s.Frames(1);
  }
  s.Wait(13000);
  s.Frames(3);
  EXPECT_NE(s.Game().IsGameOver(), 0) << "the timer did not end the game";
  s.Move(100, 300);
  s.Frames(2);
  s.Click(MOUSE_LEFT, 100, 300);  // back to the menu
  s.Frames(2);

  // Custom and Hotseat (its score panel with two players): placements, a skip, Escape with fades running.
  for (const auto& [mode, row] : {std::pair{"Custom", 2}, std::pair{"Hotseat", 3}}) {
    s.Stage(mode);
    s.Click(MOUSE_LEFT, 60, Row(row));
    s.Frames(2);
    for (int i = 0; i < 6; ++i) s.Place(4);
    s.Click(MOUSE_RIGHT, 100, 100);
    s.Frames(12);
    s.Key(KEY_ESCAPE);
    s.Frames(2);
  }

  s.Stage("100 x 100 Custom");
  s.Click(MOUSE_LEFT, 60, Row(4));
  s.Frames(1);
  for (int i = 0; i < 95; ++i) {  // width and height up from 5 to 100, in one frame
    s.Click(MOUSE_LEFT, 60, Row(3));
    s.Click(MOUSE_LEFT, 60, Row(4));
  }
  s.Frames(1);
  EXPECT_EQ(pzSettings::GameWidth * pzSettings::GameHeight, 100 * 100);
  EXPECT_NE(pzSettings::Glass, 0);
  s.Click(MOUSE_LEFT, 60, Row(8));
  s.Frames(1);
  s.Click(MOUSE_LEFT, 60, Row(2));
  s.Frames(2);
  for (int i = 0; i < 6; ++i) s.Place(3, 6);
  EXPECT_GT(s.Game()._Score[0], 0) << "no placement cleared";
  for (const auto& [column, row] : std::vector<std::pair<int, int>>{{50, 50}, {97, 3}, {2, 2}, {99, 99}}) {
    const auto [x, y] = s.Cell(column, row);
    s.Move(x, y);
    s.Frames(1);
  }
  s.Click(MOUSE_RIGHT, 200, 200);
  s.Frames(20);
  s.Key(KEY_ESCAPE);
  s.Frames(2);
}

// Starts the program as it starts itself, on the scripted SDL window system, plays the session with the
// renderer's shortcuts on or off, and hands on every frame shown.
void PlayInNewWindow(bool shortcuts, const Session::Shown& shown) {
  ScratchDir dir;  // the run's config.ini
  platform::ResetForTesting();
  auto owned = std::make_unique<ScriptedSdl>();
  ScriptedSdl& system = *owned;
  platform::UseWindowSystem(std::move(owned));
  app::RegisterResources();
  AppTitle("Tessaly");
  pzSettings::Load();
  pzBestScores::Load();  // each run starts with none kept, as a first start does
  ASSERT_EQ(pzSettings::Height, kHeight);
  ASSERT_EQ(Graphics(pzGame::GetWidthForHeight(kHeight), kHeight), 1) << GraphicsError();
  const std::string driver = SDL_GetCurrentVideoDriver();
  ASSERT_EQ(platform::PresentPathForTesting(), driver == "x11" ? "copy" : "pbuffer") << "on " << driver;
  platform::SetRenderShortcutsForTesting(shortcuts);
  SetClsColor(255, 255, 255);
  pzState::CurrentState = MakeMainMenu();
  Session session(system, shown);
  PlaySession(session);
  pzState::CurrentState.reset();
  platform::ResetForTesting();
}

// A pixel of a frame that differs from the frame before: where it is and its colour.
struct Change {
  uint32_t at;
  uint32_t rgb;
};

TEST(SessionFrames, EveryFrameDrawnWithTheShortcutsIsTheFrameDrawnWhole) {
  if (getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Drawn whole first, each frame kept as its changes from the one before (most frames change little).
  std::vector<std::vector<Change>> whole;
  Frame last(size_t{kWidth} * kHeight, 0);
  PlayInNewWindow(false, [&](const Frame& frame, int number, const std::string& stage) {
    if (::testing::Test::HasFailure()) return;
    ASSERT_EQ(frame.size(), last.size()) << "frame " << number << " (" << stage << ") could not be read";
    std::vector<Change>& changes = whole.emplace_back();
    for (size_t i = 0; i < frame.size(); ++i) {
      if (frame[i] != last[i]) changes.push_back({static_cast<uint32_t>(i), frame[i]});
    }
    last = frame;
  });
  ASSERT_FALSE(HasFailure());

  Frame expected(size_t{kWidth} * kHeight, 0);
  size_t compared = 0;
  bool differed = false;
  PlayInNewWindow(true, [&](const Frame& frame, int number, const std::string& stage) {
    // Everything after the first difference may differ as a consequence.
    if (differed || ::testing::Test::HasFailure()) return;
    ASSERT_LT(compared, whole.size()) << "the session showed more frames with the shortcuts";
    for (const Change& c : whole[compared]) expected[c.at] = c.rgb;
    ++compared;
    ASSERT_EQ(frame.size(), expected.size()) << "frame " << number << " (" << stage << ") could not be read";
    const auto [got, want] = std::mismatch(frame.begin(), frame.end(), expected.begin());
    if (got == frame.end()) return;
    differed = true;
    const auto at = static_cast<int>(got - frame.begin());
    const auto count = std::inner_product(frame.begin(), frame.end(), expected.begin(), 0, std::plus<>(),
                                          std::not_equal_to<>());
    ADD_FAILURE() << "frame " << number << " (" << stage << "): pixel (" << at % kWidth << ", " << at / kWidth
                  << ") is #" << std::hex << std::setfill('0') << std::setw(6) << *got << ", drawn whole #"
                  << std::setw(6) << *want << std::dec << "; " << count << " pixels differ";
  });
  if (!differed) {
    EXPECT_EQ(compared, whole.size()) << "the session showed fewer frames with the shortcuts";
  }
  std::printf("compared %zu frames on the %s path\n", compared,
              getenv("SDL_VIDEODRIVER") != nullptr ? getenv("SDL_VIDEODRIVER") : "");
}

}  // namespace
