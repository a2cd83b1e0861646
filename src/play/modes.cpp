// The game modes: the table's lookups, shuffled dealing, the score panels and the factory that sets a game up
// as its mode's rules and the settings say.
#include "play/modes.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "random/random.h"
#include "settings/settings.h"
#include "textcolour/palette.h"
#include "textcolour/text.h"

namespace {

// A panel line: the text, then the number in plain decimal ("-" first when negative). Every line is written
// into one buffer that keeps its capacity, so drawing the panel each frame allocates nothing; the line is
// valid until the next call.
const std::string& Line(std::string_view prefix, std::string_view label, int32_t value) {
  static std::string line;
  char digits[16];
  char* const end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  line.assign(prefix);
  line.append(label);
  line.append(std::begin(digits), end);
  return line;
}
const std::string& Line(std::string_view label, int32_t value) { return Line({}, label, value); }

// The game-over line that shows a game's code, written into a buffer of its own in the same way.
const std::string& CodeLine(const std::string& code) {
  static std::string line;
  line.assign("Code: ");
  line.append(code);
  return line;
}

const std::string kGameOver = "Game Over!";
const std::string kClickToContinue = "Click to continue.";

void DrawLine(const std::string& text, int32_t x, int32_t y) {
  DrawText(text, static_cast<float>(x), static_cast<float>(y));
}

// A game-over line centred on the layout's line centre, top at y. One wider than the room (a long title and
// score, a small window) is drawn at the largest scale that fits, on the same centre and top, so that all of
// it can be read.
void DrawCentredLine(const std::string& text, const TPlayLayout& layout, int32_t y) {
  DrawTextCentredWithin(text, static_cast<float>(layout.linesX), static_cast<float>(y), layout.linesRoom);
}

// Game-over line number `line` (0 the first).
void DrawGameOverLine(const std::string& text, const TPlayLayout& layout, int32_t line) {
  DrawCentredLine(text, layout, layout.linesY + layout.lineStep * line);
}

// The look's plate, when it has one, over the board behind `lines` game-over lines, so that they read over
// any cell; then the notice colour again, at alpha 1, for the lines.
void DrawPlate(const TPlayLayout& layout, int32_t lines) {
  const TPalette& palette = LookPalette(pzSettings::Look);
  if (palette.Plate.a <= 0.0f) return;
  SetAlpha(1.0f);
  palette.Plate.Set();
  const int32_t height = layout.lineStep * (lines - 1) + TextHeight("|") + 2 * layout.plateMargin;
  DrawRect(static_cast<float>(layout.plateX), static_cast<float>(layout.linesY - layout.plateMargin),
           static_cast<float>(layout.plateWidth), static_cast<float>(height));
  SetAlpha(1.0f);
  palette.Notice.Set();
}

const std::string kPaused = "Paused";
const std::string kPressP = "Press P to continue";

// The pause lines, centred over the board's place in the game-over lines' colour.
void DrawPausedLines(const TPlayLayout& layout) {
  LookPalette(pzSettings::Look).Notice.Set();
  DrawCentredLine(kPaused, layout, layout.pauseY);
  DrawCentredLine(kPressP, layout, layout.pauseY + layout.lineStep);
}

const std::string kCodeCopied = "Code copied to the clipboard.";
const std::string kCodeNotCopied = "The clipboard could not take the code.";

// For a moment after Ctrl+C, a line over the board's upper part on a plate of the window's colour, saying
// whether the code was copied.
void DrawCopyNotice(const pzGame& game) {
  bool copied = false;
  if (!game.CopyNoticeShows(copied)) return;
  const TPlayLayout& layout = game._Layout;
  const TPalette& palette = LookPalette(pzSettings::Look);
  SetAlpha(0.9f);
  palette.Background.Set();
  DrawRect(static_cast<float>(layout.plateX), static_cast<float>(layout.noticeY - layout.plateMargin),
           static_cast<float>(layout.plateWidth),
           static_cast<float>(TextHeight("|") + 2 * layout.plateMargin));
  SetAlpha(1.0f);
  palette.Text.Set();
  DrawCentredLine(copied ? kCodeCopied : kCodeNotCopied, layout, layout.noticeY);
}

const std::string kTodaysDeal = "Today's deal";

// In a game of today's deal, its name and date where the skips would stand (the deal has no skip limit).
void DrawDealLines(const pzGame& game) {
  if (game._DealDate.empty()) return;
  const TPlayLayout& layout = game._Layout;
  LookPalette(pzSettings::Look).Text.Set();
  DrawLine(kTodaysDeal, layout.skipsX, layout.panelY[0]);
  DrawLine(game._DealDate, layout.skipsX, layout.panelY[1]);
}

// The moves of all players together, held inside the 32-bit range; negative stays negative (no limit).
int32_t SharedMoves(int32_t movesEach, int32_t players) {
  const int64_t total = int64_t{movesEach} * players;
  return static_cast<int32_t>(
      std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t pzStandardGame::InitPieces() {
  const auto count = pzGrid::GetPieceArray().size();
  _NextGrid.assign(count, nullptr);
  for (size_t i = 0; i < count; ++i) {
    _NextGrid[i] = std::make_shared<pzGrid>();
    _NextGrid[i]->Init3by3Piece(static_cast<int32_t>(i));
  }
  // Shuffle from the end; the order of the draws fixes which deal a seed gives.
  for (auto k = static_cast<int32_t>(count); k > 1;) {
    const int32_t j = Rand(0, k - 1);
    --k;
    std::swap(_NextGrid[static_cast<size_t>(j)], _NextGrid[static_cast<size_t>(k)]);
  }
  return 0;
}

int pzStandardGame::Render() {
  pzGame::Render();
  const int32_t score = _Score.empty() ? 0 : _Score[0];
  const int32_t skips = _Skips.empty() ? -1 : _Skips[0];

  const TPlayLayout& l = _Layout;
  const TPalette& palette = LookPalette(pzSettings::Look);
  palette.Text.Set();
  DrawLine(Line("Score: ", score), l.panelX, l.panelY[0]);
  // With a move limit the moves left count down; without one the pieces placed count up.
  const int32_t moves = GetRemainingMoves() >= 0 ? GetRemainingMoves() : _movecounter;
  DrawLine(Line("Moves: ", moves), l.panelX, l.panelY[1]);
  if (skips >= 0) DrawLine(Line("Skips: ", skips), l.skipsX, l.panelY[0]);
  DrawDealLines(*this);

  palette.Notice.Set();
  if (IsGameOver() != 0) {
    // The code stands in the fifth line's place, with or without the best-score line: the plate reaches it.
    DrawPlate(l, !_Code.empty() ? 5 : _BestLine.empty() ? 3 : 4);
    DrawGameOverLine(kGameOver, l, 0);
    DrawGameOverLine(Line(_Title, " Score of ", score), l, 1);
    DrawGameOverLine(kClickToContinue, l, 2);
    if (!_BestLine.empty()) DrawGameOverLine(_BestLine, l, 3);
    // The code under the place of the best-score line, so that the game can be played again or handed on.
    if (!_Code.empty()) DrawGameOverLine(CodeLine(_Code), l, 4);
  }
  if (IsPaused() != 0) DrawPausedLines(l);
  DrawCopyNotice(*this);
  return 0;
}

int pzHotseatGame::Render() {
  pzGame::Render();
  const TPalette& palette = LookPalette(pzSettings::Look);
  SetBlend(ALPHABLEND);
  palette.Text.Set();
  static const char* const kScoreLabels[] = {"P1 Score: ", "P2 Score: "};
  const TPlayLayout& l = _Layout;
  const auto shown = std::min<size_t>({_Score.size(), _Skips.size(), std::size(kScoreLabels)});
  for (size_t i = 0; i < shown; ++i) {
    const auto player = static_cast<int32_t>(i);
    const int32_t y = l.panelY[i];
    SetAlpha(player == _Player ? 1.0f : palette.Waiting);
    DrawLine(Line(kScoreLabels[i], _Score[i]), l.panelX, y);
    if (_Skips[i] >= 0) DrawLine(Line("Skips: ", _Skips[i]), l.skipsX, y);
  }
  SetAlpha(1.0f);
  palette.Notice.Set();
  if (IsGameOver() != 0) {
    DrawPlate(l, _Code.empty() ? 2 : 3);
    DrawGameOverLine(kGameOver, l, 0);
    DrawGameOverLine(kClickToContinue, l, 1);
    if (!_Code.empty()) DrawGameOverLine(CodeLine(_Code), l, 2);
  }
  if (IsPaused() != 0) DrawPausedLines(l);
  DrawCopyNotice(*this);
  return 0;
}

const TModeRules& RulesOf(GameMode mode) {
  for (const TModeRules& rules : kModes) {
    if (rules.mode == mode) return rules;
  }
  return kModes[0];
}

const TModeRules* RulesNamed(std::string_view name) {
  for (const TModeRules& rules : kModes) {
    if (name == rules.name) return &rules;
  }
  return nullptr;
}

TGameSetup SetupFor(GameMode mode) {
  const TModeRules& rules = RulesOf(mode);
  const auto fixedOr = [](int32_t fixed, int32_t setting) {
    return fixed == kFromSettings ? setting : fixed;
  };
  TGameSetup setup;
  setup.mode = mode;
  setup.width = fixedOr(rules.board, pzSettings::GameWidth);
  setup.height = fixedOr(rules.board, pzSettings::GameHeight);
  setup.moves = fixedOr(rules.moves, SharedMoves(pzSettings::Moves, rules.players));
  setup.skips = fixedOr(rules.skips, pzSettings::Skips);
  setup.timeLimit = fixedOr(rules.timeLimit, pzSettings::Movetime);
  setup.seed = rules.settingsSeed ? pzSettings::Seed : 0;
  return setup;
}

std::shared_ptr<pzGame> MakeGame(const TGameSetup& setup) {
  const TModeRules& rules = RulesOf(setup.mode);
  std::shared_ptr<pzGame> game;
  if (rules.dealing == TDealing::kShuffledSet) {
    game = std::make_shared<pzStandardGame>();
  } else {
    game = std::make_shared<pzHotseatGame>();
  }
  // The seed as the state it gives the generator (a clock seed read now), so that the game's code deals it
  // again; seeding with that state gives the same state, and so the same deal.
  TGameSetup dealt = setup;
  SeedRnd(setup.seed == 0 ? MilliSecs() : setup.seed);
  dealt.seed = RndSeed();
  game->SetSetup(dealt);
  game->Init(rules.title, setup.width, setup.height, rules.players, dealt.seed);
  game->_Mode = setup.mode;
  // Init took the limits from the settings; the setup's own replace them (none of this draws a piece).
  game->SetSkipLimit(setup.skips);
  game->SetTurnsLimit(setup.moves);
  // Setting the same time again would restart the move timer a moment later than Init did.
  if (game->_timelimit != setup.timeLimit) game->SetTimeLimit(setup.timeLimit);
  return game;
}

std::shared_ptr<pzGame> MakeGame(GameMode mode) { return MakeGame(SetupFor(mode)); }
