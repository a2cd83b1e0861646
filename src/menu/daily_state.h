// pzDailyState: the result screen of today's deal - the day's score, the best daily score, the days in a row,
// the last seven days, a practice play and the line a player shares.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "play/daily.h"
#include "state/state.h"

class pzDailyState : public pzState, public std::enable_shared_from_this<pzDailyState> {
 public:
  // The day shown and its score.
  TDailyResult _Result;
  ImageFont _Font;
  // The lines from the top: the day, its score, the best, the days in a row, the heading of the last seven
  // days and one line for each of them. Made once, so that drawing them allocates nothing.
  std::array<std::string, 12> _Lines;
  // The line a player shares, and the one under it: how to copy it, or that it was copied.
  std::string _Share;
  std::string _ShareNote;
  // "Par: 455" beside the score once the day's par is found; empty until then.
  std::string _Par;

  // Escape or a left click returns to the main menu; Ctrl+C or a click on the share line copies it; a click
  // on the practice line, Return or Space plays the day's deal again for practice.
  int Run() override;
  int Render() override;
  // Lays the screen out for the window's size now: the font made again at its scale.
  int Resize() override;
  // Sets the screen up for the day's result, with the daily results as they are now. The state must be owned
  // by a shared_ptr already. Returns the state itself.
  std::shared_ptr<pzDailyState> Init(const TDailyResult& result);
  // Puts the share line on the clipboard and says so. Returns 0.
  int CopyShareLine();
};

// The line a player shares: "Tessaly daily deal 2026-12-17: 412 points", and " (par 455)" once the day's par
// is found.
std::string ShareLine(const TDailyResult& result, std::optional<int32_t> par = std::nullopt);
