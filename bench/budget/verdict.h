// One row of the budget's table and how it is judged: met or not against its target, and whether the brief
// check fails on it.
#pragma once

#include <cmath>
#include <string>

namespace budget {

struct Row {
  std::string figure;
  std::string measured;
  std::string floor;
  std::string ratio;
  std::string target;  // "report..." for a figure that is only printed
  // How far the figure is from its target: 1 at the target, above 1 worse; NAN when it was not measured.
  double load = NAN;
  // Whether the check judges it: only figures that one run can compare (a ratio to a floor measured in the
  // same run, or a count that must be zero). A figure against a constant differs with the processor.
  bool judged = true;
  // What the check judges instead of `load`, where it holds an earlier target until the new one is met.
  double checkLoad = NAN;
};

inline bool OnlyReported(const Row& row) { return row.target.rfind("report", 0) == 0; }

// The last column of the table: "met", "NOT MET" or "NOT MEASURED" (empty for a reported figure); in the
// check, a figure it does not judge says so.
inline std::string Verdict(const Row& row, bool check) {
  if (OnlyReported(row)) return "";
  std::string verdict = std::isnan(row.load) ? "NOT MEASURED" : row.load <= 1.0 ? "met" : "NOT MET";
  if (check && !row.judged) verdict += " (not judged by the check)";
  return verdict;
}

// The check fails a figure it judges when it is worse than its target by more than half again, or was not
// measured at all; noise passes, a real regression does not.
inline bool FailsCheck(const Row& row) {
  const double load = std::isnan(row.checkLoad) ? row.load : row.checkLoad;
  return !OnlyReported(row) && row.judged && (std::isnan(load) || load > 1.5);
}

// The row of frames dropped by a game keeping a move every frame (its saves go to a helper process, so none
// may be dropped for them), against the same game without moves in the same run. Judged only in the full
// run: a count this small is decided by the shared machine's stalls, which drop a frame in any scene.
inline Row KeptMoveDrops(double saveDropped, double gameDropped) {
  return Row{"frames dropped: a 5 x 5 game making and keeping a move every frame",
             std::to_string(static_cast<long long>(saveDropped)),
             std::to_string(static_cast<long long>(gameDropped)) + " (the same game, no moves)",
             "",
             "no more than without moves",
             saveDropped > gameDropped ? INFINITY : 0.0,
             false};
}

}  // namespace budget
