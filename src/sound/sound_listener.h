// pzSoundListener: the game in play heard, event by event, as the sound table says.
#pragma once

#include "midend/game_listener.h"

class pzSoundListener final : public pzGameListener {
 public:
  void OnGameBegun(const pzGame& game, TDeal deal, bool continued) override;
  // Plays each event's cues; a pause silences what is playing, and nothing is heard until the resume.
  void OnGameEvent(const pzGame& game, const TGameEvent& event) override;
  // The end, heard once it is recorded: as a new best, the day's result, or plainly.
  void OnGameRecorded(const pzGame& game, const TGameRecord& record) override;
  void OnGameLeft(const pzGame& game) override;

 private:
  bool paused_ = false;
};
