// Par: the deal it searches is the one the game deals, the game it finds scores its par through the game's
// own rules, par on short deals against the true best (the exactness table), and a stop asked for is heeded.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "play/daily.h"
#include "play/game.h"
#include "play/modes.h"
#include "play/par_search.h"
#include "random/random.h"
#include "replay.h"

namespace {

using namespace replay;

class ParTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
  void TearDown() override { pzState::CurrentState.reset(); }
};

TEST_F(ParTest, DealIsTheOneTheGameDeals) {
  const TGameSetup cases[] = {
      DailySetup({2027, 1, 4}),
      {GameMode::Standard, 5, 5, 35, -1, 25000, 977},
      // Moves past the shuffled set bring random pieces; fewer than the set end it early.
      {GameMode::Custom, 6, 7, 60, 3, 25000, 1234},
      {GameMode::Custom, 8, 8, 12, 0, 9000, 55},
  };
  for (const TGameSetup& setup : cases) {
    SCOPED_TRACE(setup.seed);
    SeedRnd(4242);
    const auto deal = ParDealOf(setup);
    ASSERT_TRUE(deal);
    EXPECT_EQ(RndSeed(), 4242) << "the generator is put back";
    const auto game = MakeGame(setup);
    std::vector<int32_t> dealt;
    for (int32_t move = 0; move < setup.moves; ++move) {
      dealt.push_back(CurrentPiece(*game));
      game->NextPiece();
    }
    EXPECT_EQ(deal->pieces, dealt);
    EXPECT_EQ(deal->width, setup.width);
    EXPECT_EQ(deal->height, setup.height);
    EXPECT_EQ(deal->skips, setup.skips);
  }
  // Deals whose pieces are not all known at the start, or that the compact board cannot hold.
  const TGameSetup none[] = {
      {GameMode::Survival, 5, 5, -1, 0, 25000, 9},  {GameMode::Hotseat, 5, 5, 70, 3, 25000, 9},
      {GameMode::Custom, 5, 5, -1, 3, 25000, 9},    {GameMode::Custom, 9, 5, 35, 3, 25000, 9},
      {GameMode::Standard, 5, 5, 35, -1, 25000, 0},
  };
  for (const TGameSetup& setup : none) EXPECT_FALSE(ParDealOf(setup)) << static_cast<int>(setup.mode);
}

// Plays the found game through the game's own rules, as a player's clicks and right clicks do.
int32_t ScoreThroughTheRules(const TGameSetup& setup, const TParResult& par) {
  const auto game = MakeGame(setup);
  for (const TParMove& move : par.moves) {
    EXPECT_EQ(game->IsGameOver(), 0);
    if (move.skip) {
      game->SkipPiece();
    } else {
      const int32_t points = game->PlacePiece(move.x - 1, move.y - 1);
      EXPECT_GE(points, 0) << "the found game places where the rules refuse";
      game->AddScore(points);
      game->NextPlayer();
      if (game->GetRemainingMoves() == 0) game->GameOver();
    }
  }
  EXPECT_NE(game->IsGameOver(), 0) << "the found game ends with its last move";
  return game->_Score[0];
}

TEST_F(ParTest, FoundGameScoresItsParThroughTheRules) {
  const TGameSetup setups[] = {
      DailySetup({2027, 1, 4}),
      {GameMode::Custom, 4, 4, 30, 2, 25000, 31},  // a small board: skips are needed, and run out
      {GameMode::Custom, 7, 6, 50, -1, 25000, 8},
      {GameMode::Custom, 3, 3, 20, 0, 25000, 5},  // the first skip ends the game
  };
  for (const TGameSetup& setup : setups) {
    SCOPED_TRACE(setup.seed);
    const auto par = FindPar(*ParDealOf(setup));
    ASSERT_TRUE(par);
    EXPECT_EQ(ScoreThroughTheRules(setup, *par), par->score);
  }
}

// The exactness table: 100 of today's deals, each cut to its first 12 pieces, where keeping every board gives
// the true best. Par must equal it in at least 99; the table goes to the test's output.
TEST(ParExactness, EqualsTheTrueBestOnShortDeals) {
  constexpr int kDeals = 100;
  struct Row {
    int32_t par = 0, best = 0;
  };
  std::vector<Row> rows(kDeals);
  std::vector<std::thread> workers;
  std::atomic<int> next{0};
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&] {
      for (int i; (i = next++) < kDeals;) {
        TParDeal deal = *ParDealOf(DailySetup(AddDays({2027, 1, 1}, i)));
        deal.pieces.resize(12);
        rows[static_cast<size_t>(i)] = {FindPar(deal)->score, ExhaustiveBest(deal).score};
      }
    });
  }
  for (auto& worker : workers) worker.join();
  int equal = 0;
  for (int i = 0; i < kDeals; ++i) {
    const Row& row = rows[static_cast<size_t>(i)];
    EXPECT_LE(row.par, row.best) << "par is a score some game reaches";
    if (row.par == row.best) {
      ++equal;
    } else {
      std::printf("  %s: par %d, best %d\n", DateText(AddDays({2027, 1, 1}, i)).c_str(), row.par, row.best);
    }
  }
  std::printf("Par equals the true best on %d of %d deals cut to 12 pieces\n", equal, kDeals);
  EXPECT_GE(equal, 99);
}

TEST(ParStop, AStopAskedForEndsTheSearchWithoutAResult) {
  std::atomic<bool> stop{true};
  EXPECT_FALSE(FindPar(*ParDealOf(DailySetup({2027, 1, 4})), &stop));
}

}  // namespace
