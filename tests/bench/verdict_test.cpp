// The performance budget's judgement: which rows the brief check fails on, and what the table says of each.
#include "budget/verdict.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using budget::Row;

Row Judged(double load) { return Row{"figure", "", "", "", "at most 2 x", load, true}; }
Row AgainstConstant(double load) { return Row{"figure", "", "", "", "under 16.7 ms", load, false}; }

TEST(BudgetVerdict, TheCheckFailsOnlyWhatOneRunCanCompare) {
  struct Case {
    const char* what;
    Row row;
    bool fails;
    const char* verdict;  // in the check
  };
  const Case cases[] = {
      {"a ratio within its target", Judged(0.9), false, "met"},
      {"a ratio at its target", Judged(1.0), false, "met"},
      {"a ratio over its target, within half again", Judged(1.5), false, "NOT MET"},
      {"a ratio over half again", Judged(1.51), true, "NOT MET"},
      {"a ratio not measured", Judged(NAN), true, "NOT MEASURED"},
      {"an allocation in a steady frame", Judged(INFINITY), true, "NOT MET"},
      // A slower processor misses a constant without the game having got worse.
      {"a constant missed far", AgainstConstant(3.0), false, "NOT MET (not judged by the check)"},
      {"a constant met", AgainstConstant(0.5), false, "met (not judged by the check)"},
      {"a constant not measured", AgainstConstant(NAN), false, "NOT MEASURED (not judged by the check)"},
      {"a figure only reported", Row{"figure", "", "", "", "report", NAN, true}, false, ""},
      // A target being worked towards: the check holds the earlier one meanwhile.
      {"a new target missed, the earlier one met", Row{"figure", "", "", "", "at most 2 x", 1.6, true, 0.8},
       false, "NOT MET"},
      {"the earlier target missed too", Row{"figure", "", "", "", "at most 2 x", 3.2, true, 1.6}, true,
       "NOT MET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(budget::FailsCheck(c.row), c.fails);
    EXPECT_EQ(budget::Verdict(c.row, true), c.verdict);
  }
}

// Frames dropped are counted against the pacing timeline: a stall of the shared machine drops one in any
// scene, so the count is a target of the full run, never a failure of the brief check.
TEST(BudgetVerdict, AFrameDroppedWhileKeepingMovesIsNotJudgedByTheCheck) {
  const Row oneMore = budget::KeptMoveDrops(1, 0);
  EXPECT_FALSE(budget::FailsCheck(oneMore));
  EXPECT_EQ(budget::Verdict(oneMore, true), "NOT MET (not judged by the check)");
  EXPECT_EQ(budget::Verdict(oneMore, false), "NOT MET");
  EXPECT_EQ(budget::Verdict(budget::KeptMoveDrops(2, 2), false), "met");
  EXPECT_EQ(oneMore.measured, "1");
  EXPECT_EQ(oneMore.floor, "0 (the same game, no moves)");
}

TEST(BudgetVerdict, TheFullRunNamesNoCheck) {
  EXPECT_EQ(budget::Verdict(AgainstConstant(3.0), false), "NOT MET");
  EXPECT_EQ(budget::Verdict(Judged(0.5), false), "met");
}

}  // namespace
