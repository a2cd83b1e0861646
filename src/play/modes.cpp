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

// Room left on each side of a centred game-over line.
constexpr int32_t kLineMargin = 10;

// A game-over line centred on x, top at y. One wider than the window less the margins (a long title and
// score, a small window) is drawn at the largest scale that fits, on the same centre and top, so that all
// of it can be read.
void DrawCentredLine(const std::string& text, int32_t x, int32_t y, int32_t windowWidth) {
  DrawTextCentredWithin(text, static_cast<float>(x), static_cast<float>(y), windowWidth - 2 * kLineMargin);
}

// The game-over lines stand this far apart, the first at half the screen's height.
constexpr int32_t kLineStep = 30;
// Room the plate behind the game-over lines leaves above the first and below the last.
constexpr int32_t kPlateMargin = 5;

// The look's plate, when it has one, over the board behind `lines` game-over lines, so that they read over
// any cell; then the notice colour again, at alpha 1, for the lines.
void DrawPlate(const pzGame& game, int32_t lines) {
  const TPalette& palette = LookPalette(pzSettings::Look);
  if (palette.Plate.a <= 0.0f) return;
  SetAlpha(1.0f);
  palette.Plate.Set();
  const int32_t height = kLineStep * (lines - 1) + TextHeight("|") + 2 * kPlateMargin;
  DrawRect(0.0f, static_cast<float>(game._h / 2 - kPlateMargin), static_cast<float>(game._w),
           static_cast<float>(height));
  SetAlpha(1.0f);
  palette.Notice.Set();
}

const std::string kPaused = "Paused";
const std::string kPressP = "Press P to continue";

// The pause lines, centred over the board's place in the game-over lines' colour.
void DrawPausedLines(const pzGame& game) {
  LookPalette(pzSettings::Look).Notice.Set();
  const int32_t middle = game._headsize + game._mainsize / 2;
  DrawCentredLine(kPaused, game._w / 2, middle - 30, game._w);
  DrawCentredLine(kPressP, game._w / 2, middle, game._w);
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

  const TPalette& palette = LookPalette(pzSettings::Look);
  palette.Text.Set();
  DrawLine(Line("Score: ", score), 10, _h - 50);
  // With a move limit the moves left count down; without one the pieces placed count up.
  const int32_t moves = GetRemainingMoves() >= 0 ? GetRemainingMoves() : _movecounter;
  DrawLine(Line("Moves: ", moves), 10, _h - 30);
  if (skips >= 0) DrawLine(Line("Skips: ", skips), _w / 2, _h - 50);

  palette.Notice.Set();
  if (IsGameOver() != 0) {
    // The code stands in the fifth line's place, with or without the best-score line: the plate reaches it.
    DrawPlate(*this, !_Code.empty() ? 5 : _BestLine.empty() ? 3 : 4);
    DrawCentredLine(kGameOver, _w / 2, _h / 2, _w);
    DrawCentredLine(Line(_Title, " Score of ", score), _w / 2, _h / 2 + 30, _w);
    DrawCentredLine(kClickToContinue, _w / 2, _h / 2 + 60, _w);
    if (!_BestLine.empty()) DrawCentredLine(_BestLine, _w / 2, _h / 2 + 90, _w);
    // The code under the place of the best-score line, so that the game can be played again or handed on.
    if (!_Code.empty()) DrawCentredLine(CodeLine(_Code), _w / 2, _h / 2 + 120, _w);
  }
  if (IsPaused() != 0) DrawPausedLines(*this);
  return 0;
}

int pzHotseatGame::Render() {
  pzGame::Render();
  const TPalette& palette = LookPalette(pzSettings::Look);
  SetBlend(ALPHABLEND);
  palette.Text.Set();
  static const char* const kScoreLabels[] = {"P1 Score: ", "P2 Score: "};
  const auto shown = std::min<size_t>({_Score.size(), _Skips.size(), std::size(kScoreLabels)});
  for (size_t i = 0; i < shown; ++i) {
    const auto player = static_cast<int32_t>(i);
    const int32_t y = _h - 50 + 20 * player;
    SetAlpha(player == _Player ? 1.0f : 0.5f);
    DrawLine(Line(kScoreLabels[i], _Score[i]), 10, y);
    if (_Skips[i] >= 0) DrawLine(Line("Skips: ", _Skips[i]), _w / 2, y);
  }
  SetAlpha(1.0f);
  palette.Notice.Set();
  if (IsGameOver() != 0) {
    DrawPlate(*this, _Code.empty() ? 2 : 3);
    DrawCentredLine(kGameOver, _w / 2, _h / 2, _w);
    DrawCentredLine(kClickToContinue, _w / 2, _h / 2 + 30, _w);
    if (!_Code.empty()) DrawCentredLine(CodeLine(_Code), _w / 2, _h / 2 + 60, _w);
  }
  if (IsPaused() != 0) DrawPausedLines(*this);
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
