// pzGame: the rules and turn flow of one game, its layout and its play screen.
#include "play/game.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "play/game_code.h"
#include "random/random.h"
#include "settings/settings.h"
#include "textcolour/game_font.h"
#include "textcolour/integers.h"
#include "textcolour/palette.h"

namespace {

constexpr int32_t kSkipPenalty = 7;
// The last whole seconds of a move that are counted out.
constexpr int32_t kCountedSeconds = 5;
// Room for a frame's events, made once, so that a steady frame never allocates for them.
constexpr size_t kEventRoom = 16;
// Events kept for an owner that never takes them (a game driven by a test alone): past this many, the older
// half goes, so that memory stays flat.
constexpr size_t kEventKeep = 1024;

// The clock value t milliseconds after now, wrapping like the clock itself.
int32_t ClockAfter(int32_t milliseconds) {
  return static_cast<int32_t>(static_cast<uint32_t>(MilliSecs()) + static_cast<uint32_t>(milliseconds));
}

}  // namespace

pzGame::pzGame() : _deadline(ClockAfter(25000)) { _Events.reserve(kEventRoom); }

pzGame& pzGame::Init(const std::string& title, int32_t width, int32_t height, int32_t players, int32_t seed) {
  // Presses made before the game began (the menu click that started it) are forgotten.
  FlushKeys();
  FlushMouse();
  FocusLost();
  _Font = GameFontAt(22);
  _fontsize = 22;
  _MainGrid = std::make_shared<pzGrid>();
  _MainGrid->Init(width, height);
  SeedRnd(seed == 0 ? MilliSecs() : seed);
  InitPieces();
  SetTitle(title);
  InitPlayers(players);
  SetSkipLimit(pzSettings::Skips);
  Resize();
  SetTimeLimit(pzSettings::Movetime);
  SetTurnsLimit(pzSettings::Moves);
  // The keyboard cursor starts on the middle cell; the pointer decides until a key is used.
  _cursorx = width / 2;
  _cursory = height / 2;
  _keyboard = 0;
  _pointerx = MouseX();
  _pointery = MouseY();
  return *this;
}

int32_t pzGame::InitPieces() {
  for (auto& piece : _NextGrid) {
    piece = std::make_shared<pzGrid>();
    piece->Init3by3Piece(-1);
  }
  return 0;
}

int32_t pzGame::SetTitle(const std::string& title) {
  _Title = title;
  return 0;
}

int32_t pzGame::InitPlayers(int32_t players) {
  // Every game has someone to move: scores are indexed by the player to move.
  const int32_t count = std::max(players, 1);
  _Score.assign(static_cast<size_t>(count), 0);
  _Skips.assign(static_cast<size_t>(count), 0);
  _Players = count;
  _Player = 0;
  return 0;
}

int32_t pzGame::SetTimeLimit(int32_t milliseconds) {
  _timelimit = milliseconds;
  RestartMoveTimer();
  return 0;
}

int32_t pzGame::SetTurnsLimit(int32_t moves) {
  _turnsleft = moves;
  return 0;
}

int32_t pzGame::SetSkipLimit(int32_t skips) {
  _SkipLimit = skips;
  std::fill(_Skips.begin(), _Skips.end(), skips);
  return 0;
}

int32_t TPlayLayout::Scaled(int32_t v, int32_t height) {
  return static_cast<int32_t>(int64_t{v} * height / 500);
}

int32_t pzGame::GetBoardSideForHeight(int32_t height) {
  // The footer grows with the panel's text, and is never less than the default window's.
  const int32_t foot = std::max(_footsize, TPlayLayout::Scaled(_footsize, height));
  return height - height / 4 - foot - 20;
}

int32_t pzGame::SetSize(int32_t height) {
  _h = height;
  _headsize = height / 4;
  _mainsize = height - _footsize - _headsize;
  _w = _mainsize;

  const auto scaled = [height](int32_t v) { return TPlayLayout::Scaled(v, height); };
  TPlayLayout& l = _Layout;
  l.sideBySide = false;
  l.textSize = scaled(22);
  // Centred in the board area, whose height the taller footer took from.
  const int32_t side = GetBoardSideForHeight(height);
  l.board = {10 + (_mainsize - 20 - side) / 2, _headsize + 10, side};
  // The header starts at the board's left edge, as in the default window, where the board fills the width.
  const int32_t indent = l.board.x - 10;
  const int32_t small = _headsize / 2 - 7;
  l.pieces[0] = {indent + _mainsize / 5 + 10, 10, _headsize - 10};
  l.pieces[1] = {indent + 10, _headsize / 2 + 5, small};
  l.pieces[2] = {indent + 10, 10, small};
  l.barX = static_cast<float>(indent) + static_cast<float>(_mainsize) / 5.0f + static_cast<float>(_headsize) +
           5.0f;
  l.barY = 10;
  l.barWidth = _w / 4;
  l.barHeight = _headsize - 10;
  l.panelX = l.board.x;
  l.skipsX = _w / 2;
  l.panelY[0] = height - scaled(50);
  l.panelY[1] = height - scaled(30);
  l.linesX = _w / 2;
  l.linesY = height / 2;
  l.lineStep = scaled(30);
  // Fitted into the board, which is the window's width less its margins only at the default footer.
  l.linesRoom = side;
  l.plateX = 0;
  l.plateWidth = _w;
  l.plateMargin = scaled(5);
  l.pauseY = l.board.y + side / 2 - l.lineStep;
  l.noticeY = l.board.y + scaled(10);
  return 0;
}

int32_t pzGame::GetSideWidthForHeight(int32_t height) {
  return height - 10 + TPlayLayout::Scaled(325, height);
}

int32_t pzGame::SetSideBySide(int32_t height) {
  const auto scaled = [height](int32_t v) { return TPlayLayout::Scaled(v, height); };
  const int32_t side = height - 20;
  // The column is the default window's header with its panel under it, scaled, from the board's right edge.
  const int32_t column = 10 + side;
  _h = height;
  _w = GetSideWidthForHeight(height);
  _headsize = scaled(125);
  _mainsize = side + 20;

  TPlayLayout& l = _Layout;
  l.sideBySide = true;
  l.textSize = scaled(22);
  l.board = {10, 10, side};
  l.pieces[0] = {column + scaled(75), scaled(10), scaled(115)};
  l.pieces[1] = {column + scaled(10), scaled(67), scaled(55)};
  l.pieces[2] = {column + scaled(10), scaled(10), scaled(55)};
  l.barX = static_cast<float>(column + scaled(195));
  l.barY = scaled(10);
  l.barWidth = scaled(81);
  l.barHeight = scaled(115);
  l.panelX = column + scaled(10);
  l.skipsX = column + scaled(162);
  l.panelY[0] = scaled(135);
  l.panelY[1] = scaled(155);
  // The game-over lines as a block about the board's middle.
  l.linesX = 10 + side / 2;
  l.linesY = height / 2 - scaled(40);
  l.lineStep = scaled(30);
  l.linesRoom = side - 20;
  l.plateX = 10;
  l.plateWidth = side;
  l.plateMargin = scaled(5);
  l.pauseY = 10 + side / 2 - l.lineStep;
  l.noticeY = 10 + scaled(10);
  return 0;
}

int32_t pzGame::GameOver() {
  if (_GameOver != 0) return 0;
  _GameOver = 1;
  TGameEvent& over = Raise(GameEventKind::kOver);
  over.scoreCount = static_cast<int32_t>(std::min(_Score.size(), over.scores.size()));
  std::copy_n(_Score.begin(), over.scoreCount, over.scores.begin());
  return 0;
}

int32_t pzGame::IsGameOver() const { return _GameOver; }

int32_t pzGame::GetWidthForHeight(int32_t height) { return height - height / 4 - _footsize; }

TScreenLayout pzGame::GetLayoutForWindow(int32_t width, int32_t height) {
  // The width grows by 0 or 1 with each pixel of height, by about three quarters: start just above the
  // tallest layout the width can hold and step down.
  int32_t tallest = static_cast<int32_t>((int64_t{std::max(width, 0)} + _footsize) * 4 / 3 + 4);
  while (tallest > 0 && GetWidthForHeight(tallest) > width) --tallest;
  TScreenLayout layout;
  layout.height = std::clamp(height, 0, tallest);
  layout.x = std::max((width - GetWidthForHeight(layout.height)) / 2, 0);
  layout.y = std::max((height - layout.height) / 2, 0);
  return layout;
}

std::optional<TScreenLayout> pzGame::GetSideLayoutForWindow(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  // The side-by-side width grows by about 1.65 with each pixel of height: start just above the tallest
  // layout the width can hold and step down.
  int32_t tallest = static_cast<int32_t>(std::min<int64_t>(height, (int64_t{width} + 10) * 500 / 825 + 2));
  while (tallest > 0 && GetSideWidthForHeight(tallest) > width) --tallest;
  if (tallest <= 20) return std::nullopt;
  const int32_t tallSide = GetBoardSideForHeight(GetLayoutForWindow(width, height).height);
  if (int64_t{tallest - 20} * 4 < int64_t{tallSide} * 5) return std::nullopt;
  TScreenLayout layout;
  layout.height = tallest;
  layout.x = (width - GetSideWidthForHeight(tallest)) / 2;
  layout.y = (height - tallest) / 2;
  return layout;
}

int pzGame::Resize() {
  const TScreenLayout layout = TScreenLayout::Current();
  const int32_t width = GraphicsWidth();
  const int32_t height = GraphicsHeight();
  // Side by side only in the window the layout was made for: a layout set for some other size is drawn as
  // the tall arrangement it describes.
  const auto side =
      layout == GetLayoutForWindow(width, height) ? GetSideLayoutForWindow(width, height) : std::nullopt;
  if (side) {
    SetSideBySide(side->height);
    SetOffset(side->x, side->y);
  } else {
    SetSize(layout.height);
    SetOffset(layout.x, layout.y);
  }
  FollowTextSize();
  return 0;
}

void pzGame::FollowTextSize() {
  if (_Layout.textSize == _fontsize && _Font) return;
  // Made again at the new size, so that the text is as sharp as the default window's.
  _Font = GameFontAt(_Layout.textSize);
  _fontsize = _Layout.textSize;
}

void pzGame::NoteCopied(bool copied) {
  _copiedat = MilliSecs();
  _copynotice = copied ? 1 : 2;
}

bool pzGame::CopyNoticeShows(bool& copied) const {
  copied = _copynotice == 1;
  if (_copynotice == 0) return false;
  const auto since = static_cast<uint32_t>(MilliSecs()) - static_cast<uint32_t>(_copiedat);
  return since < static_cast<uint32_t>(kCopyNoticeMs);
}

int pzGame::Run() {
  if (KeyHit(KEY_ESCAPE) != 0) Leave();  // the rest of this frame still runs on this game
  // Asked every frame, like every key, so that a press never carries over; paused or over alike.
  if (ControlKeyHit(KEY_C) != 0 && !_Code.empty()) NoteCopied(SetClipboardText(_Code));
  if (!_MainGrid) return 0;

  // Space and Return are asked every frame, like the buttons, so that presses never carry over.
  const int placeKeys = KeyHit(KEY_SPACE) + KeyHit(KEY_RETURN);
  // So are the pause keys and the focus: a pause asked for after the game is over is forgotten.
  const int pauseKeys = KeyHit(KEY_P) + KeyHit(KEY_PAUSE);
  const bool focusLost = FocusLost();
  if (_Paused != 0) {
    RunPaused(pauseKeys + placeKeys, focusLost);
    return 0;
  }
  if (IsGameOver() == 0 && (pauseKeys != 0 || focusLost)) {
    Pause();
    DropPlayInput();
    return 0;
  }
  if (IsGameOver() == 0) {
    AimPiece(placeKeys);
    if ((MouseHit(MOUSE_LEFT) != 0) || placeKeys != 0) {
      // The piece's 3 x 3 box is centred on the cell under the pointer (or the keyboard cursor).
      PlaceAt(_tx, _ty);
    }
    // The right button is asked every frame so that presses never carry over; the clock only without one.
    const int skipKeys = KeyHit(KEY_BACKSPACE) + KeyHit(KEY_DELETE);
    const bool skipAsked = MouseHit(MOUSE_RIGHT) != 0 || skipKeys != 0;
    if ((skipAsked || GetTimeLeft() <= 0) && GetRemainingMoves() != 0) {
      SkipPiece(skipAsked ? SkipCause::kPlayer : SkipCause::kTimer);
    }
    if (IsGameOver() == 0) CountOutSeconds();
  } else if ((MouseHit(MOUSE_LEFT) != 0) || placeKeys != 0) {
    Leave();
  }
  return 0;
}

void pzGame::RunPaused(int resumeKeys, bool focusLost) {
  const int clicks = MouseHit(MOUSE_LEFT);
  DropPlayInput();
  // The press that resumes does nothing else: play reads its input again from the next frame on.
  if (!focusLost && resumeKeys + clicks != 0) Resume();
}

void pzGame::DropPlayInput() {
  MouseHit(MOUSE_LEFT);
  MouseHit(MOUSE_RIGHT);
  for (const int key : {KEY_BACKSPACE, KEY_DELETE, KEY_RIGHT, KEY_LEFT, KEY_DOWN, KEY_UP}) KeyHit(key);
}

int32_t pzGame::Pause() {
  if (_Paused != 0 || IsGameOver() != 0) return 0;
  _pausedtimeleft = GetTimeLeft();
  _Paused = 1;
  Raise(GameEventKind::kPaused);
  return 0;
}

int32_t pzGame::Resume() {
  if (_Paused == 0) return 0;
  _Paused = 0;
  _deadline = ClockAfter(_pausedtimeleft);
  Raise(GameEventKind::kResumed);
  return 0;
}

void pzGame::AimPiece(int placeKeys) {
  const int32_t x = MouseX();
  const int32_t y = MouseY();
  if (x != _pointerx || y != _pointery) _keyboard = 0;
  _pointerx = x;
  _pointery = y;

  const int right = KeyHit(KEY_RIGHT);
  const int left = KeyHit(KEY_LEFT);
  const int down = KeyHit(KEY_DOWN);
  const int up = KeyHit(KEY_UP);
  if (right + left + down + up + placeKeys != 0) _keyboard = 1;
  // One cell per press (a held arrow's repeats included), stopping at the board's edges.
  _cursorx = std::clamp(_cursorx + right - left, 0, std::max(_MainGrid->GetWidth() - 1, 0));
  _cursory = std::clamp(_cursory + down - up, 0, std::max(_MainGrid->GetHeight() - 1, 0));

  if (_keyboard != 0) {
    _tx = _cursorx;
    _ty = _cursory;
  } else {
    // The board as drawn: the hit test reads the drawing origin, which may still be another state's, or
    // the corner the play screen had before the window changed size.
    SetOrigin(static_cast<float>(_xoffset), static_cast<float>(_yoffset));
    const TPlayBox& board = _Layout.board;
    _MainGrid->TestPos(_tx, _ty, static_cast<float>(board.x), static_cast<float>(board.y),
                       static_cast<float>(board.size), static_cast<float>(board.size), x, y);
  }
}

int32_t pzGame::PlacePiece(int32_t x, int32_t y) {
  if (GetRemainingMoves() == 0) return -2;
  if (_NextGrid.empty() || !_NextGrid[0]) return -1;
  const int32_t fit = _MainGrid->AddGrid(*_NextGrid[0], x, y);
  if (fit != 0) {
    // The box is centred on the cell the player chose.
    TGameEvent& refused = Raise(GameEventKind::kRefused);
    refused.x = x + 1;
    refused.y = y + 1;
    refused.reason = fit == 1 ? RefusalReason::kOffBoard : RefusalReason::kTaken;
    return -1;
  }
  const int32_t piece = _NextGrid[0]->PieceIndex();
  const int32_t elapsed = _timelimit - GetTimeLeft();
  NextPiece();
  ++_movecounter;
  RestartMoveTimer();
  TGameEvent& placed = Raise(GameEventKind::kPlaced);
  placed.piece = piece;
  placed.x = x + 1;
  placed.y = y + 1;
  placed.elapsed = elapsed;
  int32_t cleared = 0;
  placed.points = _MainGrid->UpdateGrid(placed.clears.data(), TGameEvent::kMaxClears, cleared);
  placed.clearCount = std::min(cleared, TGameEvent::kMaxClears);
  return placed.points;
}

int32_t pzGame::PlaceAt(int32_t x, int32_t y) {
  const int32_t result = PlacePiece(x - 1, y - 1);
  if (result >= 0) {
    AddScore(result);
    NextPlayer();
  }
  if (result == -2 || GetRemainingMoves() == 0) GameOver();
  return result;
}

int32_t pzGame::AddScore(int32_t points) {
  if (IsGameOver() != 0) return 0;
  if (_Player >= 0 && static_cast<size_t>(_Player) < _Score.size()) {
    auto& score = _Score[static_cast<size_t>(_Player)];
    score = SaturatingAdd(score, points);
  }
  return 0;
}

int32_t pzGame::SkipPiece() { return SkipPiece(SkipCause::kPlayer); }

int32_t pzGame::SkipPiece(SkipCause cause) {
  const int32_t piece = _NextGrid.empty() || !_NextGrid[0] ? -1 : _NextGrid[0]->PieceIndex();
  const int32_t elapsed = _timelimit - GetTimeLeft();
  bool outOfSkips = false;
  if (_Player >= 0 && static_cast<size_t>(_Player) < _Skips.size()) {
    // k skips allowed: the (k + 1)-th takes the count to -1. Without a limit the count starts at -1 and
    // only goes further down.
    auto& skips = _Skips[static_cast<size_t>(_Player)];
    skips = SaturatingAdd(skips, -1);
    outOfSkips = skips == -1;
  }
  NextPiece();
  const bool ends = outOfSkips || GetRemainingMoves() == 0;
  // Raised before the end it may bring, with what it costs: nothing when it ends the game.
  TGameEvent& skipped = Raise(GameEventKind::kSkipped);
  skipped.piece = piece;
  skipped.cause = cause;
  skipped.elapsed = elapsed;
  skipped.points = ends || IsGameOver() != 0 ? 0 : kSkipPenalty;
  if (ends) GameOver();
  AddScore(-kSkipPenalty);  // nothing once the skip has ended the game
  NextPlayer();
  RestartMoveTimer();
  return 0;
}

int32_t pzGame::SetOffset(int32_t x, int32_t y) {
  _xoffset = x;
  _yoffset = y;
  return 0;
}

int32_t pzGame::NextPiece() {
  if (_NextGrid.empty()) return 0;
  std::rotate(_NextGrid.begin(), _NextGrid.begin() + 1, _NextGrid.end());
  // New random pieces only while more moves remain than the queue holds; behind the last piece that can
  // still be played come empty grids, which show as empty previews.
  const auto queued = static_cast<int64_t>(_NextGrid.size());
  auto piece = std::make_shared<pzGrid>();
  if (_turnsleft > queued || _turnsleft < 0) {
    piece->Init3by3Piece(-1);
  } else {
    piece->Init(3, 3);
  }
  _NextGrid.back() = std::move(piece);
  _turnsleft = SaturatingAdd(_turnsleft, -1);  // a negative count stays negative: still no limit
  return 0;
}

int32_t pzGame::NextPlayer() {
  ++_Player;
  if (_Player >= _Players) _Player = 0;
  Raise(GameEventKind::kTurn);
  return 0;
}

int32_t pzGame::GetRemainingMoves() const { return _turnsleft; }

void pzGame::SetSetup(const TGameSetup& setup) {
  _Setup = setup;
  _Code = GameCode(setup);
}

int32_t pzGame::GetTimeLeft() const {
  if (_Paused != 0) return _pausedtimeleft;
  return static_cast<int32_t>(static_cast<uint32_t>(_deadline) - static_cast<uint32_t>(MilliSecs()));
}

void pzGame::RestartMoveTimer() {
  _deadline = ClockAfter(_timelimit);
  _tickseen = kCountedSeconds + 1;
}

void pzGame::TakeEvents(std::vector<TGameEvent>& into) {
  into.clear();
  into.swap(_Events);
}

TGameEvent& pzGame::Raise(GameEventKind kind) {
  if (_Events.size() >= kEventKeep) _Events.erase(_Events.begin(), _Events.begin() + kEventKeep / 2);
  TGameEvent& event = _Events.emplace_back();
  event.kind = kind;
  event.player = _Player;
  event.timeLimit = _timelimit;
  return event;
}

void pzGame::CountOutSeconds() {
  const int32_t left = GetTimeLeft();
  if (left <= 0) return;  // the move is over: its skip restarts the count
  // The whole seconds the move is within: 5 from 5000 ms left down to 4001, and so on to 1.
  const int32_t seconds = static_cast<int32_t>((int64_t{left} + 999) / 1000);
  if (seconds > kCountedSeconds || seconds >= _tickseen) return;
  // A frame that took longer than a second counts out only the second it lands in.
  _tickseen = seconds;
  Raise(GameEventKind::kTick).seconds = seconds;
}

void pzGame::Leave() {
  if (pzState::CurrentState.get() != this) return;
  pzState::CurrentState.reset();
}

float pzGame::TimeBarHeight() const {
  const auto full = static_cast<float>(_Layout.barHeight);
  // A limit of 0 or less means every move is due at once: there is no time to show.
  if (_timelimit <= 0) return 0.0f;
  const float height = full * static_cast<float>(GetTimeLeft()) / static_cast<float>(_timelimit);
  return std::clamp(height, 0.0f, std::max(full, 0.0f));
}

int pzGame::Render() {
  SetAlpha(1.0f);
  SetScale(1.0f, 1.0f);
  SetImageFont(_Font);
  SetOrigin(static_cast<float>(_xoffset), static_cast<float>(_yoffset));
  if (!_MainGrid) return 0;
  if (_Paused != 0) {
    // A paused game hides the board and the pieces, so that a pause gives no time to think; cleared cells
    // fade out meanwhile, unseen.
    _MainGrid->AdvanceFades();
    return 0;
  }

  // The current piece hovers over the board with its box centred on the pointer's cell.
  const pzGrid* current = _NextGrid.empty() ? nullptr : _NextGrid[0].get();
  const TPlayLayout& l = _Layout;
  _MainGrid->Render(l.board.x, l.board.y, l.board.size, l.board.size, current, _tx - 1, _ty - 1);

  // The previews: the current piece large, the next two small beside it, the later one veiled.
  for (size_t i = 0; i < std::size(l.pieces); ++i) {
    const TPlayBox& box = l.pieces[i];
    if (i < _NextGrid.size() && _NextGrid[i])
      _NextGrid[i]->Render(box.x, box.y, box.size, box.size, nullptr, 0, 0);
  }
  const TPlayBox& veiled = l.pieces[2];
  const TPalette& palette = LookPalette(pzSettings::Look);
  SetAlpha(0.8f);
  palette.Veil.Set();
  DrawRect(static_cast<float>(veiled.x), static_cast<float>(veiled.y), static_cast<float>(veiled.size),
           static_cast<float>(veiled.size));

  if (IsGameOver() == 0) {
    palette.TimeBar.Set();
    const float height = TimeBarHeight();
    if (height > 0.0f) {
      DrawRect(l.barX, static_cast<float>(l.barY), static_cast<float>(l.barWidth), height);
    }
  }
  SetAlpha(1.0f);
  return 0;
}
