// The game modes: what MakeGame sets up for each mode, the deals by seed (against tests/data/deals.txt),
// the queue rule for the last moves, and the hotseat turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "play/game.h"
#include "play/game_code.h"
#include "play/modes.h"
#include "random/random.h"
#include "replay.h"

namespace {

using namespace replay;
namespace hl = platform::headless;

// Each test starts from StartHeadless and may then write the pzSettings statics. The fixture
// doesn't put those back itself, so a test that relies on defaults, such as 3 skips or 70 shared
// Hotseat moves, relies on what StartHeadless leaves.
class ModesTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
  void TearDown() override { pzState::CurrentState.reset(); }
};

// Lists the queue front to back as plain numbers, so the result stays usable after a temporary
// game is gone. A negative entry is an empty grid, not a piece.
std::vector<int> QueueIndices(const pzGame& game) {
  std::vector<int> indices;
  for (const auto& piece : game._NextGrid) indices.push_back(PieceIndex(*piece));
  return indices;
}

TEST_F(ModesTest, EachModeTakesItsParametersFromTheSettingsAndItsOverrides) {
  // These values differ from the 5 by 5 board and from the fixed skips and moves of Standard and
  // Survival, so a mode that reads the wrong source fails.
  pzSettings::GameWidth = 7;
  pzSettings::GameHeight = 6;
  pzSettings::Skips = 2;
  pzSettings::Moves = 20;
  pzSettings::Movetime = 9000;
  struct Case {
    GameMode mode;
    bool hotseat;
    const char* title;
    int32_t width, height;
    std::vector<int32_t> skips;
    int32_t moves;
  };
  // Each skips list has one entry per player, and the player count and score list are checked
  // against its length. Hotseat expects 40 moves because its two players share twice the setting
  // of 20.
  const Case cases[] = {
      {GameMode::Standard, false, "Standard game", 5, 5, {-1}, 35},
      {GameMode::Survival, false, "Survival game", 5, 5, {0}, -1},
      {GameMode::Custom, false, "Custom game", 7, 6, {2}, 20},
      {GameMode::Hotseat, true, "Hotseat game", 7, 6, {2, 2}, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const auto game = MakeGame(c.mode);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(dynamic_cast<pzHotseatGame*>(game.get()) != nullptr, c.hotseat);
    EXPECT_EQ(dynamic_cast<pzStandardGame*>(game.get()) != nullptr, !c.hotseat);
    EXPECT_EQ(game->_Title, c.title);
    EXPECT_EQ(game->_MainGrid->GetWidth(), c.width);
    EXPECT_EQ(game->_MainGrid->GetHeight(), c.height);
    EXPECT_EQ(game->_Players, static_cast<int32_t>(c.skips.size()));
    EXPECT_EQ(game->_Skips, c.skips);
    EXPECT_EQ(game->_Score, std::vector<int32_t>(c.skips.size(), 0));
    EXPECT_EQ(game->GetRemainingMoves(), c.moves);
    EXPECT_EQ(game->_timelimit, 9000);
    EXPECT_EQ(game->GetTimeLeft(), 9000);
    // The queue length doesn't follow the move count: Custom has only 20 moves here and still
    // starts with 35 pieces.
    EXPECT_EQ(game->_NextGrid.size(), c.hotseat ? 3u : 35u);
  }
}

TEST_F(ModesTest, HotseatSharesTwiceTheMovesWithoutOverflow) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // Doubling must clamp, not wrap: kMax / 2 + 1 is 1073741824, and twice that is one more than
  // kMax.
  const std::pair<int32_t, int32_t> cases[] = {
      {35, 70}, {-1, -2}, {kMax / 2 + 1, kMax}, {kMax, kMax}, {kMin, kMin}};
  for (const auto& [moves, shared] : cases) {
    pzSettings::Moves = moves;
    EXPECT_EQ(MakeGame(GameMode::Hotseat)->GetRemainingMoves(), shared) << moves;
  }
}

TEST_F(ModesTest, SeedOneDealsTheKnownPieces) {
  pzSettings::Seed = 1;
  const std::vector<int> custom = QueueIndices(*MakeGame(GameMode::Custom));
  EXPECT_EQ(std::vector<int>(custom.begin(), custom.begin() + 5), (std::vector<int>{34, 8, 2, 19, 30}));

  // Hotseat: three pieces at the start, then one for each move.
  pzSettings::Skips = -1;
  // Every move below is a skip, so skips must not run out; with a setting of 0 the first one would
  // end the game.
  const auto game = StartGame(GameMode::Hotseat);
  EXPECT_EQ(QueueIndices(*game), (std::vector<int>{0, 14, 30}));
  std::vector<int> later;
  for (int move = 0; move < 3; ++move) {
    Play({Right(5, 5), Frame()});
    // A move adds its new piece at the back, so reading the back after each frame gives the
    // fourth, fifth and sixth pieces dealt.
    later.push_back(PieceIndex(*game->_NextGrid.back()));
  }
  EXPECT_EQ(later, (std::vector<int>{2, 1, 12}));
}

// Every piece a new game deals over its first 40 moves (or all of them): the queue, then each new last one.
std::vector<int> Dealt(pzGame& game) {
  // Plays the game forward, so the caller must check its starting state first. Standard gives 35 +
  // 35 entries and Hotseat 3 + 40; once no new pieces are due, the added entries are negative.
  std::vector<int> dealt = QueueIndices(game);
  const int32_t moves = game.GetRemainingMoves() < 0 ? 40 : std::min(game.GetRemainingMoves(), 40);
  for (int32_t move = 0; move < moves; ++move) {
    game.NextPiece();
    dealt.push_back(PieceIndex(*game._NextGrid.back()));
  }
  return dealt;
}

// The code of every game, a clock seed included, deals that game again: same pieces, same limits, and the
// rest of its dealing (Survival's and Hotseat's random pieces) too.
TEST_F(ModesTest, EveryGameKnowsItsSetupAndItsCodeDealsItAgain) {
  struct Case {
    GameMode mode;
    int32_t settingsSeed;
    int32_t state;  // the generator's state the seed gives (0: the clock's, any)
  };
  const Case cases[] = {{GameMode::Standard, 0, 0}, {GameMode::Survival, 0, 0},
                        {GameMode::Custom, 0, 0},   {GameMode::Hotseat, 0, 0},
                        {GameMode::Custom, 9, 9},   {GameMode::Hotseat, 2147483647, 4660}};
  // 40 moves exceed Custom's queue of 35, so the comparison also covers pieces drawn after the
  // first 35.
  pzSettings::Moves = 40;
  pzSettings::Skips = 2;
  pzSettings::Movetime = 12500;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", seed " << c.settingsSeed);
    pzSettings::Seed = c.settingsSeed;
    hl::AdvanceMs(7919);  // another clock seed each time
    const auto game = MakeGame(c.mode);
    TGameSetup expected = SetupFor(c.mode);
    // A clock seed can't be known beforehand, so it is copied from the game and the comparison
    // then tests the other fields. A fixed seed is compared with its listed state.
    expected.seed = c.state != 0 ? c.state : game->_Setup.seed;
    EXPECT_EQ(game->_Setup, expected);
    EXPECT_GE(game->_Setup.seed, 1);
    ASSERT_FALSE(game->_Code.empty());
    std::string why;
    const auto read = ReadGameCode(game->_Code, why);
    ASSERT_TRUE(read) << game->_Code << ": " << why;
    EXPECT_EQ(*read, game->_Setup);

    const std::vector<int> dealt = Dealt(*game);

    // The clock moves on so that a second game seeded from it, and not from the code, would show
    // up as a different deal.
    hl::AdvanceMs(104729);
    const auto again = MakeGame(*read);
    EXPECT_EQ(again->_Code, game->_Code);
    EXPECT_EQ(again->_timelimit, 12500);
    EXPECT_EQ(again->_Skips, game->_Skips);
    EXPECT_EQ(Dealt(*again), dealt);
  }
}

// The golden deals: "custom SEED: p0 p1 ..." and "hotseat SEED: ...", 35 pieces each.
std::map<std::string, std::vector<int>> ReadDeals() {
  std::ifstream file(std::string(TESSALY_TEST_DATA) + "/deals.txt");
  std::map<std::string, std::vector<int>> deals;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto colon = line.find(':');
    std::istringstream pieces(line.substr(colon + 1));
    // The text before the colon, such as "custom 1", is the key. A repeated key would append to
    // the same deal and make it too long.
    std::vector<int>& deal = deals[line.substr(0, colon)];
    for (int piece; pieces >> piece;) deal.push_back(piece);
  }
  return deals;
}

TEST_F(ModesTest, DealsBySeedMatchTheGoldenFile) {
  const auto deals = ReadDeals();
  // 20 seeds in two modes make 40 deals. A file that can't be opened gives an empty map, and
  // stopping here keeps the at() calls below from throwing.
  ASSERT_EQ(deals.size(), 40u) << "tests/data/deals.txt not found or incomplete";
  std::vector<int> everyShape(35);
  std::iota(everyShape.begin(), everyShape.end(), 0);
  for (int32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    pzSettings::Seed = seed;

    const std::vector<int> custom = QueueIndices(*MakeGame(GameMode::Custom));
    EXPECT_EQ(custom, deals.at("custom " + std::to_string(seed)));
    std::vector<int> sorted = custom;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, a Custom deal must be exactly 0 to 34: each shape once. Hotseat gets no such check
    // because its pieces are drawn at random and may repeat.
    EXPECT_EQ(sorted, everyShape);

    const auto hotseat = MakeGame(GameMode::Hotseat);
    std::vector<int> dealt = QueueIndices(*hotseat);
    // Three queued pieces and 32 calls make 35. The shared moves must outlast these calls, or
    // empty grids would join the list.
    while (dealt.size() < 35) {
      hotseat->NextPiece();
      dealt.push_back(PieceIndex(*hotseat->_NextGrid.back()));
    }
    EXPECT_EQ(dealt, deals.at("hotseat " + std::to_string(seed)));
  }
}

TEST_F(ModesTest, NewPiecesAreDealtOnlyWhileMoreMovesRemainThanTheQueueHolds) {
  struct Case {
    const char* what;
    GameMode mode;
    int32_t moves;  // the Moves setting
    int steps;
  };
  const Case cases[] = {
      {"hotseat with 2 moves each", GameMode::Hotseat, 2, 4},
      {"custom with 3 moves", GameMode::Custom, 3, 3},
      {"custom with 37 moves", GameMode::Custom, 37, 37},
      {"survival", GameMode::Survival, 35, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pzSettings::Moves = c.moves;
    const auto game = MakeGame(c.mode);
    const auto queued = static_cast<int64_t>(game->_NextGrid.size());
    // Runs one pass more than there are moves, so the queue is checked both before the first move
    // and after the last.
    for (int step = 0; step <= c.steps; ++step) {
      SCOPED_TRACE(step);
      const int32_t left = game->GetRemainingMoves();
      // Pieces first, then empty grids only.
      const auto firstEmpty = std::find_if(game->_NextGrid.begin(), game->_NextGrid.end(),
                                           [](const Grid& g) { return PieceIndex(*g) < 0; });
      // With no empty grid in the queue, firstEmpty is the end and this holds trivially.
      EXPECT_TRUE(
          std::all_of(firstEmpty, game->_NextGrid.end(), [](const Grid& g) { return PieceIndex(*g) < 0; }));
      const int64_t pieces = firstEmpty - game->_NextGrid.begin();
      // The dealt pieces last until the queue holds one for each remaining move; none are dealt after.
      const int64_t expected = left < 0 ? queued : std::min(queued, std::max<int64_t>(left, queued - step));
      EXPECT_EQ(pieces, expected);
      if (left != 0) {
        EXPECT_GE(pieces, 1);
      }
      if (step < c.steps) game->NextPiece();
    }
  }
}

TEST_F(ModesTest, CustomGameWithMoreMovesThanShapesGoesOnWithRandomPieces) {
  pzSettings::Seed = 1;
  // One move more than the 35 shapes, so the first NextPiece must draw a random piece.
  pzSettings::Moves = 36;
  const auto game = MakeGame(GameMode::Custom);
  game->NextPiece();
  // The generator after the 34 draws of the shuffle.
  SeedRnd(1);
  // Shuffling 35 shapes takes 34 draws. Only their number matters here, so the range passed is
  // arbitrary.
  for (int draw = 0; draw < 34; ++draw) Rand(0, 1);
  EXPECT_EQ(PieceIndex(*game->_NextGrid.back()), Rand(0, 34));
}

TEST_F(ModesTest, HotseatTurnsAlternateAndASkipCostsOnlyTheSkipper) {
  pzSettings::Seed = 1;
  const auto game = StartGame(GameMode::Hotseat);
  // The first player places a piece and keeps 3 skips; the second skips, which costs 7 points and
  // one skip.
  Play({Left(Cell(*game, 2, 2)), Frame(), Right(5, 5), Frame()});
  EXPECT_EQ(game->_Score, (std::vector<int32_t>{0, -7}));
  EXPECT_EQ(game->_Skips, (std::vector<int32_t>{3, 2}));
  Play({Right(5, 5), Frame()});
  EXPECT_EQ(game->_Score, (std::vector<int32_t>{-7, -7}));
  EXPECT_EQ(game->_Skips, (std::vector<int32_t>{2, 2}));
  EXPECT_EQ(game->_Player, 1);
  // Placing and skipping both use up a shared move: 70 less three leaves 67.
  EXPECT_EQ(game->GetRemainingMoves(), 67);
}

TEST_F(ModesTest, OnePlayerRunningOutOfSkipsEndsTheHotseatGameForBoth) {
  pzSettings::Skips = 0;
  const auto game = StartGame(GameMode::Hotseat);
  Play({Right(5, 5), Frame()});
  EXPECT_NE(game->IsGameOver(), 0);
  // The skip that ends the game takes no points.
  EXPECT_EQ(game->_Score, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(game->_Player, 1);  // the highlight rests on who would have moved next
  Play({Right(5, 5), Frame()});
  // A further skip after the end changes nothing: the first player stays at -1 and the second
  // keeps 0.
  EXPECT_EQ(game->_Skips, (std::vector<int32_t>{-1, 0}));
}

}  // namespace
