// The owner of the game in play: what is in play, what game.ini keeps, and the best score at a game's end.
#include "midend/midend.h"

#include <cstdint>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "ini/ini.h"
#include "midend/kept_game.h"
#include "platform/platform.h"
#include "play/game.h"
#include "play/modes.h"
#include "settings/best_scores.h"
#include "settings/settings.h"
#include "state/state.h"
#include "store/store.h"

namespace {

// What is in play, and what was kept.
struct TPlay {
  // The game offered on the main menu.
  std::optional<TKeptGame> offered;
  // The game in play, started or continued here; null once it has left the slot.
  std::shared_ptr<pzGame> game;
  // Its moves left when it was last kept: a change tells a move.
  int32_t movesSeen = 0;
  // Its end has been seen.
  bool over = false;
  // Marks the game this copy of the program keeps, so that leaving it never removes another copy's game.
  std::string keeper;
};

TPlay& Play() {
  static TPlay play;
  return play;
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

// Keeps the game as it stands, replacing what game.ini held.
void Keep(const pzGame& game) {
  TPlay& play = Play();
  play.movesSeen = game.GetRemainingMoves();
  const std::string path = pzMidend::KeptPath();
  if (path.empty()) return;
  pzStore::Replace(path, pzKeptGame::ToDocument(game, play.keeper)->GetIniText());
}

// The game is over or left: game.ini goes, unless it holds another copy's game by now.
void Unkeep() {
  const TPlay& play = Play();
  const std::string path = pzMidend::KeptPath();
  if (path.empty() || play.keeper.empty()) return;
  pzStore::Remove(path, pzKeptGame::kKeeperSection, pzKeptGame::kKeeperKey, play.keeper);
}

// The final score weighed against the best of a mode that keeps one; the game shows how it went.
void RecordBest(pzGame& game) {
  const TModeRules& rules = RulesOf(game._Mode);
  auto* const single = dynamic_cast<pzStandardGame*>(&game);
  if (!rules.keepsBest || single == nullptr) return;
  // The score is final here: a skip that ends the game costs nothing.
  const int32_t score = game._Score.empty() ? 0 : game._Score[0];
  if (pzBestScores::Record(rules.name, score)) {
    single->_BestLine = "New best score!";
  } else {
    single->_BestLine = "Best score: " + std::to_string(pzBestScores::Get(rules.name).value_or(score));
  }
}

// A game now in play: nothing offered any more.
void Begin(const std::shared_ptr<pzGame>& game) {
  TPlay& play = Play();
  play.offered.reset();
  play.game = game;
  play.over = false;
  play.movesSeen = game->GetRemainingMoves();
}

}  // namespace

std::string pzMidend::KeptPath() {
  if (!pzSettings::ini) return std::string();
  const std::string& settings = pzSettings::ini->Filename;
  const size_t slash = settings.find_last_of('/');
  return slash == std::string::npos ? pzKeptGame::kFileName
                                    : settings.substr(0, slash + 1) + pzKeptGame::kFileName;
}

int pzMidend::Load() {
  TPlay& play = Play();
  play = TPlay{};
  const std::string path = KeptPath();
  if (path.empty()) return 0;
  const bool absent = FileKind(path) == FILETYPE_NONE;
  const auto document = pzStore::Read(path);
  if (absent || pzStore::Refused(path)) return 0;
  std::string why;
  play.offered = pzKeptGame::Read(*document, why);
  if (!play.offered) std::cerr << "tessaly: not offering the game kept in " << path << ": " << why << '\n';
  return 0;
}

const std::string& pzMidend::OfferedTitle() {
  static const std::string none;
  static std::string title;
  if (!Play().offered) return none;
  title = Play().offered->rules->title;
  return title;
}

std::shared_ptr<pzGame> pzMidend::Start(GameMode mode) {
  const auto game = MakeGame(mode);
  Begin(game);
  Play().keeper = FreshKeeper();
  Keep(*game);
  return game;
}

std::shared_ptr<pzGame> pzMidend::Continue() {
  TPlay& play = Play();
  if (!play.offered) return nullptr;
  const auto game = pzKeptGame::Build(*play.offered);
  play.keeper = play.offered->keeper;
  Begin(game);
  // A game written by hand has no keeper: it gets one, so that leaving it still removes it.
  if (play.keeper.empty()) {
    play.keeper = FreshKeeper();
    Keep(*game);
  }
  return game;
}

void pzMidend::Watch() {
  TPlay& play = Play();
  if (!play.game) return;
  pzGame& game = *play.game;
  const bool left = pzState::CurrentState != play.game;
  if (!play.over && game.IsGameOver() != 0) {
    play.over = true;
    RecordBest(game);
    Unkeep();
  } else if (!play.over && left) {
    // No trace of a game that was left remains.
    Unkeep();
  } else if (!play.over && game.GetRemainingMoves() != play.movesSeen) {
    // Every move is kept at once, so that a game interrupted after it goes on from there.
    Keep(game);
  }
  if (left) play.game.reset();
}

void pzMidend::Close() {
  const TPlay& play = Play();
  if (play.game && !play.over && pzState::CurrentState == play.game) Keep(*play.game);
}
