// The kept game: a game in play as an INI document, and the document read back whole, checked against its
// mode's rules and built into the game again.
#include "midend/kept_game.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ini/field_reader.h"
#include "ini/ini.h"
#include "play/game.h"
#include "play/game_code.h"
#include "play/modes.h"
#include "random/random.h"
#include "settings/settings.h"

namespace {

constexpr char kGame[] = "Game";
constexpr char kBoard[] = "Board";
constexpr char kPieces[] = "Pieces";
// A queue slot with no piece: behind the last piece a game with a move limit can still play.
constexpr int32_t kNoPiece = -1;
// The ends of the generator's state: 1 to 2^31 - 2.
constexpr int64_t kMaxRandom = 2147483646;
constexpr int64_t kMostMoves = std::numeric_limits<int32_t>::max();
constexpr int64_t kLeast = std::numeric_limits<int32_t>::min();
constexpr int64_t kMost32 = std::numeric_limits<int32_t>::max();
// The queue of a game dealing random pieces: the current piece and the next two.
constexpr size_t kRandomQueue = 3;
constexpr char kCode[] = "Code";
constexpr char kDaily[] = "Daily";
constexpr TDeal kDeals[] = {TDeal::kMode, TDeal::kDaily, TDeal::kPractice, TDeal::kCode};

std::string RowKey(int32_t row) { return "Row " + std::to_string(row + 1); }
std::string PlayerSection(size_t player) { return "Player " + std::to_string(player + 1); }

void Put(TLumoIni& document, const std::string& section, const std::string& key, const std::string& text) {
  if (!document.GetSection(section)) document.AddSection(section);
  document.SetSectionValue(section, key, text);
}
void Put(TLumoIni& document, const std::string& section, const std::string& key, int32_t value) {
  Put(document, section, key, std::to_string(value));
}

bool ReadMode(TIniFieldReader& read, TKeptGame& kept) {
  std::string name;
  std::string title;
  if (!read.Text(kGame, "Mode", name) || !read.Text(kGame, "Title", title)) return false;
  kept.rules = RulesNamed(name);
  if (kept.rules == nullptr) return read.Fail(kGame, "Mode", "is not a mode");
  // The title tells how the game was dealt.
  const auto deal = std::find_if(std::begin(kDeals), std::end(kDeals),
                                 [&](TDeal d) { return title == DealTitle(d, *kept.rules); });
  if (deal == std::end(kDeals)) return read.Fail(kGame, "Title", "is not the mode's");
  kept.deal = *deal;
  // Without a keeper (written by hand) the game is still whole: continuing it gives it one.
  kept.keeper = read.Optional(kGame, pzKeptGame::kKeeperKey);
  return true;
}

bool ReadBoard(TIniFieldReader& read, TKeptGame& kept) {
  // A mode that fixes its board plays on that board only; the others on any the settings allow.
  const bool fixed = kept.rules->board != kFromSettings;
  const int64_t least = fixed ? kept.rules->board : pzSettings::kMinBoard;
  const int64_t most = fixed ? kept.rules->board : pzSettings::kMaxBoard;
  if (!read.Number(kBoard, "Width", least, most, kept.width) ||
      !read.Number(kBoard, "Height", least, most, kept.height)) {
    return false;
  }
  kept.cells.assign(static_cast<size_t>(kept.width),
                    std::vector<int32_t>(static_cast<size_t>(kept.height), 0));
  for (int32_t row = 0; row < kept.height; ++row) {
    std::string cells;
    if (!read.Text(kBoard, RowKey(row), cells)) return false;
    if (cells.size() != static_cast<size_t>(kept.width))
      return read.Fail(kBoard, RowKey(row), "is not as wide as the board");
    for (int32_t column = 0; column < kept.width; ++column) {
      const char cell = cells[static_cast<size_t>(column)];
      if (cell != '0' && cell != '1') return read.Fail(kBoard, RowKey(row), "holds a cell other than 0 or 1");
      kept.cells[static_cast<size_t>(column)][static_cast<size_t>(row)] = cell - '0';
    }
  }
  return true;
}

bool ReadTurn(TIniFieldReader& read, TKeptGame& kept) {
  const TModeRules& rules = *kept.rules;
  if (!read.Number(kGame, "Random", 1, kMaxRandom, kept.random) ||
      !read.Number(kGame, "Time limit", 1, kMostMoves, kept.timeLimit) ||
      !read.Number(kGame, "Time left", 0, kept.timeLimit, kept.timeLeft) ||
      !read.Number(kGame, "Moves placed", 0, kMostMoves, kept.movesPlaced) ||
      !read.Number(kGame, "Skip limit", -1, kMostMoves, kept.skipLimit) ||
      !read.Number(kGame, "Player", 0, rules.players - 1, kept.player)) {
    return false;
  }
  // 0 moves left is a game that is over. A mode with a move limit of its own has at most that many left; a
  // mode without one never gets one.
  int64_t least = kLeast;
  int64_t most = kMostMoves;
  if (rules.moves != kFromSettings) {
    least = rules.moves < 0 ? kLeast : 1;
    most = rules.moves < 0 ? -1 : rules.moves;
  }
  if (!read.Number(kGame, "Moves left", least, most, kept.movesLeft)) return false;
  if (kept.movesLeft == 0) return read.Fail(kGame, "Moves left", "is 0: the game is over");
  if (rules.skips != kFromSettings && kept.skipLimit != rules.skips)
    return read.Fail(kGame, "Skip limit", std::string("is not ") + rules.name + "'s");
  return true;
}

// Whether the setup a code holds is the one the kept game was dealt with: the same rules, and no more moves
// left than it started with.
bool DealtWith(const TGameSetup& setup, const TKeptGame& kept) {
  const bool moves =
      setup.moves < 0 ? kept.movesLeft < 0 : kept.movesLeft >= 0 && kept.movesLeft <= setup.moves;
  return setup.mode == kept.rules->mode && setup.width == kept.width && setup.height == kept.height &&
         setup.skips == kept.skipLimit && setup.timeLimit == kept.timeLimit && moves;
}

// The code (which a game of the main menu's modes may lack, as one kept before games had codes) and, for
// today's deal, the day it is scored for, whose deal the code must be.
bool ReadDeal(TIniFieldReader& read, TKeptGame& kept) {
  std::string code = read.Optional(kGame, kCode);
  if (kept.deal != TDeal::kMode && !read.Text(kGame, kCode, code)) return false;
  if (!code.empty()) {
    std::string why;
    const auto setup = ReadGameCode(code, why);
    if (!setup) return read.Fail(kGame, kCode, "is not a code");
    if (!DealtWith(*setup, kept)) return read.Fail(kGame, kCode, "is not this game's");
    kept.setup = *setup;
  }
  if (kept.deal != TDeal::kDaily) {
    if (!read.Optional(kGame, kDaily).empty())
      return read.Fail(kGame, kDaily, "is there for a game not of a day");
    return true;
  }
  std::string day;
  if (!read.Text(kGame, kDaily, day)) return false;
  const auto date = ReadDate(day);
  if (!date) return read.Fail(kGame, kDaily, "is not a date");
  if (kept.setup != DailySetup(*date)) return read.Fail(kGame, kCode, "is not the day's deal");
  kept.date = *date;
  return true;
}

bool ReadPieces(TIniFieldReader& read, TKeptGame& kept) {
  std::string text;
  if (!read.Text(kPieces, "Coming", text)) return false;
  const size_t queue =
      kept.rules->dealing == TDealing::kShuffledSet ? pzGrid::GetPieceArray().size() : kRandomQueue;
  const auto pieces = SplitString(text, ",");
  if (!pieces || pieces->size() != queue)
    return read.Fail(kPieces, "Coming", "does not hold the queue's length");
  const auto last = static_cast<int64_t>(pzGrid::GetPieceArray().size()) - 1;
  for (size_t i = 0; i < queue; ++i) {
    const auto index = ParseStrictInt(Trim((*pieces)[i]));
    if (!index || *index < kNoPiece || *index > last)
      return read.Fail(kPieces, "Coming", "holds a piece not in the set");
    // Every move still to make has its piece: only slots past the last move may be empty.
    const bool playable = kept.movesLeft < 0 || static_cast<int64_t>(i) < kept.movesLeft;
    if (*index == kNoPiece && playable)
      return read.Fail(kPieces, "Coming", "lacks a piece for a move to make");
    kept.coming.push_back(*index);
  }
  return true;
}

bool ReadPlayers(TIniFieldReader& read, TKeptGame& kept) {
  for (size_t player = 0; player < static_cast<size_t>(kept.rules->players); ++player) {
    int32_t score = 0;
    int32_t skips = 0;
    // k skips allowed count down from k to 0 (the next ends the game); without a limit from -1 downwards.
    const int64_t least = kept.skipLimit >= 0 ? 0 : kLeast;
    const int64_t most = kept.skipLimit >= 0 ? kept.skipLimit : -1;
    if (!read.Number(PlayerSection(player), "Score", kLeast, kMost32, score) ||
        !read.Number(PlayerSection(player), "Skips", least, most, skips)) {
      return false;
    }
    kept.scores.push_back(score);
    kept.skips.push_back(skips);
  }
  return true;
}

}  // namespace

const char* DealTitle(TDeal deal, const TModeRules& rules) {
  switch (deal) {
    case TDeal::kDaily:
      return "Daily deal";
    case TDeal::kPractice:
      return "Practice deal";
    case TDeal::kCode:
      return "Code game";
    case TDeal::kMode:
      break;
  }
  return rules.title;
}

std::optional<TKeptGame> pzKeptGame::Read(const TLumoIni& document, std::string& why) {
  why.clear();
  TIniFieldReader read(document, why);
  TKeptGame kept;
  if (ReadMode(read, kept) && ReadBoard(read, kept) && ReadTurn(read, kept) && ReadDeal(read, kept) &&
      ReadPieces(read, kept) && ReadPlayers(read, kept)) {
    return kept;
  }
  return std::nullopt;
}

std::shared_ptr<pzGame> pzKeptGame::Build(const TKeptGame& kept) {
  // Made by the factory as its mode makes a game, then given the kept state.
  TGameSetup setup;
  setup.mode = kept.rules->mode;
  setup.width = kept.width;
  setup.height = kept.height;
  setup.moves = kept.movesLeft;
  setup.skips = kept.skipLimit;
  setup.timeLimit = kept.timeLimit;
  setup.seed = 1;
  const auto game = MakeGame(setup);
  game->_MainGrid->_Grid = kept.cells;
  game->_NextGrid.clear();
  for (const int32_t index : kept.coming) {
    auto piece = std::make_shared<pzGrid>();
    if (index == kNoPiece) {
      piece->Init(3, 3);
    } else {
      piece->Init3by3Piece(index);
    }
    game->_NextGrid.push_back(std::move(piece));
  }
  game->SetSetup(kept.setup);
  game->SetTitle(DealTitle(kept.deal, *kept.rules));
  SeedRnd(kept.random);
  game->_Skips = kept.skips;
  game->_Score = kept.scores;
  game->_movecounter = kept.movesPlaced;
  game->_Player = kept.player;
  game->Pause();
  game->_pausedtimeleft = kept.timeLeft;
  return game;
}

std::shared_ptr<TLumoIni> pzKeptGame::ToDocument(const pzGame& game, const std::string& keeper,
                                                 const std::optional<TDate>& daily) {
  const TModeRules& rules = RulesOf(game._Mode);
  auto document = TLumoIni::Create(kFileName);
  TLumoIni& d = *document;
  Put(d, kGame, "Mode", rules.name);
  Put(d, kGame, "Title", game._Title);
  Put(d, kGame, kKeeperKey, keeper);
  if (!game._Code.empty()) Put(d, kGame, kCode, game._Code);
  if (daily) Put(d, kGame, kDaily, DateText(*daily));
  Put(d, kGame, "Random", RndSeed());
  Put(d, kGame, "Time limit", game._timelimit);
  Put(d, kGame, "Time left", std::clamp(game.GetTimeLeft(), 0, std::max(game._timelimit, 0)));
  Put(d, kGame, "Moves left", game._turnsleft);
  Put(d, kGame, "Moves placed", game._movecounter);
  Put(d, kGame, "Skip limit", game._SkipLimit);
  Put(d, kGame, "Player", game._Player);

  const pzGrid& board = *game._MainGrid;
  Put(d, kBoard, "Width", board.GetWidth());
  Put(d, kBoard, "Height", board.GetHeight());
  for (int32_t row = 0; row < board.GetHeight(); ++row) {
    std::string cells;
    // A cell still fading out is empty to the rules: it comes back empty.
    for (int32_t column = 0; column < board.GetWidth(); ++column)
      cells.push_back(board.GetGrid(column, row) > 0 ? '1' : '0');
    Put(d, kBoard, RowKey(row), cells);
  }

  std::string coming;
  for (const Grid& piece : game._NextGrid) {
    if (!coming.empty()) coming.push_back(',');
    const int32_t index = piece ? piece->PieceIndex() : kNoPiece;
    coming += std::to_string(index);
  }
  Put(d, kPieces, "Coming", coming);

  for (size_t player = 0; player < game._Score.size() && player < game._Skips.size(); ++player) {
    Put(d, PlayerSection(player), "Score", game._Score[player]);
    Put(d, PlayerSection(player), "Skips", game._Skips[player]);
  }
  return document;
}
