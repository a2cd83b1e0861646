// Monkey test: a long run of random input through the menus, every mode, today's deal with its result
// screen and the settings on the headless platform, with the game's invariants checked after every frame and
// the memory in use watched.
//
// TESSALY_SOAK_EVENTS sets the number of events (default 100,000; the sanitizer run of the test command
// uses fewer), TESSALY_SOAK_SEED the seed of the event sequence (default 1). A failure names the event at
// which it happened, so a run can be repeated up to that point with the same seed.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "ini/ini.h"
#include "menu/daily_state.h"
#include "menu/menu.h"
#include "menu/menu_state.h"
#include "midend/midend.h"
#include "platform/platform.h"
#include "platform/testing/headless.h"
#include "play/game.h"
#include "play/grid.h"
#include "play/modes.h"
#include "records/kept_records.h"
#include "records/records.h"
#include "store/file_work.h"
#include "settings/settings.h"
#include "state/state.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSALY_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TESSALY_SOAK_ASAN 1
#endif
#ifdef TESSALY_SOAK_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace {

namespace hl = platform::headless;
using Kind = platform::DrawCommand::Kind;

// Window and layout at the default height of 500.
constexpr int kHeight = 500;
constexpr int kWidth = 325;
// Menu rows are 45 pixels high from y 40; x 60 is on every row's text.
constexpr int kRowX = 60;
int RowY(int row) { return 40 + 45 * row + 12; }
constexpr int kMainRows = 7;
constexpr int kSettingsRows = 9;
// The board rectangle of the play screen.
constexpr int kBoardX = 10;
constexpr int kBoardY = 135;
constexpr int kBoardSide = 305;

int64_t EnvOr(const char* name, int64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtoll(text, nullptr, 10);
}

// Bytes the program has allocated and not freed: the sanitizer's allocator under ASan, else malloc's.
int64_t AllocatedBytes() {
#ifdef TESSALY_SOAK_ASAN
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<int64_t>(mallinfo2().uordblks);
#endif
}

// Resident set size in bytes.
int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t pages = 0;
  int64_t resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

// A private working directory for config.ini, on a memory file system when there is one: every settings
// click saves the file with a flush to the disk.
class SoakDir {
 public:
  SoakDir() : previous_(std::filesystem::current_path()) {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tessaly-soak.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~SoakDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  SoakDir(const SoakDir&) = delete;
  SoakDir& operator=(const SoakDir&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// The settings values that config.ini keeps.
struct SavedSettings {
  int height, glass, fade, width, boardHeight, movetime, moves, skips;
  bool operator==(const SavedSettings&) const = default;
};
SavedSettings CurrentSettings() {
  return {pzSettings::Height,    pzSettings::Glass,    static_cast<int>(pzSettings::FadeTime),
          pzSettings::GameWidth, pzSettings::GameHeight, pzSettings::Movetime,
          pzSettings::Moves,     pzSettings::Skips};
}

// What a game looked like after the previous frame, to check what one frame may change.
struct GameSnapshot {
  std::vector<int32_t> score;
  std::vector<int32_t> skips;
  int32_t turnsleft = 0;
  int32_t movecounter = 0;
  int32_t player = 0;
  int32_t over = 0;
  std::vector<std::vector<int32_t>> board;
};

GameSnapshot Snap(const pzGame& game) {
  return {game._Score,  game._Skips,    game._turnsleft,          game._movecounter,
          game._Player, game._GameOver, game._MainGrid->_Grid};
}

bool IsPieceOfTheSet(const pzGrid& grid) {
  if (grid._w != 3 || grid._h != 3) return false;
  for (const PieceShape& shape : pzGrid::GetPieceArray()) {
    bool same = true;
    for (size_t x = 0; x < 3; ++x) {
      for (size_t y = 0; y < 3; ++y) same = same && grid._Grid[x][y] == shape[y][x];
    }
    if (same) return true;
  }
  return false;
}

bool IsEmpty3by3(const pzGrid& grid) {
  if (grid._w != 3 || grid._h != 3) return false;
  for (const auto& column : grid._Grid) {
    for (const int32_t cell : column) {
      if (cell != 0) return false;
    }
  }
  return true;
}

// The change of one player's score in one frame is allowed when it is the points of a placement by that
// player (0 or more, a sum of 30, 15 and 5), less 7 when that player also skipped.
bool ScoreChangeAllowed(int64_t change, bool placedByThem, bool skippedByThem) {
  for (const int penalty : {0, 7}) {
    if (penalty == 7 && !skippedByThem) continue;
    const int64_t gain = change + penalty;
    if (gain < 0 || gain % 5 != 0) continue;
    if (gain > 0 && !placedByThem) continue;
    return true;
  }
  return false;
}

struct MemorySample {
  int64_t allocated;
  int64_t resident;
};

// The least and the most allocated bytes, and the resident size at the end, over a stretch of samples.
struct MemoryRange {
  int64_t least = 0, most = 0, resident = 0;
};
MemoryRange RangeOf(const std::vector<MemorySample>& samples, size_t from, size_t to) {
  MemoryRange range{samples[from].allocated, samples[from].allocated, samples[to - 1].resident};
  for (size_t i = from; i < to; ++i) {
    range.least = std::min(range.least, samples[i].allocated);
    range.most = std::max(range.most, samples[i].allocated);
  }
  return range;
}

// What the soak saw, for its report and its coverage checks.
struct Tally {
  int64_t frames = 0;
  std::map<GameMode, int> gamesStarted;
  int gamesOver = 0;
  int restarts = 0;
  int placements = 0;
  int skips = 0;
  std::array<std::array<int, 4>, kMainRows> mainClicks{};
  std::array<std::array<int, 4>, kSettingsRows> settingsClicks{};
};

class Soak {
 public:
  Soak(uint32_t seed, int64_t events) : rng_(seed), events_(events) {}

  void Run() {
    hl::Start(kWidth, kHeight);
    pzSettings::Load();
    ASSERT_EQ(pzSettings::Height, kHeight);
    FillRecords();
    pzState::CurrentState = MainMenu();
    SeeEveryScreenOnce();
    const int64_t warmUp = events_ / 10;
    for (event_ = 0; event_ < events_; ++event_) {
      OneEvent();
      Frame();
      if (hl::ProgramEnded()) Restart();
      if (::testing::Test::HasFatalFailure() || failures_ > 0) return;
      if (event_ >= warmUp) SampleMemory();
    }
    pzState::CurrentState.reset();
    CheckFileHoldsSettings();
  }

  const Tally& Counts() const { return tally_; }
  // Allocated and resident bytes at every fresh main menu after the warm-up.
  std::vector<MemorySample> memory;

 private:
  static std::shared_ptr<pzState> MainMenu() { return std::make_shared<pzMenuState>()->Init(); }

  // The records and the rules, opened and closed once before anything is measured: their fonts are made
  // the first time they are shown and kept for the rest of the run, which is no growth.
  static void SeeEveryScreenOnce() {
    for (const int key : {KEY_R, KEY_F1}) {
      for (const int press : {key, KEY_ESCAPE}) {
        hl::PressKey(press);
        for (int i = 0; i < 2; ++i) {
          hl::Recorder().Reset();
          app::FramePass(MainMenu);
        }
      }
    }
    ASSERT_TRUE(std::dynamic_pointer_cast<pzMenuState>(pzState::CurrentState)) << "not back on the main menu";
  }

  // A player of long standing: every table of the records holds as many games as it keeps, so that memory
  // measured after the warm-up is that of records that only replace games, not of records still filling.
  static void FillRecords() {
    const auto today = pzMidend::Today();
    ASSERT_TRUE(today);
    TRecords records;
    for (const RecordTable table : {RecordTable::kStandard, RecordTable::kSurvival, RecordTable::kDaily}) {
      for (size_t i = 0; i < TRecordList::kBest + TRecordList::kLast; ++i) {
        TRecordEntry entry;
        entry.date = today;
        entry.score = -7 * 34;
        entry.moves.assign(35, TRecordMove{true, SkipCause::kPlayer, -1, -1, 500});
        records.Table(table).Add(std::move(entry));
      }
    }
    std::ofstream(pzRecords::Path(), std::ios::binary) << records.ToDocument(kMaxKeptFileBytes)->GetIniText();
    pzRecords::Load();
  }

  // Exit, or Escape on the main menu, ends the program (on the headless platform the end is recorded and
  // the window closed). It is started again as a player would: the settings must come back from the file.
  void Restart() {
    ++tally_.restarts;
    const SavedSettings before = CurrentSettings();
    pzState::CurrentState.reset();
    hl::Start(kWidth, kHeight);
    pzSettings::Load();
    Expect(CurrentSettings() == before, "the settings read back after a restart differ from those in use");
    pzState::CurrentState = MainMenu();
    freshMenu_ = true;
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  // --- input -------------------------------------------------------------------------------------------

  void OneEvent() {
    if (Chance(0.05)) return AnyEvent();
    const auto menu = std::dynamic_pointer_cast<pzMenuState>(pzState::CurrentState);
    const auto game = std::dynamic_pointer_cast<pzGame>(pzState::CurrentState);
    if (menu && menu->_Settings && menu->_Settings->IsEnabled() != 0) return SettingsEvent();
    if (menu) return MainMenuEvent();
    if (game) return GameEvent(*game);
    if (std::dynamic_pointer_cast<pzDailyState>(pzState::CurrentState)) return DailyScreenEvent();
    AnyEvent();
  }

  // The day's result screen: its practice line and share line, Ctrl+C, Return, Escape, a click elsewhere.
  void DailyScreenEvent() {
    switch (Pick(6)) {
      case 0:
        hl::Click(MOUSE_LEFT, kRowX, 377);
        break;
      case 1:
        hl::Click(MOUSE_LEFT, kRowX, 412);
        break;
      case 2:
        hl::PressKey(KEY_C, MOD_CONTROL);
        break;
      case 3:
        hl::PressKey(KEY_RETURN);
        break;
      case 4:
        hl::PressKey(KEY_ESCAPE);
        break;
      default:
        hl::Click(1 + Pick(3), Pick(kWidth), Pick(kHeight));
        break;
    }
  }

  // Anything a hand can do anywhere: a move, a press of any button, a key, time passing.
  void AnyEvent() {
    const int x = Pick(kWidth + 40) - 20;
    const int y = Pick(kHeight + 40) - 20;
    switch (Pick(6)) {
      case 0: hl::MoveMouse(x, y); break;
      case 1: hl::Click(1 + Pick(3), x, y); break;
      case 2: hl::PressMouse(1 + Pick(3), x, y); break;
      case 3: hl::ReleaseMouse(1 + Pick(3), x, y); break;
      case 4: hl::PressKey(Chance(0.5) ? KEY_ESCAPE : 32 + Pick(90)); break;
      default: hl::AdvanceMs(Pick(2000)); break;
    }
  }

  void MainMenuEvent() {
    const int roll = Pick(100);
    if (roll < 60) {
      // Mostly the game rows and Settings; Exit and the empty row too (ending the program is only
      // recorded on the headless platform).
      static constexpr std::array<int, 10> kRows = {0, 1, 2, 3, 4, 4, 4, 4, 5, 6};
      const int row = kRows[static_cast<size_t>(Pick(static_cast<int>(kRows.size())))];
      const int button = Chance(0.85) ? MOUSE_LEFT : 1 + Pick(3);
      ++tally_.mainClicks[static_cast<size_t>(row)][static_cast<size_t>(button)];
      hl::Click(button, kRowX, RowY(row));
    } else if (roll < 90) {
      hl::MoveMouse(Pick(kWidth), Pick(kHeight));
    } else if (roll < 92) {
      hl::PressKey(KEY_ESCAPE);
    } else {
      hl::AdvanceMs(Pick(100));
    }
  }

  void SettingsEvent() {
    const int roll = Pick(100);
    if (roll < 85) {
      // Row 8 returns to the main menu; it is picked less often so that the settings get stepped.
      const int row = Chance(0.06) ? 8 : Pick(8);
      const int button = 1 + Pick(3);
      ++tally_.settingsClicks[static_cast<size_t>(row)][static_cast<size_t>(button)];
      hl::Click(button, kRowX, RowY(row));
    } else if (roll < 97) {
      hl::MoveMouse(Pick(kWidth), Pick(kHeight));
    } else {
      hl::PressKey(KEY_ESCAPE);
    }
  }

  void GameEvent(const pzGame& game) {
    const int roll = Pick(1000);
    const int columns = std::max(game._MainGrid->_w, 1);
    const int rows = std::max(game._MainGrid->_h, 1);
    const int cellX = kBoardX + (kBoardSide / columns) * Pick(columns) + (kBoardSide / columns) / 2;
    const int cellY = kBoardY + (kBoardSide / rows) * Pick(rows) + (kBoardSide / rows) / 2;
    if (roll < 450) {
      hl::Click(MOUSE_LEFT, cellX, cellY);
    } else if (roll < 700) {
      hl::MoveMouse(cellX, cellY);
    } else if (roll < 760) {
      hl::Click(MOUSE_RIGHT, cellX, cellY);
    } else if (roll < 800) {
      hl::Click(MOUSE_LEFT, Pick(kWidth), Pick(kHeight));  // anywhere, mostly off the board
    } else if (roll < 950) {
      hl::AdvanceMs(Pick(400));
    } else if (roll < 996) {
      hl::AdvanceMs(20000 + Pick(10000));  // around the default time per move
    } else {
      hl::PressKey(KEY_ESCAPE);
    }
  }

  // --- frames and invariants ---------------------------------------------------------------------------

  void Frame() {
    const std::weak_ptr<pzState> before = pzState::CurrentState;
    const pzState* beforeRaw = pzState::CurrentState.get();
    // Games start from the main menu, or as practice from the day's result screen.
    const bool wasMenu = dynamic_cast<const pzMenuState*>(beforeRaw) != nullptr ||
                         dynamic_cast<const pzDailyState*>(beforeRaw) != nullptr;

    hl::Recorder().Reset();
    if (!AppTerminate()) app::FramePass(MainMenu);
    ++tally_.frames;

    const auto& current = pzState::CurrentState;
    const bool same = current.get() == beforeRaw && !before.expired();
    CheckDrawing();
    CheckSettingsRanges();
    if (const auto menu = std::dynamic_pointer_cast<pzMenuState>(current)) {
      CheckMenu(*menu);
      freshMenu_ = !same;
    } else {
      freshMenu_ = false;
    }
    if (const auto game = std::dynamic_pointer_cast<pzGame>(current)) {
      if (!same) {
        StartedGame(*game, wasMenu);
      } else {
        CheckGameFrame(*game);
      }
      CheckGame(*game);
      last_ = Snap(*game);
    }
  }

  void Fail(const std::string& what) {
    ADD_FAILURE() << "event " << event_ << ", frame " << tally_.frames << ": " << what;
    ++failures_;
  }
  void Expect(bool ok, const std::string& what) {
    if (!ok) Fail(what);
  }

  // Every primitive drawn has a real position and size and a drawable alpha.
  void CheckDrawing() {
    for (const auto& c : hl::Recorder().Commands()) {
      if (c.kind == Kind::Clear) continue;
      Expect(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.w) && std::isfinite(c.h),
             "a primitive with a position or size that is not a number");
      Expect(c.alpha >= 0.0f && c.alpha <= 1.0f, "a primitive drawn with alpha outside 0..1");
    }
  }

  void CheckSettingsRanges() {
    Expect(pzSettings::Height >= 200 && pzSettings::Height <= 4000, "Height out of range");
    Expect(pzSettings::Glass == 0 || pzSettings::Glass == 1, "Glass neither 0 nor 1");
    Expect(pzSettings::FadeTime >= 0.0f && pzSettings::FadeTime <= 600.0f &&
               pzSettings::FadeTime == std::trunc(pzSettings::FadeTime),
           "FadeTime not a whole number in 0..600");
    Expect(pzSettings::GameWidth >= 3 && pzSettings::GameWidth <= 100, "board width out of 3..100");
    Expect(pzSettings::GameHeight >= 3 && pzSettings::GameHeight <= 100, "board height out of 3..100");
    Expect(pzSettings::Moves == -1 || (pzSettings::Moves >= 3 && pzSettings::Moves <= 100000),
           "Moves neither -1 nor in 3..100000");
    Expect(pzSettings::Skips >= -1, "Skips below -1");
    Expect(pzSettings::Movetime >= 1, "time per move below 1 ms");
    Expect(pzSettings::Seed >= 0, "a negative seed from the menu");
  }

  void CheckMenu(const pzMenuState& menu) {
    Expect(menu._Menu && menu._Settings, "a menu state without its menus");
    if (!menu._Menu || !menu._Settings) return;
    Expect(menu._Menu->IsEnabled() + menu._Settings->IsEnabled() == 1, "not exactly one menu enabled");
    for (int row = 0; row < kSettingsRows; ++row) {
      Expect(menu._Settings->GetText(row) == SettingsLabel(row),
             "settings row " + std::to_string(row) + " shows \"" + menu._Settings->GetText(row) +
                 "\", not the stored value \"" + SettingsLabel(row) + "\"");
    }
  }

  void StartedGame(const pzGame& game, bool fromMenu) {
    Expect(fromMenu, "a game appeared without the main menu starting it");
    GameMode mode = GameMode::Standard;
    if (dynamic_cast<const pzHotseatGame*>(&game) != nullptr) {
      mode = GameMode::Hotseat;
    } else if (game._Title == "Survival game") {
      mode = GameMode::Survival;
    } else if (game._Title == "Custom game") {
      mode = GameMode::Custom;
    }
    ++tally_.gamesStarted[mode];
    mode_ = mode;
    const bool custom = mode == GameMode::Custom || mode == GameMode::Hotseat;
    Expect(game._MainGrid && game._MainGrid->_w == (custom ? pzSettings::GameWidth : 5) &&
               game._MainGrid->_h == (custom ? pzSettings::GameHeight : 5),
           "the board does not have the mode's size");
    for (const int32_t s : game._Score) Expect(s == 0, "a game starts with a score that is not 0");
    Expect(game._movecounter == 0, "the click that started the game placed a piece");
    Expect(game._GameOver == 0, "a game starts over");
  }

  // What holds of a game after any frame.
  void CheckGame(const pzGame& game) {
    Expect(game._MainGrid != nullptr, "a game without a board");
    if (!game._MainGrid) return;
    const int32_t players = mode_ == GameMode::Hotseat ? 2 : 1;
    Expect(game._Players == players && game._Score.size() == static_cast<size_t>(players) &&
               game._Skips.size() == static_cast<size_t>(players),
           "players, scores and skips do not agree");
    Expect(game._Player >= 0 && game._Player < game._Players, "the player to move does not exist");

    // The queue: at least three grids, each a piece of the set or an empty 3 x 3 grid, and while moves
    // remain the current one is a real piece.
    Expect(game._NextGrid.size() >= 3, "the piece queue holds fewer than 3 grids");
    for (const auto& piece : game._NextGrid) {
      Expect(piece && (IsPieceOfTheSet(*piece) || IsEmpty3by3(*piece)),
             "a queue element that is neither a piece of the set nor empty");
    }
    if (game.GetRemainingMoves() != 0 && !game._NextGrid.empty() && game._NextGrid[0]) {
      Expect(IsPieceOfTheSet(*game._NextGrid[0]), "moves remain but the current piece is empty");
    }

    // Cells: 1 filled, 0 empty, or fading from minus the fade length up to 0.
    const int32_t fade = static_cast<int32_t>(pzSettings::FadeTime);
    const pzGrid& board = *game._MainGrid;
    Expect(board._Grid.size() == static_cast<size_t>(board._w), "board columns and width disagree");
    for (const auto& column : board._Grid) {
      Expect(column.size() == static_cast<size_t>(board._h), "board rows and height disagree");
      for (const int32_t cell : column) {
        if (cell != 0 && cell != 1 && !(cell < 0 && cell >= -fade)) {
          Fail("a board cell holds " + std::to_string(cell) + " with a fade length of " + std::to_string(fade));
          return;
        }
      }
    }
  }

  // What one frame may change in a game that was already running: one placement and one skip at most,
  // scores only by the rules' amounts, the turn passing after each, and fades counting up by one.
  void CheckGameFrame(const pzGame& game) {
    const GameSnapshot now = Snap(game);
    const GameSnapshot& was = last_;
    if (was.over != 0) {
      Expect(now.over != 0, "a game that was over is playing again");
      Expect(now.score == was.score && now.skips == was.skips && now.turnsleft == was.turnsleft &&
                 now.movecounter == was.movecounter,
             "a game changed after it was over");
    }
    const int32_t placed = now.movecounter - was.movecounter;
    const int64_t used = int64_t{was.turnsleft} - now.turnsleft;
    const int64_t skipped = used - placed;
    Expect(placed == 0 || placed == 1, "more than one placement in one frame");
    Expect(skipped == 0 || skipped == 1, "moves used in one frame are not one placement and one skip");
    if (placed < 0 || placed > 1 || skipped < 0 || skipped > 1) return;
    tally_.placements += placed;
    tally_.skips += static_cast<int>(skipped);
    if (now.over != 0 && was.over == 0) ++tally_.gamesOver;

    const int32_t players = game._Players;
    const int32_t placer = was.player;
    const int32_t skipper = (was.player + placed) % players;
    Expect(now.player == (was.player + placed + skipped) % players, "the turn did not pass as moves were made");
    for (int32_t i = 0; i < players; ++i) {
      const auto k = static_cast<size_t>(i);
      const int64_t change = int64_t{now.score[k]} - was.score[k];
      const bool placedByThem = placed == 1 && i == placer;
      const bool skippedByThem = skipped == 1 && i == skipper;
      Expect(ScoreChangeAllowed(change, placedByThem, skippedByThem),
             "player " + std::to_string(i + 1) + "'s score changed by " + std::to_string(change));
      Expect(now.skips[k] == was.skips[k] - (skippedByThem ? 1 : 0), "a skip count changed without a skip");
    }

    // Without a placement the board only fades: filled and empty cells stay, fading ones count up by one.
    if (placed == 0) {
      for (size_t x = 0; x < now.board.size(); ++x) {
        for (size_t y = 0; y < now.board[x].size(); ++y) {
          const int32_t before = was.board[x][y];
          const int32_t after = now.board[x][y];
          const int32_t expected = before < 0 ? before + 1 : before;
          if (after != expected) {
            Fail("cell " + std::to_string(x) + "," + std::to_string(y) + " went from " + std::to_string(before) +
                 " to " + std::to_string(after) + " in a frame without a placement");
            return;
          }
        }
      }
    }
  }

  // After the warm-up, the memory in use whenever a fresh main menu is shown: the same screen each time,
  // so any growth is something kept from the games and menus before it.
  void SampleMemory() {
    if (!freshMenu_) return;
    // The recorder keeps its largest frame's buffer; that is the test's, not the game's.
    const auto& commands = hl::Recorder().Commands();
    const int64_t bytes =
        AllocatedBytes() - static_cast<int64_t>(commands.capacity() * sizeof(platform::DrawCommand));
    memory.push_back({bytes, ResidentBytes()});
  }

  // The file on disk holds what the program runs with: loading it again gives the same settings.
  void CheckFileHoldsSettings() {
    const SavedSettings inMemory = CurrentSettings();
    pzSettings::Load();
    EXPECT_TRUE(CurrentSettings() == inMemory) << "config.ini does not hold the settings in use";
  }

  std::mt19937 rng_;
  int64_t events_;
  int64_t event_ = 0;
  int failures_ = 0;
  bool freshMenu_ = false;
  GameMode mode_ = GameMode::Standard;
  GameSnapshot last_;
  Tally tally_;
};

TEST(Soak, RandomInputKeepsTheGameConsistentAndMemoryFlat) {
  const int64_t events = EnvOr("TESSALY_SOAK_EVENTS", 100000);
  const auto seed = static_cast<uint32_t>(EnvOr("TESSALY_SOAK_SEED", 1));
  SoakDir dir;
  Soak soak(seed, events);
  soak.Run();
  if (HasFailure()) return;

  const Tally& t = soak.Counts();
  std::printf("soak: %lld events, %lld frames, seed %u; games started: Standard %d, Survival %d, Custom %d, "
              "Hotseat %d; %d ended, %d placements, %d skips; %d restarts\n",
              static_cast<long long>(events), static_cast<long long>(t.frames), seed,
              t.gamesStarted.count(GameMode::Standard) ? t.gamesStarted.at(GameMode::Standard) : 0,
              t.gamesStarted.count(GameMode::Survival) ? t.gamesStarted.at(GameMode::Survival) : 0,
              t.gamesStarted.count(GameMode::Custom) ? t.gamesStarted.at(GameMode::Custom) : 0,
              t.gamesStarted.count(GameMode::Hotseat) ? t.gamesStarted.at(GameMode::Hotseat) : 0, t.gamesOver,
              t.placements, t.skips, t.restarts);
  // A short run (a quick check under the sanitizers) may not reach everything; a full one must.
  if (events >= 5000) {
    for (const GameMode mode : {GameMode::Standard, GameMode::Survival, GameMode::Custom, GameMode::Hotseat}) {
      EXPECT_GT(t.gamesStarted.count(mode), 0u) << "mode " << static_cast<int>(mode) << " never started";
    }
    EXPECT_GT(t.gamesOver, 0) << "no game was played to its end";
    for (int row = 0; row < kMainRows; ++row) {
      EXPECT_GT(t.mainClicks[static_cast<size_t>(row)][MOUSE_LEFT], 0) << "main row " << row << " never clicked";
    }
    for (int row = 0; row < kSettingsRows; ++row) {
      for (const int button : {MOUSE_LEFT, MOUSE_RIGHT, MOUSE_OTHER}) {
        EXPECT_GT(t.settingsClicks[static_cast<size_t>(row)][static_cast<size_t>(button)], 0)
            << "settings row " << row << " never got button " << button;
      }
    }
  }
  // Memory: whatever a game or a menu leaves behind adds up over hundreds of them. The same screen takes
  // one of a few sizes (depending on what came before it: a restart, a game, the settings), so the least
  // of the first third of the samples is compared with the least of the last third, with a little slack
  // for the allocator: a leak raises that floor.
  const auto& samples = soak.memory;
  ASSERT_GE(samples.size(), 6u) << "the main menu was shown too rarely to compare memory";
  const MemoryRange first = RangeOf(samples, 0, samples.size() / 3);
  const MemoryRange last = RangeOf(samples, samples.size() - samples.size() / 3, samples.size());
  std::printf("soak: memory in use at a fresh main menu (%zu samples after the warm-up): first third %lld..%lld "
              "bytes, last third %lld..%lld bytes; resident %lld KiB then %lld KiB%s\n",
              samples.size(), static_cast<long long>(first.least), static_cast<long long>(first.most),
              static_cast<long long>(last.least), static_cast<long long>(last.most),
              static_cast<long long>(first.resident / 1024), static_cast<long long>(last.resident / 1024),
#ifdef TESSALY_SOAK_ASAN
              " (includes AddressSanitizer's quarantine of freed memory)"
#else
              ""
#endif
  );
  constexpr int64_t kSlack = 64 * 1024;
  EXPECT_LE(last.least - first.least, kSlack) << "memory in use grew over the run";
}

}  // namespace
