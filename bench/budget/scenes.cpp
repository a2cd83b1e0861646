// The paced frame scenes: the game's own frame loop on the real renderer, and a bare SDL loop beside it.
#include "scenes.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "allocations.h"
#include "app/app.h"
#include "menu/menu_state.h"
#include "midend/midend.h"
#include "platform/backend.h"
#include "platform/background.h"
#include "platform/pacer.h"
#include "platform/platform.h"
#include "play/daily.h"
#include "play/game.h"
#include "play/modes.h"
#include "play/par_search.h"
#include "play/screen_layout.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "sound/sound_listener.h"
#include "state/state.h"
#include "store/store.h"

namespace budget {
namespace {

constexpr int kWarmUpFrames = 60;
constexpr int kHeight = 500;  // the default window height

// The window a scene runs in: the default one, or the size its name asks for after an "@"
// ("game5@1920x1080").
struct SceneWindow {
  std::string scene;
  int width = pzGame::GetWidthForHeight(kHeight);
  int height = kHeight;
};

SceneWindow ParseScene(const std::string& name) {
  SceneWindow window;
  const auto at = name.find('@');
  window.scene = name.substr(0, at);
  if (at == std::string::npos) return window;
  int width = 0;
  int height = 0;
  if (std::sscanf(name.c_str() + at + 1, "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
    window.width = width;
    window.height = height;
  }
  return window;
}

// A point of the layout at the default height, where the window's layout draws it.
struct Point {
  int x = 0;
  int y = 0;
};
Point InLayout(const TScreenLayout& layout, int x, int y) {
  return {layout.x + x * layout.height / kHeight, layout.y + y * layout.height / kHeight};
}

int64_t Nanoseconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}
int64_t MonotonicNs() { return Nanoseconds(CLOCK_MONOTONIC); }
int64_t CpuNs() { return Nanoseconds(CLOCK_PROCESS_CPUTIME_ID); }

// One frame as measured: all times on the monotonic clock, CPU time of the whole process (every thread).
struct FrameRecord {
  int64_t startNs = 0;       // when the frame's work began (the previous frame had just been shown)
  int64_t dueNs = 0;         // its place on the pacing timeline
  int64_t readyNs = 0;       // drawing done, before the pacing sleep
  int64_t wokeNs = 0;        // the pacing sleep returned
  int64_t shownNs = 0;       // presenting returned
  int64_t cpuNs = 0;         // process CPU time spent on the frame
  uint64_t allocations = 0;  // C++ allocations made during the frame
};

double Percentile(std::vector<int64_t> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto i = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return static_cast<double>(values[i]);
}

// The OpenGL renderer and version strings of the current context, spaces as underscores ("?" without).
std::string GlName() {
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* renderer = getString != nullptr ? getString(0x1F01) : nullptr;  // GL_RENDERER
  const unsigned char* version = getString != nullptr ? getString(0x1F02) : nullptr;   // GL_VERSION
  if (renderer == nullptr || version == nullptr) return "?";
  std::string name = std::string(reinterpret_cast<const char*>(renderer)) + ", OpenGL " +
                     reinterpret_cast<const char*>(version);
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

// Prints the scene's figures over the measured frames (the records after the warm-up).
void Report(const char* driver, const std::vector<FrameRecord>& records) {
  const auto first = records.begin() + kWarmUpFrames;
  const auto frames = static_cast<double>(records.end() - first);
  std::vector<int64_t> late;
  std::vector<int64_t> wake;
  std::vector<int64_t> present;
  std::vector<int64_t> work;
  std::vector<int64_t> cpus;
  int64_t cpu = 0;
  int64_t cpuMax = 0;
  uint64_t allocations = 0;
  int dropped = 0;
  for (auto r = first; r != records.end(); ++r) {
    late.push_back(r->shownNs - r->dueNs);
    wake.push_back(r->wokeNs - r->dueNs);
    present.push_back(r->shownNs - r->wokeNs);
    work.push_back(r->readyNs - r->startNs);
    cpu += r->cpuNs;
    cpuMax = std::max(cpuMax, r->cpuNs);
    cpus.push_back(r->cpuNs);
    allocations += r->allocations;
    if (r->readyNs > r->dueNs) ++dropped;
  }
  // From the frame shown just before the measured ones to the last measured one.
  const double seconds = static_cast<double>(records.back().shownNs - (first - 1)->shownNs) / 1e9;
  std::printf(
      "driver=%s gl=%s frames=%d fps=%.4f late_p50_us=%.1f late_p95_us=%.1f late_max_us=%.1f "
      "early_p05_us=%.1f wake_p95_us=%.1f present_p95_us=%.1f "
      "cpu_share=%.5f cpu_us_frame=%.1f cpu_p99_us=%.1f cpu_max_us=%.1f work_p50_us=%.1f work_p95_us=%.1f "
      "work_max_us=%.1f "
      "dropped=%d allocations_frame=%.6g\n",
      driver, GlName().c_str(), static_cast<int>(frames), frames / seconds, Percentile(late, 0.50) / 1e3,
      Percentile(late, 0.95) / 1e3, Percentile(late, 1.0) / 1e3, Percentile(late, 0.05) / 1e3,
      Percentile(wake, 0.95) / 1e3, Percentile(present, 0.95) / 1e3, static_cast<double>(cpu) / 1e9 / seconds,
      static_cast<double>(cpu) / 1e3 / frames, Percentile(cpus, 0.99) / 1e3,
      static_cast<double>(cpuMax) / 1e3, Percentile(work, 0.50) / 1e3, Percentile(work, 0.95) / 1e3,
      Percentile(work, 1.0) / 1e3, dropped, static_cast<double>(allocations) / frames);
  std::fflush(stdout);
}

// Puts the pointer at (x, y) the way SDL reports a real move.
void PushMouseMove(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

// Presses and releases a mouse button, the way SDL reports a real click at (x, y); the game's skips take
// it anywhere.
void PushButton(uint8_t button, Point at = {}) {
  SDL_Event e{};
  e.button.button = button;
  e.button.x = at.x;
  e.button.y = at.y;
  for (const uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    e.type = type;
    SDL_PushEvent(&e);
  }
}

// The settings a player has by default, with unlimited moves and skips so that a game never ends on its own.
void DefaultSettings(int columns, int rows) {
  pzSettings::ResetToDefaults();
  pzSettings::Height = kHeight;
  pzSettings::GameWidth = columns;
  pzSettings::GameHeight = rows;
  pzSettings::Moves = -1;
  pzSettings::Skips = -1;
  pzSettings::Seed = 1;
}

// What a game scene does before each frame: restart a fade that has run out.
using Tick = std::function<void()>;

// A Custom game with a scattered third of the board filled and the pointer over the board.
// A game of size x size cells, a third of them filled. The game in play, kept in game.ini, when kept.
std::shared_ptr<pzGame> StartGame(int size, bool kept = false) {
  DefaultSettings(size, size);
  auto game = kept ? pzMidend::Start(GameMode::Custom) : MakeGame(GameMode::Custom);
  for (int32_t x = 0; x < size; ++x) {
    for (int32_t y = 0; y < size; ++y) {
      if ((x * 7 + y * 3) % 3 == 0) game->_MainGrid->FillGrid(x, y, 1);
    }
  }
  return game;
}

// Starts the fade of a size x size rectangle at (x, y) whenever its first cell has finished fading.
Tick Refade(const std::shared_ptr<pzGame>& game, int32_t x, int32_t y, int32_t size) {
  return [game, x, y, size] {
    if (game->_MainGrid->GetGrid(x, y) >= 0) game->_MainGrid->EraseRect(x, y, size, size);
  };
}

// Makes a new scratch directory on the disk the current one and loads the settings there (a first start
// writes config.ini); false when it cannot be made.
bool LoadSettingsInScratch() {
  std::string dir = (std::filesystem::temp_directory_path() / "tessaly-save-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) return false;
  std::filesystem::current_path(dir);
  pzSettings::Load();
  return true;
}

// The size of a window dragged through sizes at `frame`: widths of 700 to 1920 (tall and side by side),
// heights of 600 to 1080 (text from 26 to 47 pixels), a new one every frame.
void DragWindow(SDL_Window* window, int frame) {
  SDL_SetWindowSize(window, 700 + frame * 13 % 1221, 600 + frame * 7 % 481);
}

// The game's own window, found by its title.
SDL_Window* GameWindow() {
  for (uint32_t id = 1; id < 16; ++id) {
    SDL_Window* const window = SDL_GetWindowFromID(id);
    if (window != nullptr && std::string(SDL_GetWindowTitle(window)) == "Tessaly") return window;
  }
  return nullptr;
}

int RunGameScene(const SceneWindow& window, int frames) {
  const std::string& name = window.scene;
  // The scenes that save every frame, in a scratch directory on the disk.
  const bool saves = name == "save5" || name == "setting5";
  if (saves) pzStore::StartWriter();  // as the program does, before anything is saved
  app::RegisterResources();
  AppTitle("Tessaly");
  DefaultSettings(5, 5);
  const bool drags = name == "drag5";
  if (Graphics(window.width, window.height, 0, 60, drags ? GRAPHICS_RESIZABLE : 0) == 0) {
    std::fprintf(stderr, "cannot open the window: %s\n", GraphicsError().c_str());
    return 1;
  }
  // Laid out as the program lays out a window of that size.
  app::FollowWindowSize();
  const TScreenLayout layout = TScreenLayout::Current();
  const Point menuRow = InLayout(layout, 60, 60);
  const Point board = InLayout(layout, 160, 290);
  SetClsColor(255, 255, 255);

  Tick tick = [] {};
  if (name == "menu") {
    pzState::CurrentState = std::make_shared<pzMenuState>()->Init();
    PushMouseMove(menuRow.x, menuRow.y);  // over the first row, which then shows its shadow
  } else if (name == "game5") {
    const auto game = StartGame(5);
    pzState::CurrentState = game;
    tick = Refade(game, 1, 1, 3);
    PushMouseMove(board.x, board.y);
  } else if (name == "par5") {
    // The 5 x 5 game of game5 while par is searched beside it, over and over, as a deal that begins starts
    // it: on a thread of its own at the lowest priority.
    const auto game = StartGame(5);
    pzState::CurrentState = game;
    const auto deal = std::make_shared<TParDeal>(*ParDealOf(DailySetup({2027, 1, 4})));
    const auto search = std::make_shared<std::unique_ptr<pzBackgroundWork>>();
    const Tick refade = Refade(game, 1, 1, 3);
    tick = [deal, search, refade] {
      refade();
      if (!*search || (*search)->Done()) {
        *search = std::make_unique<pzBackgroundWork>(
            [deal](const std::atomic<bool>& stop) { FindPar(*deal, &stop); });
      }
    };
    PushMouseMove(board.x, board.y);
  } else if (name == "game100") {
    const auto game = StartGame(100);
    pzState::CurrentState = game;
    tick = Refade(game, 48, 48, 3);
    PushMouseMove(board.x, board.y);
  } else if (name == "worst100") {
    const auto game = StartGame(100);
    pzState::CurrentState = game;
    tick = Refade(game, 0, 0, 100);
    PushMouseMove(board.x, board.y);
  } else if (name == "drag5") {
    // The 5 x 5 game in play while the window is dragged through sizes, a new one every frame: narrow ones
    // laid out tall, wide ones side by side, the text rasterised again whenever its size changes.
    const auto game = StartGame(5);
    pzState::CurrentState = game;
    PushMouseMove(board.x, board.y);
    SDL_Window* const sdlWindow = GameWindow();
    if (sdlWindow == nullptr) {
      std::fprintf(stderr, "no game window to resize\n");
      return 1;
    }
    tick = [sdlWindow, frame = 0]() mutable { DragWindow(sdlWindow, ++frame); };
  } else if (name == "save5") {
    // Every frame a move (a skip) that is kept at once in game.ini.
    if (!LoadSettingsInScratch()) return 1;
    const auto game = StartGame(5, true);
    pzState::CurrentState = game;
    tick = [] { PushButton(SDL_BUTTON_RIGHT); };
  } else if (name == "setting5") {
    // Every frame a click on the settings menu's Glass row, which turns the glass on or off and saves
    // config.ini, as a player's click does.
    if (!LoadSettingsInScratch()) return 1;
    const auto menu = std::make_shared<pzMenuState>()->Init();
    pzState::CurrentState = menu;
    menu->MenuClicked(4, "Settings", 1, menu->_Menu);  // the main menu's row 4 opens the settings menu
    const Point glassRow = InLayout(layout, 60, 52);
    PushMouseMove(glassRow.x, glassRow.y);
    tick = [glassRow] { PushButton(SDL_BUTTON_LEFT, glassRow); };
  } else {
    std::fprintf(stderr, "unknown scene %s\n", name.c_str());
    return 2;
  }
  // A game that ends (it should not) is replaced by nothing, which the report would show as a cheap frame.
  const app::StateFactory none = [] { return std::shared_ptr<pzState>(); };

  std::vector<FrameRecord> records;
  records.reserve(static_cast<size_t>(kWarmUpFrames + frames));
  int64_t start = MonotonicNs();
  for (int frame = 0; frame < kWarmUpFrames + frames; ++frame) {
    const int64_t cpu = CpuNs();
    const uint64_t allocations = CppAllocations();
    tick();
    AppTerminate();
    app::FramePass(none);
    // Heard as the program hears its games, the device opened once the first frame is shown (with
    // SDL_AUDIODRIVER=dummy where the machine has no sound card).
    if (frame == 0) {
      pzMidend::AddListener(std::make_shared<pzSoundListener>());
      pzSound::Start();
    }
    const platform::FrameTimes& t = platform::LastFrameTimes();
    records.push_back(
        {start, t.dueNs, t.readyNs, t.wokeNs, t.shownNs, CpuNs() - cpu, CppAllocations() - allocations});
    start = t.shownNs;
  }
  if (!pzState::CurrentState) {
    std::fprintf(stderr, "the scene's state left during the run\n");
    return 1;
  }
  Report(SDL_GetCurrentVideoDriver(), records);
  pzState::CurrentState.reset();
  if (saves) {
    pzStore::StopWriter();  // what is pending is written, as at the program's end, before the folder goes
    std::filesystem::remove_all(std::filesystem::current_path());
  }
  EndGraphics();
  return 0;
}

// The board of the floor scene: a 100 x 100 board in the game's board rectangle, laid out for the window.
constexpr int kFloorCells = 100;

// What a bare scene draws between the clear and the wait for GL; nothing for the bare loop.
using BareDraw = std::function<void(SDL_Renderer*, int frame)>;

// The least a paced SDL program does, paced like Flip(-1): drain events, clear, draw what `draw` draws,
// hand the frame to GL and wait for it, sleep to the due time (less what presenting takes), present.
int RunBareLoop(const SceneWindow& size, int frames, const std::function<BareDraw(SDL_Renderer*)>& setUp) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "cannot start SDL video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_Window* const window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              size.width, size.height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_Renderer* const renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
    return 1;
  }
  void (*glFinish)() = nullptr;
  if (void* const finish = SDL_GL_GetProcAddress("glFinish")) glFinish = reinterpret_cast<void (*)()>(finish);
  const std::unique_ptr<platform::Clock> clock = platform::MakeSystemClock();
  const BareDraw draw = setUp(renderer);

  platform::FramePacer pacer;
  int64_t presentNs = 0;
  std::vector<FrameRecord> records;
  records.reserve(static_cast<size_t>(kWarmUpFrames + frames));
  int64_t start = MonotonicNs();
  for (int frame = 0; frame < kWarmUpFrames + frames; ++frame) {
    const int64_t cpu = CpuNs();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
    }
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    if (draw) draw(renderer, frame);
    SDL_RenderFlush(renderer);
    if (glFinish != nullptr) glFinish();
    const int64_t now = clock->NowNs();
    if (!pacer.Started()) pacer.Start(now);
    const int64_t due = pacer.Target();
    // Like Flip: wake early by what presenting has taken lately.
    const int64_t wake = due - presentNs;
    int64_t woke = now;
    if (now < wake) {
      clock->SleepUntilNs(wake);
      woke = clock->NowNs();
    }
    SDL_RenderPresent(renderer);
    const int64_t shown = clock->NowNs();
    presentNs = std::clamp<int64_t>(presentNs + (shown - woke - presentNs) / 16, 0, 2'000'000);
    pacer.Advance(now);
    records.push_back({start, due, now, woke, shown, CpuNs() - cpu, 0});
    start = shown;
  }
  Report(SDL_GetCurrentVideoDriver(), records);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return 0;
}

// The floor of the big board: one textured quad per cell of a 100 x 100 board, every cell a new colour each
// frame (as when every cell fades), alpha blended from one small texture, in one SDL_RenderGeometry call.
// The least any renderer must do to show that board changing.
BareDraw SetUpFloorBoard(SDL_Renderer* renderer, const SceneWindow& size) {
  // Mesa copies the board's vertices into a new upload buffer of about 2 MB every frame. With glibc's default
  // thresholds that buffer's memory is mapped and given back every frame, and the page faults cost three
  // times the drawing: a program that keeps its memory does not pay that, so neither does the floor.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  constexpr int kSide = 8;
  SDL_Texture* const texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
  if (texture == nullptr) return {};
  const std::vector<uint32_t> pixels(kSide * kSide, 0xFFFFFFFFu);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), kSide * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  constexpr int kQuads = kFloorCells * kFloorCells;
  auto vertices = std::make_shared<std::vector<SDL_Vertex>>(kQuads * 4);
  auto indices = std::make_shared<std::vector<int>>(kQuads * 6);
  for (int q = 0; q < kQuads; ++q) {
    const int corners[6] = {0, 1, 2, 2, 1, 3};
    for (int k = 0; k < 6; ++k) (*indices)[q * 6 + k] = q * 4 + corners[k];
  }
  // The board where the game draws it in a window of that size: side by side with the column when the window
  // is wide enough, else the tall arrangement's, centred.
  const TScreenLayout layout = pzGame::GetLayoutForWindow(size.width, size.height);
  const int mainsize = pzGame::GetWidthForHeight(layout.height);
  const int tallSide = pzGame::GetBoardSideForHeight(layout.height);
  int left = layout.x + 10 + (mainsize - 20 - tallSide) / 2;
  int top = layout.y + layout.height / 4 + 10;
  int boardPitch = tallSide / kFloorCells;
  if (const auto side = pzGame::GetSideLayoutForWindow(size.width, size.height)) {
    left = side->x + 10;
    top = side->y + 10;
    boardPitch = (side->height - 20) / kFloorCells;
  }
  return [texture, vertices, indices, boardPitch, left, top](SDL_Renderer* target, int frame) {
    SDL_Vertex* v = vertices->data();
    for (int i = 0; i < kFloorCells; ++i) {
      for (int j = 0; j < kFloorCells; ++j) {
        const auto x = static_cast<float>(left + i * boardPitch);
        const auto y = static_cast<float>(top + j * boardPitch);
        const auto pitch = static_cast<float>(boardPitch);
        const auto level = static_cast<Uint8>((i + j + frame) % 20 * 12);
        const SDL_Color colour{255, static_cast<Uint8>(255 - level), level, static_cast<Uint8>(255 - level)};
        *v++ = {{x, y}, colour, {0, 0}};
        *v++ = {{x + pitch, y}, colour, {1, 0}};
        *v++ = {{x, y + pitch}, colour, {0, 1}};
        *v++ = {{x + pitch, y + pitch}, colour, {1, 1}};
      }
    }
    SDL_RenderGeometry(target, texture, vertices->data(), static_cast<int>(vertices->size()), indices->data(),
                       static_cast<int>(indices->size()));
  };
}

// The floor of the 5 x 5 game's fading rectangle: the nine cells of the 3 x 3 rectangle where the game draws
// them, each frame in the layers of its glass look drawn as plain quads (an opaque fill, the highlight's box,
// the fill fading over it, the highlight again, and the additive flash), alpha blended in one
// SDL_RenderGeometry call and the flashes in a second. What the pixels of that look cost the renderer to fill
// layer by layer, beside the bare loop's clear; the game's highlights are ellipses, which cost more.
BareDraw SetUpFadeFloor(const SceneWindow& size) {
  constexpr int kCells = 5;
  int left = 0;
  int top = 0;
  int pitch = 0;
  if (const auto side = pzGame::GetSideLayoutForWindow(size.width, size.height)) {
    left = side->x + 10;
    top = side->y + 10;
    pitch = (side->height - 20) / kCells;
  } else {
    const TScreenLayout layout = pzGame::GetLayoutForWindow(size.width, size.height);
    const int tallSide = pzGame::GetBoardSideForHeight(layout.height);
    left = layout.x + 10 + (pzGame::GetWidthForHeight(layout.height) - 20 - tallSide) / 2;
    top = layout.y + layout.height / 4 + 10;
    pitch = tallSide / kCells;
  }
  auto alpha = std::make_shared<std::vector<SDL_Vertex>>();
  auto light = std::make_shared<std::vector<SDL_Vertex>>();
  auto indices = std::make_shared<std::vector<int>>();
  return [=](SDL_Renderer* target, int frame) {
    alpha->clear();
    light->clear();
    const auto quad = [](std::vector<SDL_Vertex>& v, float x, float y, float w, float h, SDL_Color c) {
      v.push_back({{x, y}, c, {0, 0}});
      v.push_back({{x + w, y}, c, {0, 0}});
      v.push_back({{x, y + h}, c, {0, 0}});
      v.push_back({{x + w, y + h}, c, {0, 0}});
    };
    const auto fade = static_cast<Uint8>(255 - frame % 20 * 12);
    const auto flash = static_cast<Uint8>(frame % 20 * 10);
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) {
        const auto x = static_cast<float>(left + i * pitch + 1);
        const auto y = static_cast<float>(top + j * pitch + 1);
        const auto inner = static_cast<float>(pitch - 2);
        const auto highlight = static_cast<float>(pitch / 2 - 1);
        quad(*alpha, x, y, inner, inner, {192, 192, 192, 255});
        quad(*alpha, x, y, inner, highlight, {255, 255, 255, 102});
        quad(*alpha, x, y, inner, inner, {255, 165, 0, fade});
        quad(*alpha, x, y, inner, highlight, {255, 255, 255, static_cast<Uint8>(fade * 2 / 5)});
        quad(*light, x, y, inner, inner, {flash, flash, flash, static_cast<Uint8>(fade * 2 / 5)});
      }
    }
    if (indices->size() < alpha->size() / 4 * 6) {
      indices->clear();
      for (size_t q = 0; q < alpha->size() / 4; ++q) {
        for (const int k : {0, 1, 2, 2, 1, 3}) indices->push_back(static_cast<int>(q * 4) + k);
      }
    }
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(target, nullptr, alpha->data(), static_cast<int>(alpha->size()), indices->data(),
                       static_cast<int>(alpha->size() / 4 * 6));
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_ADD);
    SDL_RenderGeometry(target, nullptr, light->data(), static_cast<int>(light->size()), indices->data(),
                       static_cast<int>(light->size() / 4 * 6));
  };
}

}  // namespace

int RunScene(const std::string& name, int frames) {
  const SceneWindow window = ParseScene(name);
  if (window.scene == "bare") return RunBareLoop(window, frames, [](SDL_Renderer*) { return BareDraw(); });
  if (window.scene == "baredrag") {
    // The floor of the dragged window: the bare loop with its window taking the same sizes.
    return RunBareLoop(window, frames, [](SDL_Renderer* renderer) -> BareDraw {
      SDL_Window* const bare = SDL_RenderGetWindow(renderer);
      SDL_SetWindowResizable(bare, SDL_TRUE);
      return [bare](SDL_Renderer*, int frame) { DragWindow(bare, frame + 1); };
    });
  }
  if (window.scene == "fade5floor") {
    return RunBareLoop(window, frames, [&](SDL_Renderer*) { return SetUpFadeFloor(window); });
  }
  if (window.scene == "floor100") {
    return RunBareLoop(window, frames,
                       [&](SDL_Renderer* renderer) { return SetUpFloorBoard(renderer, window); });
  }
  return RunGameScene(window, frames);
}

}  // namespace budget
