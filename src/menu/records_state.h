// pzRecordsState: the records screen, opened from the band above the menus: a page each for Standard,
// Survival and today's deal with the ten best, games played, the average of the last ten (for the deal the
// days in a row) and a chart of the last thirty; and the chart's scale.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "menu/screen_parts.h"
#include "play/game_setup.h"
#include "play/move_list.h"
#include "records/records.h"
#include "state/state.h"

// The scores a chart spans: from low to high, zero always within (bars stand on the zero line), and never
// an empty span.
struct TChartScale {
  int32_t low = 0;
  int32_t high = 1;
  // Where score stands, from 0 (low) to 1 (high).
  double Fraction(int32_t score) const;
  friend bool operator==(const TChartScale&, const TChartScale&) = default;
};
TChartScale ChartScaleOf(const std::vector<int32_t>& scores);

// One page of the records as it is drawn, made once when the page is shown.
struct TRecordsPage {
  std::string title;
  // Games played, the average of the last ten, for the deal the days in a row.
  std::vector<std::string> counts;
  // The ten best: "1.", the score, the date ("-" for the best score from before), the par of its deal
  // (empty when it has none, or none is found yet); which row is the latest.
  struct TRow {
    std::string rank;
    std::string score;
    std::string date;
    std::string par;
  };
  std::vector<TRow> best;
  int latestRow = -1;
  // The chart's heading, its scores in the order played, which of them is the best, and its scale.
  std::string chartTitle;
  std::vector<int32_t> chart;
  int bestBar = -1;
  TChartScale scale;
};

// The page of a table as the records and the daily results make it.
TRecordsPage MakeRecordsPage(RecordTable table);

class pzRecordsState : public pzState, public std::enable_shared_from_this<pzRecordsState> {
 public:
  TWayBack _Back;
  RecordTable _Table = RecordTable::kStandard;
  TRecordsPage _Page;

  // A replay refused, in one line where the help stands; empty when none.
  std::string _Refusal;

  // Left and Right (or a click on < and >) step through the pages; Escape, R or a click on Back return; 1 to
  // 9 and 0 watch that game of the ten best again, and Ctrl with them the par game of its deal. While the
  // screen is shown, the pars the ten best lack are searched in the background; leaving it stops that.
  int Run() override;
  int Render() override;
  // Shows the Standard page. The state must be owned by a shared_ptr already. Returns the state itself.
  std::shared_ptr<pzRecordsState> Init(const TWayBack& back);
  // Shows the page `step` pages on (round the three).
  void Step(int step);
  // Watches the game of that row of the ten best (from 0) again; a game that cannot be says why.
  void Watch(size_t row);
  // Watches the par game of the deal of that row; a row whose par is not kept says why.
  void WatchPar(size_t row);

 private:
  // A replay of these moves on the deal of setup, whose Escape comes back to this page; refused in one line
  // when the moves do not give the score.
  void Show(const TGameSetup& setup, const std::string& title, const std::vector<TReplayMove>& moves,
            int32_t score);
};
