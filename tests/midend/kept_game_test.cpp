// The kept game: a game of each mode interrupted after any move, kept in game.ini, restored and played on,
// goes exactly as the uninterrupted game; leaving, the end and a new game; the close; hostile files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "ini/ini.h"
#include "menu/menu.h"
#include "menu/menu_state.h"
#include "midend/midend.h"
#include "platform/testing/faults.h"
#include "platform/testing/headless.h"
#include "play/daily.h"
#include "play/game_code.h"
#include "play/replay.h"
#include "random/random.h"
#include "settings/best_scores.h"
#include "settings/settings.h"
#include "store/store.h"
#include "support/scratch_dir.h"

namespace {

using namespace replay;
namespace hl = platform::headless;

// What the player sees and the rules go on from; a cell still fading counts as the empty cell it is.
struct Snapshot {
  std::vector<std::vector<int32_t>> board;
  std::vector<int> coming;
  std::vector<int32_t> scores, skips;
  int32_t movesLeft = 0, placed = 0, player = 0, over = 0;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    out << "moves left " << s.movesLeft << ", placed " << s.placed << ", player " << s.player << ", over "
        << s.over << ", score " << (s.scores.empty() ? 0 : s.scores[0]) << ", pieces";
    for (const int piece : s.coming) out << " " << piece;
    return out;
  }
};

Snapshot Snap(const pzGame& game) {
  Snapshot s;
  s.board = game._MainGrid->_Grid;
  for (auto& column : s.board) {
    for (int32_t& cell : column) cell = cell > 0 ? 1 : 0;
  }
  for (const Grid& piece : game._NextGrid) s.coming.push_back(PieceIndex(*piece));
  s.scores = game._Score;
  s.skips = game._Skips;
  s.movesLeft = game._turnsleft;
  s.placed = game._movecounter;
  s.player = game._Player;
  s.over = game.IsGameOver();
  return s;
}

struct Mode {
  GameMode mode;
  // Survival and Standard never skip on purpose; the others every few moves.
  int skipEvery;
  int movesEach;  // the Moves setting for Custom and Hotseat
};

// One move chosen from the game's state alone, so that a restored game is played as the original was: the
// current piece where it scores most and leaves the fewest cells filled (the first such cell on ties); a skip
// when it fits nowhere, on the mode's rhythm, or (Survival, to end it) after 60 pieces.
void MakeMove(const pzGame& game, const Mode& mode) {
  int32_t made = game._movecounter;
  // Skips count down from the limit, or from -1 without one.
  for (const int32_t left : game._Skips) made += std::max(game._SkipLimit, -1) - left;
  const bool skip = (mode.skipEvery > 0 && made % mode.skipEvery == mode.skipEvery - 1) ||
                    (mode.mode == GameMode::Survival && game._movecounter >= 60);
  const int32_t w = game._MainGrid->GetWidth();
  const int32_t h = game._MainGrid->GetHeight();
  int32_t bestX = -1, bestY = -1, bestPoints = -1, bestFilled = 0;
  for (int32_t y = 0; y < h && !skip; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      pzGrid board = *game._MainGrid;
      if (board.AddGrid(*game._NextGrid[0], x - 1, y - 1) != 0) continue;
      const int32_t points = board.UpdateGrid();
      int32_t filled = 0;
      for (const auto& column : board._Grid)
        filled += static_cast<int32_t>(std::count(column.begin(), column.end(), 1));
      if (points > bestPoints || (points == bestPoints && filled < bestFilled)) {
        bestX = x, bestY = y, bestPoints = points, bestFilled = filled;
      }
    }
  }
  if (bestPoints >= 0) {
    Play({Left(Cell(game, bestX, bestY)), Frame()});
  } else {
    Play({Right(5, 5), Frame()});
  }
}

class KeptGameTest : public ::testing::Test {
 protected:
  void SetUp() override { Begin(); }
  void TearDown() override {
    platform::InjectWriteFailure("");
    pzState::CurrentState.reset();
    pzSettings::ini.reset();
    pzMidend::Load();  // forgets what this test kept
  }
  // A fresh run in a fresh directory: config.ini with the defaults, nothing kept.
  void Begin() {
    dir_.reset();  // back to where the test began before the next directory is made
    dir_ = std::make_unique<ScratchDir>();
    StartHeadless();
    pzSettings::Load();
    pzBestScores::Load();
    pzMidend::Load();
  }
  // A new game, started as the main menu starts one.
  static std::shared_ptr<pzGame> NewGame(GameMode mode, int movesEach) {
    pzSettings::Seed = 4242;
    pzSettings::Moves = movesEach;
    return StartGame(mode);
  }
  // The program ending at once (a SIGKILL between two moves) and starting again: what game.ini holds is
  // offered and continued. The generator is disturbed first: the kept state must not depend on it.
  static std::shared_ptr<pzGame> Restart() {
    pzState::CurrentState.reset();
    SeedRnd(99);
    pzMidend::Load();
    auto game = pzMidend::Continue();
    if (game) pzState::CurrentState = game;
    return game;
  }
  std::unique_ptr<ScratchDir> dir_;
};

TEST_F(KeptGameTest, AGameInterruptedAfterAnyMoveGoesOnExactlyAsTheUninterruptedGame) {
  struct Case {
    Mode mode;
    // Interrupted after every move of the game, or after three picked at random.
    bool everyMove;
  };
  std::mt19937 random(7);
  const Case cases[] = {
      {{GameMode::Standard, 0, 35}, true},
      {{GameMode::Custom, 4, 9}, true},
      {{GameMode::Hotseat, 3, 7}, true},
      {{GameMode::Survival, 0, 35}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode.mode));
    Begin();
    std::vector<Snapshot> whole;
    const auto original = NewGame(c.mode.mode, c.mode.movesEach);
    whole.push_back(Snap(*original));
    while (original->IsGameOver() == 0 && whole.size() < 400) {
      MakeMove(*original, c.mode);
      whole.push_back(Snap(*original));
    }
    ASSERT_EQ(original->IsGameOver(), 1) << "the game reaches its end";
    const int moves = static_cast<int>(whole.size()) - 1;
    EXPECT_FALSE(std::filesystem::exists("game.ini")) << "a game that ended is not kept";

    std::vector<int> ks;
    for (int k = 0; k < moves; ++k) {
      if (c.everyMove) ks.push_back(k);
    }
    for (int pick = 0; pick < 3 && !c.everyMove; ++pick) ks.push_back(static_cast<int>(random() % moves));
    for (const int k : ks) {
      SCOPED_TRACE(testing::Message() << "interrupted after move " << k << " of " << moves);
      ASSERT_LT(k, moves);
      Begin();
      const auto first = NewGame(c.mode.mode, c.mode.movesEach);
      for (int move = 0; move < k; ++move) MakeMove(*first, c.mode);
      ASSERT_EQ(Snap(*first), whole[static_cast<size_t>(k)]);

      const auto game = Restart();
      ASSERT_TRUE(game);
      EXPECT_EQ(Snap(*game), whole[static_cast<size_t>(k)]);
      EXPECT_EQ(game->IsPaused(), 1) << "a continued game starts paused";
      Play({Key(KEY_P), Frame()});
      for (int move = k + 1; move <= moves; ++move) {
        MakeMove(*game, c.mode);
        ASSERT_EQ(Snap(*game), whole[static_cast<size_t>(move)]) << "after move " << move;
      }
    }
  }
}

TEST_F(KeptGameTest, LeavingOrEndingRemovesTheGameAndANewGameReplacesIt) {
  // Escape, in play and while paused.
  for (const bool paused : {false, true}) {
    const auto game = NewGame(GameMode::Custom, 35);
    Play({Right(5, 5), Frame()});
    ASSERT_TRUE(std::filesystem::exists("game.ini"));
    if (paused) Play({Key(KEY_P), Frame()});
    Play({Key(KEY_ESCAPE), Frame()});
    EXPECT_FALSE(std::filesystem::exists("game.ini")) << "paused " << paused;
  }

  // A new game of another mode replaces a kept one, which is offered no more.
  NewGame(GameMode::Survival, 35);
  Play({Right(5, 5), Frame()});  // Survival's first skip ends it
  EXPECT_FALSE(std::filesystem::exists("game.ini"));
  NewGame(GameMode::Hotseat, 35);
  Restart();
  NewGame(GameMode::Standard, 35);
  EXPECT_TRUE(pzMidend::OfferedTitle().empty());
  pzMidend::Load();
  EXPECT_EQ(pzMidend::OfferedTitle(), "Standard game");

  // Another copy of the game that kept its own game since is not disturbed by this one leaving.
  auto document = TLumoIni::Create("game.ini");
  document->Load();
  document->SetSectionValue("Game", "Keeper", "another");
  document->Save(1);
  const std::string theirs = ReadBytes("game.ini");
  Play({Key(KEY_ESCAPE), Frame()});
  EXPECT_EQ(ReadBytes("game.ini"), theirs);
}

TEST_F(KeptGameTest, ClosingDuringPlayKeepsTheGameWithTheTimeItHadLeft) {
  pzSettings::Movetime = 9000;
  const auto game = NewGame(GameMode::Survival, 35);
  Play({Left(Cell(*game, 2, 2)), Frame(), Wait(4000), Frame()});
  const Snapshot before = Snap(*game);
  hl::RequestClose();
  app::RunLoop([] { return std::make_shared<pzMenuState>()->Init(); });

  const auto back = Restart();
  ASSERT_TRUE(back);
  EXPECT_EQ(Snap(*back), before);
  EXPECT_EQ(back->_timelimit, 9000);
  EXPECT_EQ(back->GetTimeLeft(), 5000);
  // Paused until the player resumes, however long that takes; then the move has its 5 seconds.
  Play({Wait(60000), Frame(), Key(KEY_SPACE), Frame(), Wait(4999), Frame()});
  EXPECT_EQ(back->IsGameOver(), 0);
  Play({Wait(1), Frame()});
  EXPECT_EQ(back->IsGameOver(), 1);
}

TEST_F(KeptGameTest, TheMainMenuOffersTheKeptGameOnItsEmptyRow) {
  const auto menuRow = [] {
    const auto menu = std::make_shared<pzMenuState>()->Init();
    pzState::CurrentState = menu;
    return menu->_Menu->GetText(5);
  };
  EXPECT_EQ(menuRow(), "Today's deal") << "nothing kept, nothing offered";

  const auto game = NewGame(GameMode::Survival, 35);
  Play({Left(Cell(*game, 2, 2)), Frame()});
  const Snapshot kept = Snap(*game);
  pzState::CurrentState.reset();
  pzMidend::Load();
  EXPECT_EQ(menuRow(), "Continue Survival game");

  // Down from Settings now stops on it, and Return presses it.
  Play({Frame(), Move(60, 40 + 45 * 4 + 12), Key(KEY_DOWN), Key(KEY_RETURN), Frame()});
  const auto continued = std::dynamic_pointer_cast<pzStandardGame>(pzState::CurrentState);
  ASSERT_TRUE(continued);
  EXPECT_EQ(Snap(*continued), kept);
  EXPECT_EQ(continued->IsPaused(), 1);
  EXPECT_EQ(continued->_Mode, GameMode::Survival);
  Play({Key(KEY_P), Frame(), Right(5, 5), Frame()});
  ASSERT_NE(continued->IsGameOver(), 0);
  EXPECT_EQ(continued->_BestLine, "New best score!") << "its end weighs the score against the best";
  pzState::CurrentState.reset();
  EXPECT_EQ(menuRow(), "Today's deal") << "continued, it is offered no more";
}

TEST_F(KeptGameTest, AFileThatIsNotAWholeValidGameIsNotOfferedAndLeftAsItIs) {
  const auto game = NewGame(GameMode::Custom, 35);
  Play({Left(Cell(*game, 2, 2)), Frame()});
  pzState::CurrentState.reset();
  const std::string valid = ReadBytes("game.ini");
  const auto with = [&](const std::string& from, const std::string& to) {
    const size_t at = valid.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    std::string text = valid;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  const auto document = TLumoIni::Create("game.ini");
  document->Load();
  const std::string queue = document->GetSectionValue("Pieces", "Coming");
  const std::string first = queue.substr(0, queue.find(','));
  const std::string code = "Code=" + document->GetSectionValue("Game", "Code");

  struct Case {
    std::string name;
    std::string text;
    std::string why;  // a part of the stderr line
  };
  const Case cases[] = {
      {"empty", "", "Mode is missing"},
      {"truncated", valid.substr(0, valid.find('\n', valid.size() / 2) + 1), "missing"},
      {"not a number", with("Width=5", "Width=five"), "Width is not a number"},
      {"a number with more after it", with("Player=0", "Player=0x"), "Player is not a number"},
      {"out of range", with("Player=0", "Player=1"), "Player is out of range"},
      {"time left over the limit", with("Time left=25000", "Time left=25001"), "Time left is out of range"},
      {"a board larger than the settings allow", with("Width=5", "Width=101"), "Width is out of range"},
      {"a row of the wrong width", with("Width=5", "Width=6"), "is not as wide as the board"},
      {"a cell that is not 0 or 1", with("Row 1=0", "Row 1=2"), "other than 0 or 1"},
      {"a piece that is not one of the 35", with("Coming=" + first + ",", "Coming=35,"), "not in the set"},
      {"a queue too short", with(queue, queue.substr(0, queue.rfind(','))), "queue's length"},
      {"an unknown mode", with("Mode=Custom", "Mode=Zen"), "is not a mode"},
      {"a title not the mode's", with("Title=Custom game", "Title=Standard game"), "is not the mode's"},
      {"a generator state that cannot be",
       with("Random=" + document->GetSectionValue("Game", "Random"), "Random=0"), "Random"},
      {"a code that is no code", with(code, "Code=S3W49RJB32"), "Code is not a code"},
      {"the code of another game", with(code, "Code=S3W49RJB22"), "Code is not this game's"},
      {"a day on a game not of one", with("Keeper=", "Daily=2026-12-17\r\nKeeper="), "Daily is there"},
      {"over 64 KiB", valid + std::string(70000, ';'), "larger than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("game.ini", c.text);
    testing::internal::CaptureStderr();
    pzMidend::Load();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(pzMidend::OfferedTitle().empty());
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(ReadBytes("game.ini"), c.text) << "reading never rewrites the file";
  }

  // Things that are not files at all: a FIFO, a device, a link loop, a directory.
  const auto fifo = [] { ::mkfifo("game.ini", 0644); };
  const auto device = [] { std::filesystem::create_symlink("/dev/zero", "game.ini"); };
  const auto loop = [] { std::filesystem::create_symlink("game.ini", "game.ini"); };
  const auto directory = [] { std::filesystem::create_directory("game.ini"); };
  for (const auto& make : {+fifo, +device, +loop, +directory}) {
    std::filesystem::remove("game.ini");
    make();
    testing::internal::CaptureStderr();
    pzMidend::Load();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(pzMidend::OfferedTitle().empty());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // Nor is it written over by a game started in this run.
    NewGame(GameMode::Custom, 35);
    Play({Right(5, 5), Frame(), Key(KEY_ESCAPE), Frame()});
    EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status("game.ini")));
  }
  std::filesystem::remove("game.ini");

  // The valid file is offered.
  WriteBytes("game.ini", valid);
  pzMidend::Load();
  EXPECT_EQ(pzMidend::OfferedTitle(), "Custom game");
}

TEST_F(KeptGameTest, DailyPracticeAndCodeGamesComeBackAsWhatTheyWere) {
  const TDate today = *pzMidend::Today();
  struct Case {
    std::string title;
    std::shared_ptr<pzGame> (*start)(const TDate& today);
  };
  const Case cases[] = {
      {"Daily deal", [](const TDate&) { return pzMidend::StartDaily(); }},
      {"Practice deal", [](const TDate& day) { return pzMidend::StartPractice(day); }},
      {"Code game",
       [](const TDate&) {
         return pzMidend::StartCode({GameMode::Hotseat, 6, 4, 20, 1, 15000, 4242});
       }},
      // A clock seed is kept as the state it gave: the continued game has the same code.
      {"Survival game", [](const TDate&) { return pzMidend::Start(GameMode::Survival); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Begin();
    const auto game = c.start(today);
    pzState::CurrentState = game;
    Play({Left(Cell(*game, 1, 1)), Frame()});
    const Snapshot before = Snap(*game);
    pzMidend::Close();
    const auto back = Restart();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->_Title, c.title);
    EXPECT_EQ(back->_Setup, game->_Setup);
    EXPECT_EQ(back->_Code, game->_Code);
    EXPECT_FALSE(back->_Code.empty());
    EXPECT_EQ(Snap(*back), before);
  }
}

TEST_F(KeptGameTest, ADailyOrCodeGameWhoseCodeOrDayIsNotItsOwnIsNotOffered) {
  const TDate today = *pzMidend::Today();
  pzState::CurrentState = pzMidend::StartDaily();
  Play({Right(5, 5), Frame()});
  pzState::CurrentState.reset();
  const std::string daily = ReadBytes("game.ini");
  const std::string day = "Daily=" + DateText(today);
  const std::string code = "Code=" + GameCode(DailySetup(today));
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  const std::pair<std::string, std::string> cases[] = {
      {replaced(daily, day, "Daily=yesterday"), "[Game] Daily is not a date"},
      {replaced(daily, day, "Daily=" + DateText(AddDays(today, -1))), "[Game] Code is not the day's deal"},
      {replaced(daily, day + "\r\n", ""), "[Game] Daily is missing"},
      {replaced(daily, code + "\r\n", ""), "[Game] Code is missing"},
      {replaced(replaced(daily, day + "\r\n", ""), "Title=Daily deal", "Title=Code game"), ""},
      {replaced(replaced(daily, code + "\r\n", ""), "Title=Daily deal", "Title=Code game"),
       "[Game] Code is missing"},
      {replaced(daily, "Title=Daily deal", "Title=Practice deal"), "[Game] Daily is there"},
      {replaced(daily, "Time limit=25000", "Time limit=25001"), "[Game] Code is not this game's"},
  };
  for (const auto& [text, why] : cases) {
    SCOPED_TRACE(why);
    WriteBytes("game.ini", text);
    testing::internal::CaptureStderr();
    pzMidend::Load();
    const std::string err = testing::internal::GetCapturedStderr();
    if (why.empty()) {
      EXPECT_EQ(pzMidend::OfferedTitle(), "Code game") << "today's deal without its day is a code game";
      continue;
    }
    EXPECT_TRUE(pzMidend::OfferedTitle().empty());
    EXPECT_NE(err.find(why), std::string::npos) << err;
  }
}

TEST_F(KeptGameTest, AFailedSaveLosesNothingButTheMoveAndIsTold) {
  const auto game = NewGame(GameMode::Custom, 35);
  Play({Right(5, 5), Frame()});
  const std::string kept = ReadBytes("game.ini");
  platform::InjectWriteFailure("game.ini");
  testing::internal::CaptureStderr();
  Play({Right(5, 5), Frame()});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("game.ini"), std::string::npos);
  EXPECT_EQ(ReadBytes("game.ini"), kept) << "the old file stays whole";
  EXPECT_EQ(game->_Skips[0], 1) << "play goes on";
}

TEST_F(KeptGameTest, WithTheWriterTheFileEndsTheSameAndLeavingStillRemovesIt) {
  const auto game = NewGame(GameMode::Custom, 35);
  Play({Right(5, 5), Frame()});
  const std::string afterOneMove = ReadBytes("game.ini");
  Play({Key(KEY_ESCAPE), Frame()});

  ASSERT_TRUE(pzStore::StartWriter());
  const auto again = NewGame(GameMode::Custom, 35);
  Play({Right(5, 5), Frame()});
  pzStore::StopWriter();
  EXPECT_EQ(ReadBytes("game.ini").size(), afterOneMove.size()) << "the same game, but for its keeper";
  ASSERT_TRUE(pzStore::StartWriter());
  Play({Right(5, 5), Frame(), Key(KEY_ESCAPE), Frame()});
  pzStore::StopWriter();
  EXPECT_FALSE(std::filesystem::exists("game.ini"));
}

TEST_F(KeptGameTest, AGameWithoutAKeeperIsContinuedAndStillRemovedWhenLeft) {
  NewGame(GameMode::Hotseat, 35);
  Play({Right(5, 5), Frame()});
  pzState::CurrentState.reset();
  const auto document = TLumoIni::Create("game.ini");
  document->Load();
  document->DeleteSectionValue("Game", "Keeper");
  document->Save(1);
  pzMidend::Load();
  ASSERT_EQ(pzMidend::OfferedTitle(), "Hotseat game");
  pzState::CurrentState = pzMidend::Continue();
  Play({Key(KEY_ESCAPE), Frame()});
  EXPECT_FALSE(std::filesystem::exists("game.ini"));
}

}  // namespace
