// pzKeptGame: a game in play as the document kept in game.ini, and back: everything the game needs to go on
// exactly, read whole and checked against its mode's rules.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "play/daily.h"
#include "play/game_setup.h"

class pzGame;
class TLumoIni;
struct TModeRules;

// How a game came to be dealt: from a mode's row of the main menu, as today's deal scored for its date, as a
// daily deal played again for practice, or from a code.
enum class TDeal { kMode, kDaily, kPractice, kCode };

// The title a game of the deal shows and is kept under ("Survival game", "Daily deal", "Practice deal",
// "Code game").
const char* DealTitle(TDeal deal, const TModeRules& rules);

// A kept game as read and checked.
struct TKeptGame {
  const TModeRules* rules = nullptr;
  // Which copy of the game kept it; empty for a file written by hand.
  std::string keeper;
  TDeal deal = TDeal::kMode;
  // What the game was dealt with, read from its code; a seed of 0 (no code) for a game kept without one.
  TGameSetup setup{GameMode::Custom, 5, 5, 35, -1, 25000, 0};
  // The day a daily deal is scored for.
  TDate date;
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

  // The document that keeps the game, marked as kept by keeper; with daily, a daily deal scored for that
  // day.
  static std::shared_ptr<TLumoIni> ToDocument(const pzGame& game, const std::string& keeper,
                                              const std::optional<TDate>& daily = std::nullopt);
  // The game a document keeps; none, with the first fault found in why, when a field is missing, not a
  // number, out of range or not its mode's, or its code or its day is not the game's.
  static std::optional<TKeptGame> Read(const TLumoIni& document, std::string& why);
  // The kept game as it was, paused, with its code and its title: its clock starts when the player resumes.
  static std::shared_ptr<pzGame> Build(const TKeptGame& kept);
};
