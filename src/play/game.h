// pzGame: the application state of one game - board, piece queue, scores, skips, move and time limits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "play/game_events.h"
#include "play/game_setup.h"
#include "play/grid.h"
#include "play/screen_layout.h"
#include "state/state.h"

// A square on the play screen: its top-left corner and its side.
struct TPlayBox {
  int32_t x = 0;
  int32_t y = 0;
  int32_t size = 0;
  friend bool operator==(const TPlayBox&, const TPlayBox&) = default;
};

// Where everything on the play screen stands, relative to its drawing origin, and the size of its text. The
// tall arrangement has the previews and the time bar above the board and the score panel under it; side by
// side, the board fills the height and they stand in a column on its right. Either way the texts and their
// places are the default window's, scaled by the height laid out for over 500.
struct TPlayLayout {
  bool sideBySide = false;
  // The game's text size in pixels.
  int32_t textSize = 22;
  TPlayBox board{10, 135, 305};
  // The current piece, the next and the one after it (veiled).
  TPlayBox pieces[3] = {{75, 10, 115}, {10, 67, 55}, {10, 10, 55}};
  // The time bar: left edge, top, width and full height.
  float barX = 195.0f;
  int32_t barY = 10;
  int32_t barWidth = 81;
  int32_t barHeight = 115;
  // The score panel: the x of its first and second column, the tops of its two lines.
  int32_t panelX = 10;
  int32_t skipsX = 162;
  int32_t panelY[2] = {450, 470};
  // The game-over lines: centred on linesX, the first's top at linesY, each lineStep lower, and fitted into
  // linesRoom pixels. The look's plate behind them spans plateX to plateX + plateWidth and leaves
  // plateMargin above the first and below the last.
  int32_t linesX = 162;
  int32_t linesY = 250;
  int32_t lineStep = 30;
  int32_t linesRoom = 305;
  int32_t plateX = 0;
  int32_t plateWidth = 325;
  int32_t plateMargin = 5;
  // The top of "Paused", centred on linesX over the board's place; the second pause line is lineStep lower.
  int32_t pauseY = 257;
  // The top of a short notice over the board's upper part (the code copied), centred on linesX.
  int32_t noticeY = 145;

  // Default-window pixels v at a layout height: v x height / 500, truncated.
  static int32_t Scaled(int32_t v, int32_t height);
};

class pzGame : public pzState {
 public:
  // The board.
  Grid _MainGrid;
  // The piece queue: element 0 is the current piece, 1 and 2 the next two.
  std::vector<Grid> _NextGrid = std::vector<Grid>(3);
  // Drawing origin of the play screen.
  int32_t _xoffset = 0;
  int32_t _yoffset = 0;
  // Play-screen size in pixels.
  int32_t _w = 0;
  int32_t _h = 0;
  // Side of the square board area.
  int32_t _mainsize = 0;
  // Height of the header strip (the piece previews and the time bar).
  int32_t _headsize = 100;
  // Board cell under the piece: the pointer's, -1 and -1 when it is off the board; or the keyboard cursor's.
  int32_t _tx = 0;
  int32_t _ty = 0;
  // Time per move in milliseconds.
  int32_t _timelimit = 25000;
  // MilliSecs() value at which the current move runs out (compared with wrap-around arithmetic).
  int32_t _deadline = 0;
  // Moves left; any negative value means no limit.
  int32_t _turnsleft = -1;
  // Pieces placed so far.
  int32_t _movecounter = 0;
  ImageFont _Font;
  // One score per player.
  std::vector<int32_t> _Score;
  // Skips left per player: k skips allowed start at k, the (k+1)-th skip reaches -1 and ends the game.
  std::vector<int32_t> _Skips;
  // Skips each player starts with; -1 no limit.
  int32_t _SkipLimit = -1;
  int32_t _Players = 1;
  // Index of the player to move.
  int32_t _Player = 0;
  // Non-zero once the game is over.
  int32_t _GameOver = 0;
  // The mode's name, used in the final score line.
  std::string _Title = "Game";
  // The game's mode, as the factory made it.
  GameMode _Mode = GameMode::Custom;
  // What the game was dealt with, its seed the generator's state right after seeding, and the code that
  // holds it ("" when it has none: a seed of 0, for a game kept before games had codes). Set by SetSetup.
  TGameSetup _Setup{GameMode::Custom, 5, 5, 35, -1, 25000, 0};
  std::string _Code;

  // The keyboard cursor: a board cell moved by the arrow keys, from the middle cell at the start.
  int32_t _cursorx = 0;
  int32_t _cursory = 0;
  // Non-zero while the keyboard, not the pointer, decides the cell under the piece: from an arrow, Space
  // or Return until the pointer next moves.
  int32_t _keyboard = 0;
  // The pointer position last seen, to tell when it moves.
  int32_t _pointerx = 0;
  int32_t _pointery = 0;
  // Non-zero while the game is paused: the move timer stands still and the board is hidden.
  int32_t _Paused = 0;
  // The time the move had left when the game was paused, in milliseconds.
  int32_t _pausedtimeleft = 0;
  // What the game did since the owner last took its events, in order.
  std::vector<TGameEvent> _Events;
  // The whole seconds of the current move last counted out (6 before the last five began).
  int32_t _tickseen = 6;

  // Where the play screen's parts stand, as SetSize or the side-by-side arrangement laid them out.
  TPlayLayout _Layout;
  // The size _Font was made at.
  int32_t _fontsize = 0;
  // When Ctrl+C last put the code on the clipboard (MilliSecs()), and whether the clipboard took it; the
  // notice shows for a moment after it. _copynotice is 0 until the first Ctrl+C.
  int32_t _copiedat = 0;
  int32_t _copynotice = 0;
  // The date of today's deal, as "2027-01-04", when this game is that day's scored try; empty otherwise.
  std::string _DealDate;

  // Height of the footer strip (the score panel) in the default window; it grows with taller layouts.
  static constexpr int32_t _footsize = 50;
  // How long the notice of a copied code shows, in milliseconds.
  static constexpr int32_t kCopyNoticeMs = 1500;

  pzGame();

  // One frame of input: Escape leaves, a left press (or Space or Return) places, a right press (or
  // Backspace or Delete) or the timer skips, the arrows move the keyboard cursor; P, Pause or the window
  // losing the focus pause. While paused, P, Pause, Space, Return or a left press resumes and nothing else
  // but Escape counts. After the game is over a left press (or Space or Return) leaves. Ctrl+C puts the
  // game's code on the clipboard at any time.
  int Run() override;
  // The board with the hovering piece, the three previews, the veil and the time bar.
  int Render() override;

  // Sets up a game of players on a width x height board; seed 0 seeds from the clock. Returns the game.
  virtual pzGame& Init(const std::string& title, int32_t width, int32_t height, int32_t players,
                       int32_t seed);
  // Fills the piece queue (three random pieces).
  virtual int32_t InitPieces();
  virtual int32_t SetTitle(const std::string& title);
  // One zero score and skip count per player (at least one player); player 0 to move.
  virtual int32_t InitPlayers(int32_t players);
  // Stores the time per move and restarts the move timer.
  virtual int32_t SetTimeLimit(int32_t milliseconds);
  // Stores the moves left (negative: no limit); pieces already dealt stay.
  virtual int32_t SetTurnsLimit(int32_t moves);
  // Gives every player this many skips (-1: no limit).
  virtual int32_t SetSkipLimit(int32_t skips);
  // Lays the play screen out in the tall arrangement for a window of this height.
  virtual int32_t SetSize(int32_t height);
  // Lays the play screen out side by side for this height: the board as high as it allows.
  int32_t SetSideBySide(int32_t height);
  virtual int32_t GameOver();
  virtual int32_t IsGameOver() const;
  // The window width for a window of this height: the board area is square.
  static int32_t GetWidthForHeight(int32_t height);
  // The layout for a window of width x height pixels: its own height when the width for that height fits,
  // centred in the extra width; otherwise the largest height whose width fits, centred in the extra height.
  static TScreenLayout GetLayoutForWindow(int32_t width, int32_t height);
  // The side-by-side layout for a window of width x height: the largest height whose row of board and column
  // fits, centred; none when its board would not gain a quarter of the tall arrangement's board's side.
  static std::optional<TScreenLayout> GetSideLayoutForWindow(int32_t width, int32_t height);
  // The play screen's width side by side at this layout height: the board, then the column.
  static int32_t GetSideWidthForHeight(int32_t height);
  // The board's side in the tall arrangement at this layout height.
  static int32_t GetBoardSideForHeight(int32_t height);
  // Lays the play screen out for the current screen layout: its height and its corner (a window that
  // changed size keeps the game as it is, only drawn anew).
  int Resize() override;
  // Places the current piece with its box cell (0, 0) on board cell (x, y): the points scored, -1 when it
  // does not fit (nothing changes), -2 when no moves remain.
  virtual int32_t PlacePiece(int32_t x, int32_t y);
  // A placement as a click makes it, with the piece's box centred on cell (x, y): the points are the mover's,
  // the turn passes, and the game ends when the moves are used. Returns what PlacePiece did.
  int32_t PlaceAt(int32_t x, int32_t y);
  // Adds points (possibly negative) to the player to move, unless the game is over.
  virtual int32_t AddScore(int32_t points);
  // Skips the current piece: uses a move and a skip, costs 7 points unless it ends the game.
  virtual int32_t SkipPiece();
  // The same, telling why: by the player or because the move's time ran out.
  int32_t SkipPiece(SkipCause cause);
  virtual int32_t SetOffset(int32_t x, int32_t y);
  // Advances the queue and uses one move.
  virtual int32_t NextPiece();
  // Passes the turn.
  virtual int32_t NextPlayer();
  // Moves left: 0 when used up, negative when there is no limit. Every move takes one, also without a limit
  // (the count goes on below -1), so a change of it tells that a move was made.
  virtual int32_t GetRemainingMoves() const;

  // Sets the setup the game was dealt with, and its code.
  void SetSetup(const TGameSetup& setup);

  // Milliseconds until the move timer runs out, negative once it has; while paused, what it had left when
  // the pause began. Safe across the 32-bit clock's wrap.
  int32_t GetTimeLeft() const;
  // Pauses a game in play (not one that is over): the move timer stops with the time it has left.
  int32_t Pause();
  // Ends a pause: the move goes on with exactly the time it had left.
  int32_t Resume();
  int32_t IsPaused() const { return _Paused; }
  // Notes that Ctrl+C has just tried to put the code on the clipboard, and whether it took it.
  void NoteCopied(bool copied);
  // Whether the copy notice shows now; copied tells whether the clipboard took the code.
  bool CopyNoticeShows(bool& copied) const;

  // What the game did since they were last taken, in the order the rules decided it.
  const std::vector<TGameEvent>& Events() const { return _Events; }
  // Hands the events over, emptying the game's list (both lists keep their room: no allocation once warm).
  void TakeEvents(std::vector<TGameEvent>& into);

 protected:
  // Sets _tx, _ty to the cell under the piece: the keyboard cursor's while the keyboard decides (an arrow
  // or placeKeys, presses of Space or Return, hand it over), else the pointer's.
  void AimPiece(int placeKeys);
  // Starts the current move's time from now.
  void RestartMoveTimer();
  // Empties the current-state slot if it holds this game.
  void Leave();
  // A paused frame's input: resumeKeys (presses of P, Pause, Space or Return) or a left press resume,
  // unless the focus was lost again; everything else is dropped.
  void RunPaused(int resumeKeys, bool focusLost);
  // Asks for the presses that play reads, so that none made while paused (or in the frame that paused)
  // counts once play goes on.
  void DropPlayInput();
  // The time bar's height now: full at the start of a move, 0 when the time is up or there is no time.
  float TimeBarHeight() const;
  // An event of this game, with the player to move and the time per move filled in, for the owner.
  TGameEvent& Raise(GameEventKind kind);
  // Counts out the last five whole seconds of the move: one tick each time the time left passes one.
  void CountOutSeconds();
  // Makes _Font at the layout's text size, unless it already is.
  void FollowTextSize();
};
