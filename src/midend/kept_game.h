// pzKeptGame: a game in play as the document kept in game.ini, and back: everything the game needs to go on
// exactly, read whole and checked against its mode's rules.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class pzGame;
class TLumoIni;
struct TModeRules;

// A kept game as read and checked.
struct TKeptGame {
  const TModeRules* rules = nullptr;
  // Which copy of the game kept it; empty for a file written by hand.
  std::string keeper;
  int32_t width = 0;
  int32_t height = 0;
  // Indexed by column, then row, as the board's own cells: 0 empty, 1 filled.
  std::vector<std::vector<int32_t>> cells;
  // The piece queue by index in the piece set; -1 for an empty slot behind the last move.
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

class pzKeptGame {
 public:
  pzKeptGame() = delete;

  static constexpr const char* kFileName = "game.ini";
  // Where the document says which copy of the game kept it.
  static constexpr const char* kKeeperSection = "Game";
  static constexpr const char* kKeeperKey = "Keeper";

  // The document that keeps the game, marked as kept by keeper.
  static std::shared_ptr<TLumoIni> ToDocument(const pzGame& game, const std::string& keeper);
  // The game a document keeps; none, with the first fault found in why, when a field is missing, not a
  // number, out of range or not its mode's.
  static std::optional<TKeptGame> Read(const TLumoIni& document, std::string& why);
  // The kept game as it was, paused: its clock starts when the player resumes.
  static std::shared_ptr<pzGame> Build(const TKeptGame& kept);
};
