// A replay heard on a real device thread (SDL's dummy driver): every move sounds as it did in the game (its
// knock and clears, its skip, the end, the last seconds counted out at its own pace), a pause silences what
// plays, and the owner of the game in play and
// its listeners never see the replay: nothing is recorded, kept or searched.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "menu/replay_state.h"
#include "midend/game_listener.h"
#include "midend/midend.h"
#include "platform/audio.h"
#include "play/game_code.h"
#include "play/modes.h"
#include "play/replay.h"
#include "sound/sound.h"
#include "sound/sound_cues.h"
#include "support/dummy_sound.h"
#include "support/scratch_dir.h"

namespace {

using namespace std::chrono_literals;
using namespace replay;

// Every event the owner of the game in play hands on.
class TSpy : public pzGameListener {
 public:
  void OnGameBegun(const pzGame&, TDeal, bool) override { ++told; }
  void OnGameEvent(const pzGame&, const TGameEvent&) override { ++told; }
  void OnGameRecorded(const pzGame&, const TGameRecord&) override { ++told; }
  void OnGameLeft(const pzGame&) override { ++told; }
  int told = 0;
};

class ReplaySound : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUpInHere();
    pzMidend::AddListener(spy_);
    ASSERT_TRUE(StartDummySound());
    pzSound::Muted = 0;
  }
  void TearDown() override {
    platform::StopSdlSound();
    pzMidend::RemoveListener(spy_);
    ForgetFiles();
  }
  ScratchDir dir_;
  std::shared_ptr<TSpy> spy_ = std::make_shared<TSpy>();
};

TEST_F(ReplaySound, EveryMoveIsHeardAsInTheGameAndAPauseSilencesIt) {
  // A Standard game of the code with placements that clear, skips by the player and by the timer.
  std::string why;
  const TGameSetup setup = *ReadGameCode("S3W4YPY2B7", why);
  const auto moves = *ReadMoveList(
      "0.0:700 1.1:737 3.1:774 1.1:811 1.3:848 1.1:885 s:922 3.2:959 2.0:996 1.1:1033 3.2:1070 t:25000 "
      "4.1:1144 "
      "t:25000 3.2:1218 2.1:1255 0.4:1292 t:25000 3.1:1366 3.1:1403 s:1440 2.1:1477 2.2:1514 2.2:1551 "
      "3.2:1588 "
      "2.1:1625 0.1:1662 t:25000 4.1:1736 t:25000 3.1:1810 t:25000 3.4:1884 3.2:1921 s:1958",
      why);
  // What the game sounds like, move by move: the same moves played in a game of the code.
  const auto game = MakeGame(setup);
  std::vector<uint64_t> cues;
  std::vector<TGameEvent> events;
  game->TakeEvents(events);
  for (const TReplayMove& move : moves) {
    if (move.skip)
      game->SkipPiece(move.cause);
    else
      game->PlaceAt(move.x, move.y);
    game->TakeEvents(events);
    uint64_t count = 0;
    for (const TGameEvent& event : events) count += static_cast<uint64_t>(CuesForEvent(event).count);
    cues.push_back(count);
  }
  cues.back() += 1;  // the end, heard plainly
  ASSERT_NE(game->IsGameOver(), 0);
  const int32_t score = game->_Score[0];
  EXPECT_GT(std::count_if(cues.begin(), cues.end(), [](uint64_t c) { return c > 1; }), 0) << "no clears";

  const auto watched = pzReplayState::Make(setup, "", moves, score, why);
  ASSERT_TRUE(watched) << why;
  pzState::CurrentState = watched;
  // Each move, stepped to (the clock stands still otherwise), is heard as it was in the game.
  for (size_t i = 0; i < moves.size(); ++i) {
    const uint64_t before = SoundMixer().VoicesBegun();
    Play({Key(KEY_RIGHT), Frame()});
    ASSERT_EQ(VoicesBegunSince(before, cues[i]), cues[i]) << "move " << i + 1;
  }
  // The end rings on for more than a second: a pause silences it at once.
  EXPECT_GT(SoundMixer().BusyVoices(), 0);
  Play({Key(KEY_SPACE), Frame()});
  for (int i = 0; i < 500 && SoundMixer().BusyVoices() > 0; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(SoundMixer().BusyVoices(), 0) << "still sounding after the pause";

  // At the game's own pace a move left to the timer counts out its last five seconds, as in the game; four
  // times faster it does not.
  Play({Key(KEY_ESCAPE), Frame()});
  const auto again = pzReplayState::Make(setup, "", moves, score, why);
  pzState::CurrentState = again;
  const auto timed = [&](size_t move) {
    while (again->Played() + 1 < move) Play({Key(KEY_RIGHT), Frame()});
    VoicesBegunSince(SoundMixer().VoicesBegun(), 4);
    const uint64_t before = SoundMixer().VoicesBegun();
    for (int i = 0; i < 200 && again->Played() < move; ++i) {
      Play({Wait(250), Frame()});
      // The device's time: a tick's voice begins before the next is asked, as a second apart in play.
      std::this_thread::sleep_for(15ms);
    }
    return VoicesBegunSince(before, 6);
  };
  ASSERT_EQ(moves[11].cause, SkipCause::kTimer);
  EXPECT_EQ(timed(12), 6u) << "five ticks and the time gone";
  Play({Key('f'), Frame()});
  ASSERT_EQ(moves[13].cause, SkipCause::kTimer);
  EXPECT_EQ(timed(14), 1u) << "only the time gone";

  // Nobody else heard of it: no game begun, no event, nothing kept or recorded.
  Play({Key(KEY_ESCAPE), Frame()});
  EXPECT_EQ(spy_->told, 0);
  EXPECT_FALSE(std::filesystem::exists("game.ini"));
  EXPECT_FALSE(std::filesystem::exists("records.ini"));
  EXPECT_FALSE(std::filesystem::exists("daily.ini"));
}

}  // namespace
