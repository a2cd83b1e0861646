// Tests of the game's sounds and the event -> sound table: every sound pinned by its samples, short, silent
// at both ends and quiet enough to mix; what each event sounds like.
#include "sound/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "midend/game_listener.h"
#include "sound/sound_cues.h"

namespace {

// FNV-1a over the samples' bytes, low byte first.
uint64_t Hash(const std::vector<int16_t>& samples) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const int16_t s : samples) {
    for (const int shift : {0, 8}) {
      hash ^= (static_cast<uint16_t>(s) >> shift) & 0xffu;
      hash *= 0x100000001b3ULL;
    }
  }
  return hash;
}

int Loudest(const std::vector<int16_t>& samples) {
  int loudest = 0;
  for (const int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  return loudest;
}

// The samples of every sound as they are made today: a change to a shape, or to how shapes are made, shows
// here (and must be meant).
constexpr uint64_t kPinned[kGameSounds] = {
    0x968eaeb4f0c32429ULL, 0x52d2c23683da47d6ULL, 0xbc806a91ead18da4ULL, 0xdba2dd3c2f9b2226ULL,
    0x761ea010475d7d13ULL, 0x9090a9235b2aa389ULL, 0x367548e4611f2403ULL, 0x89b836c2e09fe836ULL,
    0x6dad2baada9e015ULL,  0xd4c4ad4081231004ULL, 0x432e27589b1485fULL,  0xc0da2f3f0122a0d8ULL,
    0x4cc3056c315a3a8fULL, 0x116b5333a869b180ULL, 0xe934fd7dd089af7cULL, 0x5177dad0bb7d3030ULL,
    0xbb25fae1622d10e0ULL, 0x9e9a3559479db2b0ULL, 0x73e1091e50263a33ULL, 0x8105ccdf45cc7487ULL,
    0xbd7b6cb00dfad291ULL, 0x9c7494b040e5a475ULL, 0x6015461268724106ULL, 0xc3a73b4909c4140ULL,
};

TEST(GameSounds, AreMadeTheSameEveryTimeShortSilentAtBothEndsAndQuietEnoughToMix) {
  const auto sounds = MakeGameSounds();
  ASSERT_EQ(sounds.size(), static_cast<size_t>(kGameSounds));
  EXPECT_EQ(MakeGameSounds(), sounds);
  std::vector<int> peaks;
  for (int i = 0; i < kGameSounds; ++i) {
    SCOPED_TRACE(i);
    const auto& sound = sounds[static_cast<size_t>(i)];
    EXPECT_EQ(Hash(sound), kPinned[i]) << std::hex << "0x" << Hash(sound);
    const bool ending = i == static_cast<int>(GameSound::kOver) ||
                        i == static_cast<int>(GameSound::kNewBest) ||
                        i == static_cast<int>(GameSound::kDailyOver);
    EXPECT_LE(sound.size(), static_cast<size_t>((ending ? 1.5 : 0.4) * kSoundRate));
    EXPECT_EQ(sound.front(), 0);
    EXPECT_EQ(sound.back(), 0);
    EXPECT_GT(Loudest(sound), 1000) << "a sound that cannot be heard";
    peaks.push_back(Loudest(sound));
  }
  // Every voice playing the loudest sounds, all at their peaks at one moment: still below full scale.
  std::sort(peaks.rbegin(), peaks.rend());
  EXPECT_LT(std::accumulate(peaks.begin(), peaks.begin() + TMixer::kVoices, 0), 32767);
}

TGameEvent Event(GameEventKind kind) {
  TGameEvent event;
  event.kind = kind;
  event.timeLimit = 25000;
  return event;
}

TGameEvent Placed(std::initializer_list<std::pair<int, int>> sizes) {
  TGameEvent event = Event(GameEventKind::kPlaced);
  for (const auto& [w, h] : sizes) event.clears[static_cast<size_t>(event.clearCount++)] = {0, 0, w, h, 0};
  return event;
}

std::vector<TSoundCue> Cues(const TGameEvent& event) {
  const TSoundCues cues = CuesForEvent(event);
  return {cues.cues.begin(), cues.cues.begin() + cues.count};
}

int Note(const TSoundCue& cue) { return static_cast<int>(cue.sound) - static_cast<int>(GameSound::kClear); }

TEST(SoundCues, APlacementKnocksThenEachClearIsANoteRisingWithSizeAndWithEveryFurtherClear) {
  EXPECT_EQ(Cues(Placed({})), (std::vector<TSoundCue>{{GameSound::kPlaced, 0}}));
  // One clear by its size: 2x2 lowest, 3x2 and 2x3 the same, 3x3 highest.
  const int small = Note(Cues(Placed({{2, 2}}))[1]);
  const int wide = Note(Cues(Placed({{3, 2}}))[1]);
  EXPECT_EQ(Note(Cues(Placed({{2, 3}}))[1]), wide);
  const int big = Note(Cues(Placed({{3, 3}}))[1]);
  EXPECT_LT(small, wide);
  EXPECT_LT(wide, big);
  // Two rectangles rise above one: the second note is above the first, and above the one a single clear
  // of either size gets; it follows the first.
  for (const auto& two : {Placed({{2, 2}, {2, 2}}), Placed({{3, 3}, {2, 2}}), Placed({{3, 3}, {3, 3}})}) {
    const auto cues = Cues(two);
    ASSERT_EQ(cues.size(), 3u);
    EXPECT_GT(Note(cues[2]), Note(cues[1]));
    EXPECT_GT(Note(cues[2]), Note(Cues(Placed({{two.clears[0].w, two.clears[0].h}}))[1]));
    EXPECT_GT(cues[2].delay, cues[1].delay);
    EXPECT_GT(cues[1].delay, 0) << "a clear follows the knock";
  }
  // As many clears as a move can make stay on the scale, each above the one before.
  TGameEvent nine = Placed({});
  for (int i = 0; i < TGameEvent::kMaxClears; ++i)
    nine.clears[static_cast<size_t>(nine.clearCount++)] = {0, 0, 3, 3, 30};
  const auto cues = Cues(nine);
  ASSERT_EQ(cues.size(), 1u + TGameEvent::kMaxClears);
  for (size_t i = 2; i < cues.size(); ++i) EXPECT_GT(Note(cues[i]), Note(cues[i - 1]));
  EXPECT_LT(Note(cues.back()), kClearNotes);
}

TEST(SoundCues, RefusalsSkipsTimeOutsAndTheLastSeconds) {
  TGameEvent refused = Event(GameEventKind::kRefused);
  for (const RefusalReason reason : {RefusalReason::kOffBoard, RefusalReason::kTaken}) {
    refused.reason = reason;
    EXPECT_EQ(Cues(refused), (std::vector<TSoundCue>{{GameSound::kRefused, 0}}));
  }
  TGameEvent skipped = Event(GameEventKind::kSkipped);
  skipped.cause = SkipCause::kPlayer;
  EXPECT_EQ(Cues(skipped), (std::vector<TSoundCue>{{GameSound::kSkipped, 0}}));
  skipped.cause = SkipCause::kTimer;
  EXPECT_EQ(Cues(skipped), (std::vector<TSoundCue>{{GameSound::kTimedOut, 0}}));
  EXPECT_NE(MakeSound(GameSoundShape(static_cast<int>(GameSound::kSkipped))),
            MakeSound(GameSoundShape(static_cast<int>(GameSound::kTimedOut))));

  // Seconds 5 to 1 of a move of 10 s or more: soft, then higher at 2 and 1; nothing for a shorter move.
  TGameEvent tick = Event(GameEventKind::kTick);
  const std::pair<int, GameSound> ticks[] = {{5, GameSound::kTick},
                                             {4, GameSound::kTick},
                                             {3, GameSound::kTick},
                                             {2, GameSound::kTickHigh},
                                             {1, GameSound::kTickHigh}};
  for (const auto& [seconds, sound] : ticks) {
    tick.seconds = seconds;
    for (const int limit : {10000, 25000}) {
      tick.timeLimit = limit;
      EXPECT_EQ(Cues(tick), (std::vector<TSoundCue>{{sound, 0}})) << seconds << " s of " << limit;
    }
    tick.timeLimit = 9999;
    EXPECT_TRUE(Cues(tick).empty());
  }
  // A turn, a pause, a resume and the end itself make no sound of their own.
  for (const auto kind :
       {GameEventKind::kTurn, GameEventKind::kPaused, GameEventKind::kResumed, GameEventKind::kOver})
    EXPECT_TRUE(Cues(Event(kind)).empty());
}

TEST(SoundCues, TheEndSoundsAsANewBestTheDaysResultOrPlainly) {
  TGameRecord record;
  EXPECT_EQ(CueForEnd(record).sound, GameSound::kOver);
  record.dailyResult = true;
  EXPECT_EQ(CueForEnd(record).sound, GameSound::kDailyOver);
  record.newBest = true;
  EXPECT_EQ(CueForEnd(record).sound, GameSound::kNewBest);
  record.dailyResult = false;
  EXPECT_EQ(CueForEnd(record).sound, GameSound::kNewBest);
}

}  // namespace
