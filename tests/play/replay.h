// Replays for game tests: a script of pointer moves, clicks, keys and clock steps played through the
// headless platform, with the frame loop's Run, the game's owner watching, and Render of the current state at
// every Frame step.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "midend/midend.h"
#include "platform/platform.h"
#include "platform/testing/headless.h"
#include "play/game.h"
#include "play/modes.h"
#include "settings/best_scores.h"
#include "settings/settings.h"
#include "state/state.h"

namespace replay {

// One step of a script.
struct Step {
  enum class Kind { Move, Press, Click, Key, KeyDown, KeyUp, Wait, Frame };
  Kind kind = Kind::Frame;
  int a = 0;  // x, key, milliseconds or frames
  int b = 0;  // y, 1 for a key-down that is an auto-repeat, or the modifier keys held with a key
  int button = 0;
};

inline Step Move(int x, int y) { return {Step::Kind::Move, x, y, 0}; }
// A press without its release (a release changes nothing the game reads).
inline Step Press(int button, int x, int y) { return {Step::Kind::Press, x, y, button}; }
inline Step Left(int x, int y) { return {Step::Kind::Click, x, y, MOUSE_LEFT}; }
inline Step Right(int x, int y) { return {Step::Kind::Click, x, y, MOUSE_RIGHT}; }
// A key pressed and released, with the modifier keys held (MOD_CONTROL for Ctrl+C).
inline Step Key(int key, int mods = 0) { return {Step::Kind::Key, key, mods, 0}; }
// A key held down: its first key-down, each auto-repeat while it is held, and its release.
inline Step KeyDown(int key) { return {Step::Kind::KeyDown, key, 0, 0}; }
inline Step Repeat(int key) { return {Step::Kind::KeyDown, key, 1, 0}; }
inline Step KeyUp(int key) { return {Step::Kind::KeyUp, key, 0, 0}; }
inline Step Wait(int milliseconds) { return {Step::Kind::Wait, milliseconds, 0, 0}; }
// Frames of the loop: the current state's Run, the owner of the game in play watching it, the clear, its
// Render (no Flip: the clock moves only by Wait).
inline Step Frame(int frames = 1) { return {Step::Kind::Frame, frames, 0, 0}; }

inline void RunFrame() {
  pzState::RunCurrent();
  pzMidend::Watch();
  Cls();
  pzState::RenderCurrent();
}

template <typename Script = std::initializer_list<Step>>
inline void Play(const Script& script) {
  namespace headless = platform::headless;
  for (const Step& step : script) {
    switch (step.kind) {
      case Step::Kind::Move:
        headless::MoveMouse(step.a, step.b);
        break;
      case Step::Kind::Press:
        headless::PressMouse(step.button, step.a, step.b);
        break;
      case Step::Kind::Click:
        headless::Click(step.button, step.a, step.b);
        break;
      case Step::Kind::Key:
        headless::PressKey(step.a, step.b);
        break;
      case Step::Kind::KeyDown:
        headless::KeyDown(step.a, step.b != 0);
        break;
      case Step::Kind::KeyUp:
        headless::KeyUp(step.a);
        break;
      case Step::Kind::Wait:
        headless::AdvanceMs(step.a);
        break;
      case Step::Kind::Frame:
        for (int i = 0; i < step.a; ++i) RunFrame();
        break;
    }
  }
}

// The settings every test starts from (the defaults of a fresh config.ini, glass off for plain cells), and
// a headless window of the game's size for that height.
inline void StartHeadless(int height = 500) {
  pzSettings::ResetToDefaults();
  pzSettings::Height = height;
  pzSettings::Glass = 0;
  // No settings document and no best scores: nothing a game does reaches a file unless the test loads one.
  pzSettings::ini.reset();
  pzBestScores::Load();
  pzState::CurrentState.reset();
  platform::headless::Start(pzGame::GetWidthForHeight(height), height);
}

// Start-up in the working directory as the program makes it, on the headless window of StartHeadless: the
// settings read (config.ini made when there is none), the best scores, the kept game and the daily results.
inline void StartUpInHere() {
  StartHeadless();
  pzSettings::Load();
  pzBestScores::Load();
  pzMidend::Load();
}

// Forgets the files of StartUpInHere, and what the owner of the game in play read from them.
inline void ForgetFiles() {
  pzState::CurrentState.reset();
  pzSettings::ini.reset();
  pzMidend::Load();
}

// A new game of the mode, started as the main menu starts it and put into the current-state slot.
inline std::shared_ptr<pzGame> StartGame(GameMode mode) {
  auto game = pzMidend::Start(mode);
  pzState::CurrentState = game;
  return game;
}

// The window pixel at the middle of a board cell.
struct Point {
  int x = 0;
  int y = 0;
};
inline Point Cell(const pzGame& game, int column, int row) {
  const TPlayBox& board = game._Layout.board;
  const int pitchX = board.size / game._MainGrid->GetWidth();
  const int pitchY = board.size / game._MainGrid->GetHeight();
  return {board.x + column * pitchX + pitchX / 2, board.y + row * pitchY + pitchY / 2};
}
inline Step Move(Point p) { return Move(p.x, p.y); }
inline Step Left(Point p) { return Left(p.x, p.y); }
inline Step Right(Point p) { return Right(p.x, p.y); }

// The index in the piece table of a piece's shape, -1 for an empty grid or a shape not in the table.
inline int PieceIndex(const pzGrid& piece) { return piece.PieceIndex(); }

// The piece to play now.
inline int CurrentPiece(const pzGame& game) { return PieceIndex(*game._NextGrid[0]); }

}  // namespace replay
