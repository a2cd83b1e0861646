// pzKeptGame: the game in play kept in game.ini beside config.ini, so that a game interrupted by closing the
// window, a hangup or the end of the session can be continued at the next start.
#pragma once

#include <memory>
#include <string>

class pzGame;
class TLumoIni;

class pzKeptGame {
 public:
  pzKeptGame() = delete;

  static constexpr const char* kFileName = "game.ini";

  // Where the game is kept: game.ini in the directory of config.ini. Empty when no settings were loaded:
  // nothing is kept then.
  static std::string Path();
  // Reads game.ini at start-up. A game that reads whole and valid is offered; a file that does not is told
  // on stderr in one line and left as it is (one refused outright, as config.ini would be, is not written
  // for the rest of the run). Returns 0.
  static int Load();
  // The title of the offered game ("Survival game"); empty when none is offered.
  static const std::string& OfferedTitle();
  // The offered game, restored paused, for the current-state slot; the offer ends. Null when none is
  // offered.
  static std::shared_ptr<pzGame> Continue();
  // Keeps a game in play, replacing what game.ini held, by the safe save under the directory lock. A game
  // that is over is not kept: its file is removed. Returns 0.
  static int Save(const pzGame& game);
  // The game was left or is over: game.ini is removed, unless it holds another copy's game by now. The
  // offer ends. Returns 0.
  static int Remove();
  // A new game starts: it replaces whatever game.ini held, and the offer ends. Returns 0.
  static int Begin(const pzGame& game);

  // Starts the helper process that does the saves and removals from then on, so that no frame waits for the
  // disk. Call before the window opens. Without it they are done at once, where they are asked for (tests).
  // Returns 0.
  static int StartHelper();

  // The document that keeps the game; null for a game of no mode (a bare pzGame).
  static std::shared_ptr<TLumoIni> ToDocument(const pzGame& game);
  // The game a document keeps, restored paused; null, with the first fault found in why, when a field is
  // missing, not a number or out of range.
  static std::shared_ptr<pzGame> FromDocument(const TLumoIni& document, std::string& why);
};
