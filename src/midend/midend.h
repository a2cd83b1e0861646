// pzMidend: the one owner of the game in play, between the application (the frame loop and the menus) and the
// rules.
#pragma once

#include <memory>
#include <string>

#include "play/game_setup.h"

class pzGame;

// It starts a game of a mode, keeps it in game.ini after every move, offers a kept game at start-up and
// continues it, records the best score when a game of a mode that keeps one ends, and removes the kept file
// when the game is over or left. The rules know nothing of it: the frame loop has it watch the current-state
// slot and the game once a frame, after the game's Run. Games it did not start or continue it leaves alone.
class pzMidend {
 public:
  pzMidend() = delete;

  // Where a game is kept: game.ini beside config.ini. Empty when no settings were loaded: nothing is kept
  // then.
  static std::string KeptPath();
  // Reads game.ini at start-up, after the settings. A game that reads whole and valid is offered; a file that
  // does not is told on stderr in one line and left as it is. Forgets the game in play. Returns 0.
  static int Load();
  // The title of the offered game ("Survival game"); empty when none is offered.
  static const std::string& OfferedTitle();
  // A new game of the mode as the settings make it, for the current-state slot. It replaces what game.ini
  // held, and the offer ends.
  static std::shared_ptr<pzGame> Start(GameMode mode);
  // The offered game, restored paused, for the current-state slot; the offer ends. Null when none is
  // offered.
  static std::shared_ptr<pzGame> Continue();
  // Once a frame, after the current state's Run: a move of the game in play is kept; its end records its
  // best score and removes the kept file; a game that left the slot (Escape, or the click after its end) is
  // no longer kept.
  static void Watch();
  // The program ends during play (the window closed, a hangup, SIGTERM): the game in play is kept as it
  // stands.
  static void Close();
};
