// Best scores played through the headless platform: Standard and Survival games set, keep and show them,
// Custom and Hotseat never touch them, and config.ini holds them however the file or the disk behaves.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/faults.h"
#include "platform/testing/headless.h"
#include "replay.h"
#include "settings/best_scores.h"
#include "settings/settings.h"
#include "support/scratch_dir.h"

namespace {

using namespace replay;
using platform::DrawCommand;

constexpr char kDefaults[] =
    "[Display]\r\nFadeDuration=20\r\nGlass=1\r\nHeight=500\r\n\r\n"
    "[Game]\r\nHeight=5\r\nMoves=35\r\nSkips=3\r\nTime limit=25000\r\nWidth=5\r\n\r\n";

// A whole Standard game of skips: 35 moves, the last skip free.
constexpr int kAllSkips = -34 * 7;

struct Ending {
  int score = 0;
  std::string bestLine;  // the game-over line 30 pixels below "Click to continue.", empty when none
};

class BestScoreTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
  void TearDown() override {
    platform::InjectWriteFailure("");
    pzState::CurrentState.reset();
    pzSettings::ini.reset();
  }

  // Start-up as the program makes it: config.ini read (made when there is none), then the best scores.
  void StartUp(const std::string& file = {}) {
    if (!file.empty()) dir_.Write("config.ini", file);
    pzSettings::Load();
    pzBestScores::Load();
  }

  // Plays a game of the mode to its end, by skips alone or after one piece placed on the middle cell, and
  // reads its game-over screen; then clicks to leave it.
  static Ending Play(GameMode mode, bool placeFirst = false) {
    const auto game = StartGame(mode);
    if (placeFirst) replay::Play({Left(Cell(*game, 2, 2)), Frame()});
    for (int move = 0; move < 100 && game->IsGameOver() == 0; ++move) replay::Play({Right(5, 5), Frame()});
    EXPECT_NE(game->IsGameOver(), 0);
    platform::headless::Recorder().Reset();
    replay::Play({Frame()});
    Ending ending{game->_Score[0], {}};
    for (const DrawCommand& c : platform::headless::Recorder().Commands()) {
      if (c.kind == DrawCommand::Kind::Text && c.y == 340.0f && c.b == 100) ending.bestLine = c.text;
    }
    replay::Play({Left(5, 5), Frame()});
    EXPECT_FALSE(pzState::CurrentState) << "the click after the end leaves the game";
    return ending;
  }

  std::string File() const { return dir_.Read("config.ini"); }

  ScratchDir dir_;
};

TEST_F(BestScoreTest, FirstGameSetsTheBestAWorseOneKeepsItABetterOneReplacesIt) {
  // Other sections and values of the file stay as they are.
  const std::string file = std::string(kDefaults) + "[Extra]\r\nNote=kept\r\n\r\n";
  StartUp(file);
  EXPECT_EQ(File(), file);

  const Ending first = Play(GameMode::Standard);
  EXPECT_EQ(first.score, kAllSkips);
  EXPECT_EQ(first.bestLine, "New best score!");
  EXPECT_EQ(File(), file + "[Scores]\r\nStandard=-238\r\n\r\n");

  const Ending same = Play(GameMode::Standard);  // equal is not better
  EXPECT_EQ(same.bestLine, "Best score: -238");
  EXPECT_EQ(File(), file + "[Scores]\r\nStandard=-238\r\n\r\n");

  const Ending better = Play(GameMode::Standard, true);
  EXPECT_GT(better.score, kAllSkips);
  EXPECT_EQ(better.bestLine, "New best score!");
  const std::string kept = std::to_string(better.score);
  EXPECT_EQ(File(), file + "[Scores]\r\nStandard=" + kept + "\r\n\r\n");

  const Ending worse = Play(GameMode::Standard);
  EXPECT_EQ(worse.bestLine, "Best score: " + kept);
  EXPECT_EQ(File(), file + "[Scores]\r\nStandard=" + kept + "\r\n\r\n");

  // The next start reads it back.
  StartUp();
  EXPECT_EQ(Play(GameMode::Standard).bestLine, "Best score: " + kept);
}

TEST_F(BestScoreTest, StandardAndSurvivalAreKeptApart) {
  StartUp();
  const Ending survival = Play(GameMode::Survival, true);  // a piece, then the first skip ends it
  EXPECT_EQ(survival.bestLine, "New best score!");
  const std::string kept = std::to_string(survival.score);
  EXPECT_EQ(File(), std::string(kDefaults) + "[Scores]\r\nSurvival=" + kept + "\r\n\r\n");

  EXPECT_EQ(Play(GameMode::Standard).bestLine, "New best score!");
  EXPECT_EQ(File(), std::string(kDefaults) + "[Scores]\r\nStandard=-238\r\nSurvival=" + kept + "\r\n\r\n");

  EXPECT_EQ(Play(GameMode::Survival).bestLine, "Best score: " + kept);  // 0 points: never better
  EXPECT_EQ(Play(GameMode::Standard).bestLine, "Best score: -238");
}

TEST_F(BestScoreTest, CustomAndHotseatKeepNoneAndShowNone) {
  StartUp();
  pzSettings::Moves = 3;
  for (const GameMode mode : {GameMode::Custom, GameMode::Hotseat}) {
    SCOPED_TRACE(static_cast<int>(mode));
    EXPECT_EQ(Play(mode).bestLine, "");
    EXPECT_EQ(File(), kDefaults);
  }
  EXPECT_EQ(pzBestScores::Get("Custom"), std::nullopt);
  EXPECT_EQ(pzBestScores::Get("Hotseat"), std::nullopt);
}

TEST_F(BestScoreTest, StoredValueThatIsNotANumberCountsAsNoneAndStaysUntilAGameSetsIt) {
  for (const std::string bad : {"abc", "", "12abc", "0x10", "99999999999"}) {
    SCOPED_TRACE("Standard=" + bad);
    StartHeadless();
    const std::string file =
        std::string(kDefaults) + "[Scores]\r\nStandard=" + bad + "\r\nSurvival=12\r\n\r\n";
    StartUp(file);
    EXPECT_EQ(File(), file) << "start-up leaves the file as it is";
    EXPECT_EQ(Play(GameMode::Standard).bestLine, "New best score!");
    EXPECT_EQ(File(), std::string(kDefaults) + "[Scores]\r\nStandard=-238\r\nSurvival=12\r\n\r\n");
  }
}

TEST_F(BestScoreTest, FailedSaveStillShowsTheRightLineForTheRestOfTheRun) {
  StartUp();
  platform::InjectWriteFailure("config.ini");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Play(GameMode::Standard).bestLine, "New best score!");
  EXPECT_EQ(Play(GameMode::Standard).bestLine, "Best score: -238");
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(File(), kDefaults);

  platform::InjectWriteFailure("");
  const Ending better = Play(GameMode::Standard, true);
  EXPECT_EQ(better.bestLine, "New best score!");
  EXPECT_EQ(File(),
            std::string(kDefaults) + "[Scores]\r\nStandard=" + std::to_string(better.score) + "\r\n\r\n");
}

TEST_F(BestScoreTest, BestRaisedMeanwhileByAnotherCopyOfTheGameIsNotLowered) {
  StartUp();
  EXPECT_EQ(Play(GameMode::Standard).bestLine, "New best score!");
  const std::string raised = std::string(kDefaults) + "[Scores]\r\nStandard=500\r\n\r\n";
  dir_.Write("config.ini", raised);

  const Ending ending = Play(GameMode::Standard, true);
  ASSERT_LT(ending.score, 500);
  EXPECT_EQ(ending.bestLine, "Best score: 500");
  EXPECT_EQ(File(), raised);
}

TEST_F(BestScoreTest, AFileRefusedAtStartUpIsNeitherReadNorWrittenAtGameOver) {
  // Over the settings' size limit, so refused at start-up: a best score in it was never the game's.
  std::string file = std::string(kDefaults) + "[Scores]\r\nStandard=500\r\n\r\n";
  file += std::string(100 * 1024, ';') + "\r\n";
  ::testing::internal::CaptureStderr();
  StartUp(file);
  EXPECT_EQ(Play(GameMode::Standard).bestLine, "New best score!");
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(File(), file);
}

TEST_F(BestScoreTest, AScoreWaitingForAFailedSaveNeverLowersABestWrittenSince) {
  // The save of this game's best fails; another copy then writes a better best. The next save of this
  // copy (a setting changed) brings its waiting changes to the file, but a lower score must not replace it.
  StartUp();
  platform::InjectWriteFailure("config.ini");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Play(GameMode::Standard).bestLine, "New best score!");
  ::testing::internal::GetCapturedStderr();
  platform::InjectWriteFailure("");
  const std::string raised = std::string(kDefaults) + "[Scores]\r\nStandard=500\r\n\r\n";
  dir_.Write("config.ini", raised);

  pzSettings::ToggleGlass();
  std::string expected = raised;
  expected.replace(expected.find("Glass=1"), 7, "Glass=0");
  EXPECT_EQ(File(), expected);
}

}  // namespace
