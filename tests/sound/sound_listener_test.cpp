// The listener on a real device thread (SDL's dummy driver): each event's cues reach the callback's voices;
// nothing is heard while paused or muted, and everything is again after the resume.
#include "sound/sound_listener.h"

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "play/game.h"
#include "sound/sound.h"
#include "support/dummy_sound.h"
#include "support/scratch_dir.h"

namespace {

class SoundListener : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartDummySound());
    pzSound::Muted = 0;
  }
  void TearDown() override {
    // Volume and mute are static and outlive the fixture, so a mute left on here would silence
    // whichever test runs next.
    platform::StopSdlSound();
    pzSound::Muted = 0;
  }
  static TGameEvent Event(GameEventKind kind) {
    TGameEvent event;
    event.kind = kind;
    event.timeLimit = 25000;
    return event;
  }
  pzGame game_;
  pzSoundListener listener_;
};

TEST_F(SoundListener, EveryCueIsHeardButNothingWhilePausedOrMuted) {
  // One knock plus one note per clear: the 2x2 and the 3x3 rectangle make 1 + 2 = 3 voices.
  // clearCount has to match the entries filled in.
  TGameEvent placed = Event(GameEventKind::kPlaced);
  placed.clearCount = 2;
  placed.clears[0] = {0, 0, 2, 2, 5};
  placed.clears[1] = {2, 0, 3, 3, 30};
  uint64_t before = SoundMixer().VoicesBegun();
  listener_.OnGameEvent(game_, placed);
  EXPECT_EQ(VoicesBegunSince(before, 3), 3u) << "the knock and two notes";

  const TGameEvent skipped = Event(GameEventKind::kSkipped);
  before = SoundMixer().VoicesBegun();
  listener_.OnGameEvent(game_, Event(GameEventKind::kPaused));
  listener_.OnGameEvent(game_, skipped);
  listener_.OnGameEvent(game_, placed);
  EXPECT_EQ(VoicesBegunSince(before, 0), 0u) << "heard while paused";
  // The count is not read again after the resume, so the one voice expected also shows that the
  // pause dropped its sounds instead of delaying them: the skip and the placement held back would
  // have made it 1 + 3 + 1 = 5.
  listener_.OnGameEvent(game_, Event(GameEventKind::kResumed));
  listener_.OnGameEvent(game_, skipped);
  EXPECT_EQ(VoicesBegunSince(before, 1), 1u);

  pzSound::Muted = 1;
  before = SoundMixer().VoicesBegun();
  listener_.OnGameEvent(game_, skipped);
  // The end of a game arrives by its own call, not as an event, so the mute has to hold on both
  // paths.
  listener_.OnGameRecorded(game_, TGameRecord{});
  EXPECT_EQ(VoicesBegunSince(before, 0), 0u) << "heard while muted";
  pzSound::Muted = 0;
  listener_.OnGameRecorded(game_, TGameRecord{});
  EXPECT_EQ(VoicesBegunSince(before, 1), 1u) << "the end";
}

TEST_F(SoundListener, AVolumeChangedOrAMuteEndedTapsOnceAtTheNewLevel) {
  // The player hears the level chosen, at every press of a volume key; muting is silent.
  ScratchDir dir;
  pzSound::Volume = pzSound::kDefaultVolume;
  // The order of the rows matters, since each change starts from the state the one before left:
  // the step past the top needs the volume already at its maximum, and the last step needs the
  // mute set just above it.
  const struct {
    void (*change)();
    uint64_t taps;
    const char* what;
  } changes[] = {
      {[] { pzSound::StepVolume(+1); }, 1, "a step up"},
      {[] { pzSound::SetVolume(pzSound::kMaxVolume); }, 1, "a step chosen"},
      {[] { pzSound::StepVolume(+1); }, 1, "a step past the top, heard at the top"},
      {[] { pzSound::ToggleMute(); }, 0, "mute"},
      {[] { pzSound::ToggleMute(); }, 1, "mute ended"},
      {[] { pzSound::ToggleMute(); }, 0, "mute again"},
      {[] { pzSound::StepVolume(-1); }, 1, "a step down, which ends the mute"},
  };
  for (const auto& c : changes) {
    const uint64_t before = SoundMixer().VoicesBegun();
    c.change();
    EXPECT_EQ(VoicesBegunSince(before, c.taps), c.taps) << c.what;
  }
  // TearDown puts back only the mute, so the volume is restored here.
  pzSound::Volume = pzSound::kDefaultVolume;
}

}  // namespace
