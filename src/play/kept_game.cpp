// The kept game: a game in play written to game.ini after every move, read back whole and checked at
// start-up, offered on the main menu and restored paused.
#include "play/kept_game.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ini/ini.h"
#include "platform/platform.h"
#include "play/game.h"
#include "play/modes.h"
#include "random/random.h"
#include "settings/best_scores.h"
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

// What a kept game's mode fixes.
struct TModeInfo {
  const char* name;
  const char* title;
  int32_t players;
  // Standard and Survival keep a best score under their name and play on a 5 x 5 board.
  bool keepsBest;
};
constexpr TModeInfo kModes[] = {
    {"Standard", "Standard game", 1, true},
    {"Survival", "Survival game", 1, true},
    {"Custom", "Custom game", 1, false},
    {"Hotseat", "Hotseat game", 2, false},
};
constexpr int32_t kFixedBoard = 5;
constexpr int32_t kHotseatQueue = 3;

// The mode of a game as the main menu made it, told by its title; none for a bare game.
const TModeInfo* ModeOf(const pzGame& game) {
  for (const TModeInfo& mode : kModes) {
    if (game._Title == mode.title && game._Players == mode.players) return &mode;
  }
  return nullptr;
}

// Everything a game needs to go on exactly, as read and checked.
struct TKeptState {
  const TModeInfo* mode = nullptr;
  std::string keeper;
  int32_t width = 0;
  int32_t height = 0;
  // Indexed by column, then row, as the board's own cells: 0 empty, 1 filled.
  std::vector<std::vector<int32_t>> cells;
  std::vector<int32_t> coming;
  int32_t random = 0;
  int32_t timeLimit = 0;
  int32_t timeLeft = 0;
  int32_t movesLeft = 0;
  int32_t movesPlaced = 0;
  int32_t skipLimit = 0;
  int32_t player = 0;
  std::vector<int32_t> scores;
  std::vector<int32_t> skips;
};

// What this run knows of game.ini.
struct TStore {
  // A file refused at start-up (not a regular file, too large, unreadable) is not this program's to write.
  bool refused = false;
  // The game offered on the main menu.
  std::optional<TKeptState> offered;
  // Marks the game this copy of the program keeps, so that leaving it never removes another copy's game.
  std::string keeper;
};

TStore& Store() {
  static TStore store;
  return store;
}

std::string FreshKeeper() {
  std::random_device device;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string keeper;
  for (int i = 0; i < 4; ++i) {
    const uint32_t bits = device();
    for (int shift = 0; shift < 32; shift += 4) keeper.push_back(kDigits[(bits >> shift) & 0xF]);
  }
  return keeper;
}

std::string RowKey(int32_t row) { return "Row " + std::to_string(row + 1); }
std::string PlayerSection(size_t player) { return "Player " + std::to_string(player + 1); }

void Put(TLumoIni& document, const std::string& section, const std::string& key, const std::string& text) {
  if (!document.GetSection(section)) document.AddSection(section);
  document.SetSectionValue(section, key, text);
}
void Put(TLumoIni& document, const std::string& section, const std::string& key, int32_t value) {
  Put(document, section, key, std::to_string(value));
}

// Reads the fields of a document one by one; the first fault is kept in why and every later read fails.
class TFieldReader {
 public:
  TFieldReader(const TLumoIni& document, std::string& why) : document_(document), why_(why) {}

  // A value that may be absent (empty then).
  std::string Optional(const std::string& section, const std::string& key) const {
    return document_.GetSectionValue(section, key);
  }

  bool Text(const std::string& section, const std::string& key, std::string& out) {
    if (!why_.empty()) return false;
    out = document_.GetSectionValue(section, key);
    if (out.empty()) return Fail(section, key, "is missing");
    return true;
  }

  bool Number(const std::string& section, const std::string& key, int64_t least, int64_t most, int32_t& out) {
    std::string text;
    if (!Text(section, key, text)) return false;
    const auto value = pzBestScores::ParseScore(text);
    if (!value) return Fail(section, key, "is not a number");
    if (*value < least || *value > most) return Fail(section, key, "is out of range");
    out = *value;
    return true;
  }

  bool Fail(const std::string& section, const std::string& key, const std::string& what) {
    if (why_.empty()) why_ = "[" + section + "] " + key + " " + what;
    return false;
  }

 private:
  const TLumoIni& document_;
  std::string& why_;
};

bool ReadMode(TFieldReader& read, TKeptState& kept) {
  std::string name;
  std::string title;
  if (!read.Text(kGame, "Mode", name) || !read.Text(kGame, "Title", title)) return false;
  for (const TModeInfo& mode : kModes) {
    if (name == mode.name) kept.mode = &mode;
  }
  if (kept.mode == nullptr) return read.Fail(kGame, "Mode", "is not a mode");
  if (title != kept.mode->title) return read.Fail(kGame, "Title", "is not the mode's");
  // Without a keeper (written by hand) the game is still whole: continuing it gives it one.
  kept.keeper = read.Optional(kGame, "Keeper");
  return true;
}

bool ReadBoard(TFieldReader& read, TKeptState& kept) {
  const bool fixed = kept.mode->keepsBest;
  const int64_t least = fixed ? kFixedBoard : pzSettings::kMinBoard;
  const int64_t most = fixed ? kFixedBoard : pzSettings::kMaxBoard;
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

bool ReadTurn(TFieldReader& read, TKeptState& kept) {
  if (!read.Number(kGame, "Random", 1, kMaxRandom, kept.random) ||
      !read.Number(kGame, "Time limit", 1, kMostMoves, kept.timeLimit) ||
      !read.Number(kGame, "Time left", 0, kept.timeLimit, kept.timeLeft) ||
      !read.Number(kGame, "Moves placed", 0, kMostMoves, kept.movesPlaced) ||
      !read.Number(kGame, "Skip limit", -1, kMostMoves, kept.skipLimit) ||
      !read.Number(kGame, "Player", 0, kept.mode->players - 1, kept.player)) {
    return false;
  }
  // 0 moves left is a game that is over; Standard deals 35 moves, Survival has no limit.
  const std::string mode = kept.mode->name;
  const int64_t least = mode == "Standard" ? 1 : kLeast;
  const int64_t most = mode == "Standard" ? 35 : (mode == "Survival" ? -1 : kMostMoves);
  if (!read.Number(kGame, "Moves left", least, most, kept.movesLeft)) return false;
  if (kept.movesLeft == 0) return read.Fail(kGame, "Moves left", "is 0: the game is over");
  if (mode == "Standard" && kept.skipLimit != -1) return read.Fail(kGame, "Skip limit", "is not Standard's");
  if (mode == "Survival" && kept.skipLimit != 0) return read.Fail(kGame, "Skip limit", "is not Survival's");
  return true;
}

bool ReadPieces(TFieldReader& read, TKeptState& kept) {
  std::string text;
  if (!read.Text(kPieces, "Coming", text)) return false;
  const size_t queue = kept.mode->players == 2 ? kHotseatQueue : pzGrid::GetPieceArray().size();
  const auto pieces = SplitString(text, ",");
  if (!pieces || pieces->size() != queue)
    return read.Fail(kPieces, "Coming", "does not hold the queue's length");
  const auto last = static_cast<int64_t>(pzGrid::GetPieceArray().size()) - 1;
  for (size_t i = 0; i < queue; ++i) {
    const auto index = pzBestScores::ParseScore(Trim((*pieces)[i]));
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

bool ReadPlayers(TFieldReader& read, TKeptState& kept) {
  for (size_t player = 0; player < static_cast<size_t>(kept.mode->players); ++player) {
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

std::optional<TKeptState> Parse(const TLumoIni& document, std::string& why) {
  why.clear();
  TFieldReader read(document, why);
  TKeptState kept;
  if (ReadMode(read, kept) && ReadBoard(read, kept) && ReadTurn(read, kept) && ReadPieces(read, kept) &&
      ReadPlayers(read, kept)) {
    return kept;
  }
  return std::nullopt;
}

// The game as it was, paused: its clock starts when the player resumes.
std::shared_ptr<pzGame> Build(const TKeptState& kept) {
  std::shared_ptr<pzGame> game;
  if (kept.mode->players == 2) {
    game = std::make_shared<pzHotseatGame>();
  } else {
    auto single = std::make_shared<pzStandardGame>();
    if (kept.mode->keepsBest) single->_BestKey = kept.mode->name;
    game = single;
  }
  game->Init(kept.mode->title, kept.width, kept.height, kept.mode->players, 1);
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
  SeedRnd(kept.random);
  game->SetSkipLimit(kept.skipLimit);
  game->_Skips = kept.skips;
  game->_Score = kept.scores;
  game->SetTurnsLimit(kept.movesLeft);
  game->_movecounter = kept.movesPlaced;
  game->_Player = kept.player;
  game->SetTimeLimit(kept.timeLimit);
  game->Pause();
  game->_pausedtimeleft = kept.timeLeft;
  return game;
}

void Report(const std::string& path, const std::string& why) {
  std::cerr << "tessaly: not offering the game kept in " << path << ": " << why << '\n';
}

void SaveNow(const std::string& path, const std::string& text) {
  const std::string problem = SaveFileSafely(path, text);
  if (!problem.empty()) std::cerr << "tessaly: cannot save " << path << ": " << problem << '\n';
}

// Removes the file unless another copy of the game has kept its own game there since: that one stays.
void RemoveNow(const std::string& path, const std::string& keeper) {
  if (FileKind(path) != FILETYPE_FILE) return;
  const auto onDisk = TLumoIni::Create(path);
  onDisk->MaxFileBytes = pzSettings::kMaxFileBytes;
  onDisk->Load();
  if (onDisk->LastLoadRefused || onDisk->GetSectionValue(kGame, "Keeper") != keeper) return;
  const std::string problem = RemoveFileSafely(path);
  if (!problem.empty()) std::cerr << "tessaly: cannot remove " << path << ": " << problem << '\n';
}

// A save ("S") or a removal ("R") of a file as one message: the kind and the path on the first line (a
// later save of the same file makes a waiting one out of date), the keeper on the second, then the text.
constexpr char kSave = 'S';
constexpr char kRemove = 'R';

void Apply(const std::string& message) {
  const size_t pathEnd = message.find('\n');
  const size_t keeperEnd = pathEnd == std::string::npos ? pathEnd : message.find('\n', pathEnd + 1);
  if (keeperEnd == std::string::npos) return;
  const std::string path = message.substr(1, pathEnd - 1);
  // Under the directory lock, so that two copies of the game take turns.
  const TDirectoryLock lock(path);
  if (message[0] == kSave) {
    SaveNow(path, message.substr(keeperEnd + 1));
  } else if (message[0] == kRemove) {
    RemoveNow(path, message.substr(pathEnd + 1, keeperEnd - pathEnd - 1));
  }
}

// Hands the work to the helper process, where there is one, so that the frame never waits for the disk;
// does it here otherwise. Either way, saves and removals happen in the order they were asked for.
void Request(char kind, const std::string& path, const std::string& text) {
  std::string message(1, kind);
  message.append(path).append("\n").append(Store().keeper).append("\n").append(text);
  if (!SendToHelper(message)) Apply(message);
}

}  // namespace

std::string pzKeptGame::Path() {
  if (!pzSettings::ini) return std::string();
  const std::string& settings = pzSettings::ini->Filename;
  const size_t slash = settings.find_last_of('/');
  return slash == std::string::npos ? kFileName : settings.substr(0, slash + 1) + kFileName;
}

int pzKeptGame::Load() {
  Store() = TStore{};
  const std::string path = Path();
  if (path.empty()) return 0;
  const int kind = FileKind(path);
  if (kind == FILETYPE_NONE) return 0;
  if (kind == FILETYPE_DIR) {
    Store().refused = true;
    Report(path, "it is a directory");
    return 0;
  }
  const auto document = TLumoIni::Create(path);
  document->MaxFileBytes = pzSettings::kMaxFileBytes;
  document->Load();  // tells on stderr itself what it refuses
  if (document->LastLoadRefused) {
    Store().refused = true;
    return 0;
  }
  std::string why;
  Store().offered = Parse(*document, why);
  if (!Store().offered) Report(path, why);
  return 0;
}

const std::string& pzKeptGame::OfferedTitle() {
  static const std::string none;
  static std::string title;
  if (!Store().offered) return none;
  title = Store().offered->mode->title;
  return title;
}

std::shared_ptr<pzGame> pzKeptGame::Continue() {
  TStore& store = Store();
  if (!store.offered) return nullptr;
  auto game = Build(*store.offered);
  store.keeper = store.offered->keeper;
  store.offered.reset();
  if (store.keeper.empty()) {
    store.keeper = FreshKeeper();
    Save(*game);
  }
  return game;
}

int pzKeptGame::Begin(const pzGame& game) {
  Store().offered.reset();
  Store().keeper = FreshKeeper();
  Save(game);
  return 0;
}

int pzKeptGame::Save(const pzGame& game) {
  if (game.IsGameOver() != 0) return Remove();
  const std::string path = Path();
  if (path.empty() || Store().refused) return 0;
  if (const auto document = ToDocument(game)) Request(kSave, path, document->GetIniText());
  return 0;
}

int pzKeptGame::Remove() {
  TStore& store = Store();
  store.offered.reset();
  const std::string path = Path();
  if (path.empty() || store.refused || store.keeper.empty()) return 0;
  Request(kRemove, path, std::string());
  return 0;
}

int pzKeptGame::StartHelper() {
  StartHelperProcess(Apply);
  return 0;
}

std::shared_ptr<TLumoIni> pzKeptGame::ToDocument(const pzGame& game) {
  const TModeInfo* mode = ModeOf(game);
  if (mode == nullptr || !game._MainGrid) return nullptr;
  auto document = TLumoIni::Create(Path());
  TLumoIni& d = *document;
  Put(d, kGame, "Mode", mode->name);
  Put(d, kGame, "Title", game._Title);
  Put(d, kGame, "Keeper", Store().keeper);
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

std::shared_ptr<pzGame> pzKeptGame::FromDocument(const TLumoIni& document, std::string& why) {
  const auto kept = Parse(document, why);
  return kept ? Build(*kept) : nullptr;
}
