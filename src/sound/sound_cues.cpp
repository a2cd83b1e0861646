// The event -> sound table.
#include "sound/sound_cues.h"

#include <algorithm>

#include "midend/game_listener.h"

namespace {

// The first note of a clear by its size: 2x2 lowest, 3x2 and 2x3 above, 3x3 highest.
int FirstNote(const TClearedRect& clear) {
  const int cells = clear.w * clear.h;
  if (cells >= 9) return 4;
  if (cells >= 6) return 2;
  return 0;
}

}  // namespace

TSoundCues CuesForEvent(const TGameEvent& event) {
  TSoundCues cues;
  switch (event.kind) {
    case GameEventKind::kPlaced: {
      cues.Add(GameSound::kPlaced, 0);
      const int count = std::clamp(event.clearCount, 0, TGameEvent::kMaxClears);
      std::array<int, TGameEvent::kMaxClears> notes{};
      for (int i = 0; i < count; ++i)
        notes[static_cast<size_t>(i)] = FirstNote(event.clears[static_cast<size_t>(i)]);
      std::sort(notes.begin(), notes.begin() + count);
      // In order of size, each a step higher for the clears before it: strictly rising, and a move's last
      // note above what its largest clear alone would sound.
      for (int i = 0; i < count; ++i)
        cues.Add(ClearNote(notes[static_cast<size_t>(i)] + i), kClearDelay + i * kClearStep);
      break;
    }
    case GameEventKind::kRefused:
      cues.Add(GameSound::kRefused, 0);
      break;
    case GameEventKind::kSkipped:
      cues.Add(event.cause == SkipCause::kTimer ? GameSound::kTimedOut : GameSound::kSkipped, 0);
      break;
    case GameEventKind::kTick:
      if (event.timeLimit >= kTickedTimeLimit && event.seconds >= 1 && event.seconds <= 5)
        cues.Add(event.seconds <= 2 ? GameSound::kTickHigh : GameSound::kTick, 0);
      break;
    default:
      break;
  }
  return cues;
}

TSoundCue CueForEnd(const TGameRecord& record) {
  if (record.newBest) return {GameSound::kNewBest, kEndDelay};
  if (record.dailyResult) return {GameSound::kDailyOver, kEndDelay};
  return {GameSound::kOver, kEndDelay};
}
