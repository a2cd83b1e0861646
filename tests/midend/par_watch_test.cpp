// The par of the deal in play: searched from the moment the day's try begins, kept with the day's result in
// daily.ini and shown on the result screen and in its share line; a deal left first stops it, and practice
// keeps nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "menu/daily_state.h"
#include "midend/midend.h"
#include "midend/par_watch.h"
#include "play/daily.h"
#include "play/replay.h"
#include "store/store.h"
#include "support/scratch_dir.h"

namespace {

using namespace replay;

class ParWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUpInHere();
    pzMidend::AddListener(watch_);
  }
  void TearDown() override {
    pzMidend::RemoveListener(watch_);
    ForgetFiles();
  }
  // Waits, within a bound, for the search to be done.
  void WaitForTheSearch() const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!watch_->Idle() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(watch_->Idle()) << "no par within two minutes";
  }

  ScratchDir dir_;
  std::shared_ptr<pzParWatch> watch_ = std::make_shared<pzParWatch>();
};

TEST_F(ParWatchTest, TheDaysParIsKeptWithItsResultAndShownWithIt) {
  const TDate today = *pzMidend::Today();
  auto game = pzMidend::StartDaily();
  pzState::CurrentState = game;
  EXPECT_TRUE(watch_->Searching()) << "the search begins with the deal";
  WaitForTheSearch();
  while (game->IsGameOver() == 0) Play({Right(5, 5), Frame()});
  ASSERT_TRUE(watch_->Last());
  const int32_t par = watch_->Last()->par.score;
  EXPECT_EQ(watch_->Last()->setup, DailySetup(today));
  EXPECT_GE(par, game->_Score[0]);
  Play({Left(5, 5), Frame()});
  const std::string kept = ReadBytes("daily.ini");
  EXPECT_NE(kept.find("[Par]\r\n" + DateText(today) + "=" + std::to_string(par) + "\r\n"), std::string::npos)
      << kept;

  const auto screen = std::make_shared<pzDailyState>()->Init(*pzMidend::Results().Days().rbegin());
  EXPECT_EQ(screen->_Par, "Par: " + std::to_string(par));
  EXPECT_EQ(screen->_Share,
            "Tessaly daily deal " + DateText(today) + ": -238 points (par " + std::to_string(par) + ")");

  // Found once: practice of the day searches again for its own game, but daily.ini stays as it is.
  game = pzMidend::StartPractice(today);
  pzState::CurrentState = game;
  WaitForTheSearch();
  while (game->IsGameOver() == 0) Play({Right(5, 5), Frame()});
  Play({Left(5, 5), Frame()});
  EXPECT_EQ(ReadBytes("daily.ini"), kept);
  EXPECT_EQ(watch_->Last()->par.score, par) << "the same deal, the same par";
}

// The par found, taken when the day's try is left: the result saved a moment before (still on its way to the
// disk) and the par are both kept.
TEST_F(ParWatchTest, AParTakenAsTheDayIsLeftKeepsTheResultSavedJustBefore) {
  pzStore::StartWriter();
  const TDate today = *pzMidend::Today();
  auto game = pzMidend::StartDaily();
  pzState::CurrentState = game;
  WaitForTheSearch();
  Play({Key(KEY_ESCAPE), Frame()});
  pzStore::StopWriter();
  const std::string kept = ReadBytes("daily.ini");
  EXPECT_NE(kept.find(DateText(today) + "=0\r\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("[Par]\r\n" + DateText(today) + "="), std::string::npos) << kept;
}

TEST_F(ParWatchTest, ADealLeftBeforeItsParStopsTheSearchAndKeepsNone) {
  auto game = pzMidend::StartDaily();
  pzState::CurrentState = game;
  ASSERT_TRUE(watch_->Searching());
  Play({Key(KEY_ESCAPE), Frame()});
  // Whatever the thread had reached, nothing is taken from it once its deal is gone.
  EXPECT_FALSE(watch_->Searching());
  EXPECT_EQ(ReadBytes("daily.ini").find("[Par]"), std::string::npos);
}

}  // namespace
