// pzBestScores: the best score of each mode that keeps one, held in memory and saved in config.ini.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class pzBestScores {
 public:
  pzBestScores() = delete;

  // The section of config.ini that holds the best scores, one key per mode.
  static constexpr const char* kSection = "Scores";

  // Takes the kept scores from the settings document (read by pzSettings::Load); what was in memory goes.
  // Without a document nothing is kept. Returns 0.
  static int Load();
  // The best score kept under key; none when there is none.
  static std::optional<int32_t> Get(const std::string& key);
  // A game of the mode under key ended with score. When no best is kept, or score beats it, score becomes
  // the best in memory (for the rest of the run, even when the save fails) and is saved. True when score
  // set the best.
  static bool Record(const std::string& key, int32_t score);
  // A stored score as a number: an optional sign and decimal digits, nothing else, within 32 bits. Any
  // other text (empty, "abc", "12abc", "1e3", too large) is no score at all.
  static std::optional<int32_t> ParseScore(const std::string& text);
};
