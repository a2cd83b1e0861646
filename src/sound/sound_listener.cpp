// pzSoundListener: each event of the game in play handed to the sound table and played.
#include "sound/sound_listener.h"

#include "sound/sound.h"
#include "sound/sound_cues.h"

void pzSoundListener::OnGameBegun(const pzGame& /*game*/, TDeal /*deal*/, bool continued) {
  // A continued game comes back paused.
  paused_ = continued;
}

void pzSoundListener::OnGameEvent(const pzGame& /*game*/, const TGameEvent& event) {
  if (event.kind == GameEventKind::kPaused) {
    paused_ = true;
    pzSound::StopAll();
    return;
  }
  if (event.kind == GameEventKind::kResumed) {
    paused_ = false;
    return;
  }
  if (paused_) return;
  const TSoundCues cues = CuesForEvent(event);
  for (int i = 0; i < cues.count; ++i)
    pzSound::Play(cues.cues[static_cast<size_t>(i)].sound, cues.cues[static_cast<size_t>(i)].delay);
}

void pzSoundListener::OnGameRecorded(const pzGame& /*game*/, const TGameRecord& record) {
  const TSoundCue cue = CueForEnd(record);
  pzSound::Play(cue.sound, cue.delay);
}

void pzSoundListener::OnGameLeft(const pzGame& /*game*/) { paused_ = false; }
