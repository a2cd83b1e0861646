// Today's deal and the daily results: the date's seed and first pieces pinned for good, the days in a row and the last seven days at month and year ends and leap days, and the
// results' document with the hostile ones it refuses.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <numeric>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ini/ini.h"
#include "play/daily.h"
#include "random/random.h"
#include "support/scratch_dir.h"

// Beside the type, where the test's failure messages find it; internal to this file.
static std::ostream& operator<<(std::ostream& out, const TDate& date) { return out << DateText(date); }

namespace {

// The first pieces a seed deals in a Standard game: the 35 shapes shuffled from the end, one Rand a swap,
// as the game's own dealing does (anchored below on the deal it is known to give for seed 1).
std::vector<int32_t> StandardDeal(int32_t seed) {
  // Reseeding on each call makes the deal depend on the seed alone, whatever an earlier test drew
  // from the shared generator.
  SeedRnd(seed);
  std::vector<int32_t> pieces(35);
  std::iota(pieces.begin(), pieces.end(), 0);
  // One draw for each k from 35 down to 2 makes 34 draws; the last open slot needs none. A draw
  // more or less, or a different range, would shift the pieces that follow.
  for (int32_t k = 35; k > 1;) {
    const int32_t j = Rand(0, k - 1);
    // k drops before the swap so that it names the last open slot. The first pass draws with the
    // bounds 0 and 34 and swaps into slot 34; with the old k it would index slot 35, past the end.
    --k;
    std::swap(pieces[static_cast<size_t>(j)], pieces[static_cast<size_t>(k)]);
  }
  return pieces;
}

// Changing any of these deals every player a different game on that date: they must never change.
TEST(DailyDeal, SeedIsPinnedForEveryDate) {
  // The dates take in years 1 and 9999, a leap day, a New Year's Day and two neighbouring days, so
  // a change in how any part of the date enters the seed is likely to show here.
  const std::pair<TDate, int32_t> pinned[] = {
      {{2026, 12, 17}, 771140800},  {{2026, 12, 18}, 1233865711}, {{2027, 1, 1}, 45785761},
      {{2028, 2, 29}, 2137217027},  {{1970, 1, 1}, 562932147},    {{1, 1, 1}, 674661122},
      {{9999, 12, 31}, 1505553181},
  };
  for (const auto& [date, seed] : pinned) EXPECT_EQ(DailySeed(date), seed) << date;
}

// Two things are pinned in turn: first the local copy of the dealing, through seed 1, then the
// full deal of one date. A failure in the second part alone points at DailySeed or at a deal that
// differs after the first five pieces.
TEST(DailyDeal, FirstPiecesArePinnedForOneDate) {
  const std::vector<int32_t> seedOne = StandardDeal(1);
  // An assertion that stops the test, because the date's deal below means nothing once
  // StandardDeal no longer gives the known opening.
  ASSERT_EQ(std::vector<int32_t>(seedOne.begin(), seedOne.begin() + 5),
            (std::vector<int32_t>{34, 8, 2, 19, 30}))
      << "the reproduced dealing is no longer the game's";
  const std::vector<int32_t> deal = StandardDeal(DailySeed({2026, 12, 17}));
  EXPECT_EQ(deal, (std::vector<int32_t>{18, 16, 22, 28, 24, 9, 14, 33, 25, 10, 5,  23, 2, 34, 27, 6,  4, 11,
                                        20, 32, 31, 13, 30, 8, 12, 26, 1,  7,  15, 29, 0, 3,  17, 19, 21}));
}

TEST(DailyDeal, NeighbouringDatesDealUnrelatedGames) {
  // Three years of days: every seed different and in the generator's range, every shape first on some day,
  // and the first piece shared by two neighbouring days about as rarely as chance has it (1 in 35).
  std::set<int32_t> seeds;
  // Collects the opening shapes, to show that no shape is left out as a first piece over the whole
  // span.
  std::set<int32_t> firsts;
  int32_t sameFirst = 0;
  // No shape has the number -1, so the first day can't count as a repeat.
  int32_t previousFirst = -1;
  const int32_t days = 3 * 365;
  for (int32_t i = 0; i < days; ++i) {
    const int32_t seed = DailySeed(AddDays({2026, 1, 1}, i));
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 2147483646);
    seeds.insert(seed);
    const int32_t first = StandardDeal(seed).front();
    firsts.insert(first);
    if (first == previousFirst) ++sameFirst;
    previousFirst = first;
  }
  // A set drops duplicates, so its size equals the number of days only when no two dates share a
  // seed.
  EXPECT_EQ(seeds.size(), static_cast<size_t>(days));
  EXPECT_EQ(firsts.size(), 35u);
  // Integer division first: 1095 / 35 is 31, doubled to 62. Chance alone gives about 31 repeats,
  // so the limit leaves room for luck yet catches seeds that move in step with the date. The dates
  // are fixed, so the outcome doesn't vary between runs.
  EXPECT_LT(sameFirst, days / 35 * 2);
}

TEST(DailyDeal, IsAStandardGameWithStandardsRules) {
  const TDate date{2026, 12, 17};
  const TGameSetup setup = DailySetup(date);
  // The setup is compared as a whole, so a change to any one of these rules fails here, not just a
  // change of mode or seed.
  EXPECT_EQ(setup, (TGameSetup{GameMode::Standard, 5, 5, 35, -1, 25000, DailySeed(date)}));
  // The seed is the generator's state once seeded: it deals exactly what the setup says.
  SeedRnd(setup.seed);
  EXPECT_EQ(RndSeed(), setup.seed);
}

// Builds results from days listed oldest first; Record refuses a day that is not after the last
// one, so an unsorted list fails here. The check is EXPECT_TRUE because the ASSERT macros can't be
// used in a function that returns a value.
TDailyResults Played(const std::vector<std::pair<TDate, int32_t>>& days) {
  TDailyResults results;
  for (const auto& [date, score] : days) EXPECT_TRUE(results.Record(date, score)) << date;
  return results;
}

// The count runs back from today, or from yesterday while today has no result, and stops at the
// first missing day. With the 14th, 15th and 16th played and today the 17th, it starts at the 16th
// and gives 3. With the 13th, 14th, 16th and 17th played, it stops at the missing 15th and gives
// 2.
TEST(DailyResults, DaysInARowCountTodayOnceItIsPlayedAndBreakAtAMissedDay) {
  struct Case {
    const char* what;
    std::vector<TDate> played;
    TDate today;
    int32_t streak;
  };
  const Case cases[] = {
      {"nothing played", {}, {2026, 12, 17}, 0},
      {"today only", {{2026, 12, 17}}, {2026, 12, 17}, 1},
      {"yesterday: today can still extend it", {{2026, 12, 16}}, {2026, 12, 17}, 1},
      {"a day missed", {{2026, 12, 15}}, {2026, 12, 17}, 0},
      {"three up to yesterday", {{2026, 12, 14}, {2026, 12, 15}, {2026, 12, 16}}, {2026, 12, 17}, 3},
      {"a gap before the last two",
       {{2026, 12, 13}, {2026, 12, 14}, {2026, 12, 16}, {2026, 12, 17}},
       {2026, 12, 17},
       2},
      {"over a month's end", {{2027, 1, 30}, {2027, 1, 31}, {2027, 2, 1}}, {2027, 2, 1}, 3},
      {"over a year's end, today not yet", {{2026, 12, 30}, {2026, 12, 31}, {2027, 1, 1}}, {2027, 1, 2}, 3},
      {"over a leap day", {{2028, 2, 28}, {2028, 2, 29}, {2028, 3, 1}}, {2028, 3, 1}, 3},
      {"no leap day in 2027", {{2027, 2, 28}, {2027, 3, 1}}, {2027, 3, 1}, 2},
      {"the leap day missed", {{2028, 2, 28}, {2028, 3, 1}}, {2028, 3, 1}, 1},
  };
  for (const Case& c : cases) {
    // Each case needs its own results: the cases jump back and forth in time, and Record takes no
    // date before the last one held.
    TDailyResults results;
    // The score is the same throughout because only the dates matter to the count.
    for (const TDate& date : c.played) ASSERT_TRUE(results.Record(date, 100)) << c.what;
    EXPECT_EQ(results.Streak(c.today), c.streak) << c.what;
  }
}

// The week runs oldest first and ends on the day asked for, played or not. Six days before 2 March
// 2028 is 25 February, as that February has 29 days, so the result of the 20th falls outside. A
// day not played holds no value, which keeps it apart from a score of 0 or below.
TEST(DailyResults, LastSevenDaysShowTheDaysNotPlayed) {
  const TDailyResults results =
      Played({{{2028, 2, 20}, 7}, {{2028, 2, 26}, 120}, {{2028, 2, 29}, -14}, {{2028, 3, 2}, 305}});
  const std::array<TDailyDay, 7> week = results.LastSeven({2028, 3, 2});
  const std::array<TDailyDay, 7> expected = {{{{2028, 2, 25}, std::nullopt},
                                              {{2028, 2, 26}, 120},
                                              {{2028, 2, 27}, std::nullopt},
                                              {{2028, 2, 28}, std::nullopt},
                                              {{2028, 2, 29}, -14},
                                              {{2028, 3, 1}, std::nullopt},
                                              {{2028, 3, 2}, 305}}};
  EXPECT_EQ(week, expected);
  // Over a year's end, today not yet played.
  const std::array<TDailyDay, 7> turn =
      Played({{{2026, 12, 27}, 50}, {{2026, 12, 31}, 60}}).LastSeven({2027, 1, 2});
  // Six days before 2 January 2027 is 27 December, so index 4 is the 31st and index 5 is New
  // Year's Day.
  EXPECT_EQ(turn.front(), (TDailyDay{{2026, 12, 27}, 50}));
  EXPECT_EQ(turn[4], (TDailyDay{{2026, 12, 31}, 60}));
  EXPECT_EQ(turn[5], (TDailyDay{{2027, 1, 1}, std::nullopt}));
  EXPECT_EQ(turn.back(), (TDailyDay{{2027, 1, 2}, std::nullopt}));
}

// Record returns false and changes nothing when the day is not after the last one, the date
// doesn't exist or the score is outside the limits. The checks after the refusals prove that
// nothing was stored.
TEST(DailyResults, OneResultADayAndOnlyForward) {
  TDailyResults results = Played({{{2026, 12, 16}, 200}, {{2026, 12, 17}, 150}});
  EXPECT_FALSE(results.Record({2026, 12, 17}, 400)) << "a second try the same day is practice";
  EXPECT_FALSE(results.Record({2026, 12, 15}, 400)) << "a clock set back does not fill a missed day";
  EXPECT_FALSE(results.Record({2026, 12, 32}, 400));
  // These two refusals must leave the 18th open: the same date is recorded further down with a
  // score exactly on the lower limit.
  EXPECT_FALSE(results.Record({2026, 12, 18}, TDailyResults::kMostScore + 1));
  EXPECT_FALSE(results.Record({2026, 12, 18}, TDailyResults::kLeastScore - 1));
  EXPECT_EQ(results.ScoreOn({2026, 12, 17}), 150);
  EXPECT_EQ(results.ScoreOn({2026, 12, 15}), std::nullopt);
  // The best is the highest score of any day, here the 16th's, and not the latest; the refused
  // 400s don't count towards it.
  EXPECT_EQ(results.Best(), 200);
  EXPECT_TRUE(results.Record({2026, 12, 18}, TDailyResults::kLeastScore));
  EXPECT_TRUE(results.Record({2026, 12, 19}, TDailyResults::kMostScore));
  EXPECT_EQ(results.Best(), TDailyResults::kMostScore);
  EXPECT_EQ(TDailyResults().Best(), std::nullopt);
}

// Follows one try through its states: Begin marks the day, the mark alone is neither a score nor a
// day in the count, and Record clears it. Begin follows the same date rule as Record, so a day
// that has its result can't be opened again.
TEST(DailyResults, ABegunDayWaitsForItsResultAndOnlyAfterTheLastDay) {
  TDailyResults results = Played({{{2026, 12, 16}, 200}});
  EXPECT_FALSE(results.Begin({2026, 12, 16})) << "the day has its result";
  EXPECT_FALSE(results.Begin({2026, 12, 15}));
  EXPECT_FALSE(results.Begin({2026, 12, 32}));
  // A refused Begin leaves no mark behind.
  EXPECT_EQ(results.Begun(), std::nullopt);
  ASSERT_TRUE(results.Begin({2026, 12, 17}));
  EXPECT_EQ(results.Begun(), (TDate{2026, 12, 17}));
  EXPECT_EQ(results.ScoreOn({2026, 12, 17}), std::nullopt) << "begun is not played";
  EXPECT_EQ(results.Streak({2026, 12, 17}), 1) << "the run up to yesterday still stands";
  ASSERT_TRUE(results.Record({2026, 12, 17}, 90));
  EXPECT_EQ(results.Begun(), std::nullopt);
  // A later day's result ends a try begun before it: that one can have no result any more.
  ASSERT_TRUE(results.Begin({2026, 12, 18}));
  ASSERT_TRUE(results.Record({2026, 12, 19}, 5));
  EXPECT_EQ(results.Begun(), std::nullopt);
}

// Writes the text as a file and reads it back as a document, as the store will.
std::shared_ptr<TLumoIni> Document(const std::string& text) {
  // The file name is the same for each call, so a test can read only one text at a time: finish
  // with one document before making the next.
  WriteBytes("daily.ini", text);
  auto document = TLumoIni::Create("daily.ini");
  document->Load();
  return document;
}

// The test framework builds a new fixture for each test, so each one gets its own ScratchDir,
// which lives until that test ends. Document writes daily.ini by a bare name, which is why its
// callers use this fixture.
class DailyDocumentTest : public ::testing::Test {
 protected:
  ScratchDir dir_;
};

TEST_F(DailyDocumentTest, IsSmallAndReadableAndReadsBackTheSame) {
  const TDailyResults results = Played({{{2026, 12, 15}, 312}, {{2026, 12, 16}, 455}, {{2026, 12, 17}, 412}});
  const std::string text = results.ToDocument()->GetIniText();
  // Best is the highest day, 455, although the last day scored 412. The text is compared exactly,
  // so the order of sections and keys and the line ends are part of what is kept stable.
  EXPECT_EQ(text,
            "[Daily]\r\nBest=455\r\n\r\n"
            "[Days]\r\n2026-12-15=312\r\n2026-12-16=455\r\n2026-12-17=412\r\n\r\n");
  // Starts with old text to show that a successful read clears the reason instead of leaving a
  // stale one for the caller.
  std::string why = "left from before";
  const auto read = TDailyResults::FromDocument(*Document(text), {2026, 12, 17}, why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(why, "");
  EXPECT_EQ(read->Days(), results.Days());
  EXPECT_EQ(read->Best(), 455);
  EXPECT_EQ(read->Streak({2026, 12, 17}), 3);
  // Results with nothing in them write no sections at all, which matches the empty document read
  // as no results at the end of this test.
  EXPECT_EQ(TDailyResults().ToDocument()->GetIniText(), "");
  // Hand-edited spacing, other keys and sections are fine; no document is no results.
  const auto edited = TDailyResults::FromDocument(
      *Document("; mine\n[Daily]\nBest = 20\nNote=kept\n[Other]\nx=1\n[Days]\n2026-12-17 = 20\n"),
      {2026, 12, 18}, why);
  ASSERT_TRUE(edited) << why;
  EXPECT_EQ(edited->ScoreOn({2026, 12, 17}), 20);
  // An empty document has to come back as a value holding no days; an empty optional would mean
  // the document was refused.
  const auto none = TDailyResults::FromDocument(*Document(""), {2026, 12, 18}, why);
  ASSERT_TRUE(none) << why;
  EXPECT_TRUE(none->Days().empty());
  EXPECT_EQ(none->Best(), std::nullopt);
}

TEST_F(DailyDocumentTest, ABegunDayIsKeptAndReadBack) {
  TDailyResults fresh;
  ASSERT_TRUE(fresh.Begin({2026, 12, 17}));
  // With no day played there is no best score, so the key is left out instead of being written as
  // 0.
  EXPECT_EQ(fresh.ToDocument()->GetIniText(), "[Daily]\r\nBegun=2026-12-17\r\n\r\n");
  TDailyResults played = Played({{{2026, 12, 16}, 455}});
  ASSERT_TRUE(played.Begin({2026, 12, 17}));
  const std::string text = played.ToDocument()->GetIniText();
  EXPECT_EQ(text, "[Daily]\r\nBegun=2026-12-17\r\nBest=455\r\n\r\n[Days]\r\n2026-12-16=455\r\n\r\n");
  std::string why;
  // Both shapes must survive the round trip: a begun day after earlier results, and a begun day
  // with no results at all.
  for (const TDailyResults& expected : {played, fresh}) {
    const auto read =
        TDailyResults::FromDocument(*Document(expected.ToDocument()->GetIniText()), {2026, 12, 17}, why);
    ASSERT_TRUE(read) << why;
    EXPECT_EQ(read->Begun(), expected.Begun());
    EXPECT_EQ(read->Days(), expected.Days());
  }
  // Today is 17 December in each case. The last one begins the very day that already has its
  // result, the state that Begin refuses, so a file can't bring it in either.
  const std::pair<std::string, std::string> hostile[] = {
      {"[Daily]\nBegun=soon\n", "[Daily] Begun is not a date"},
      {"[Daily]\nBegun=2026-12-18\n", "[Daily] Begun is in the future"},
      {"[Daily]\nBest=455\nBegun=2026-12-16\n[Days]\n2026-12-16=455\n",
       "[Daily] Begun is not after the last day"},
  };
  for (const auto& [document, reason] : hostile) {
    EXPECT_FALSE(TDailyResults::FromDocument(*Document(document), {2026, 12, 17}, why)) << document;
    EXPECT_EQ(why, reason);
  }
}

// A par is taken only for a day that is begun or played: the same SetPar call for the 17th fails
// before Begin and succeeds after it.
TEST_F(DailyDocumentTest, ParIsKeptWithTheDayAndReadBackChecked) {
  TDailyResults results = Played({{{2026, 12, 16}, 300}});
  EXPECT_FALSE(results.SetPar({2026, 12, 17}, 455)) << "a day not played";
  ASSERT_TRUE(results.Begin({2026, 12, 17}));
  // Found while the day's try is played, before its result; the result keeps it.
  ASSERT_TRUE(results.SetPar({2026, 12, 17}, 455));
  // The 16th is a played day, so the score limit is the only reason left to refuse; the missing
  // par checked below shows that nothing was stored.
  EXPECT_FALSE(results.SetPar({2026, 12, 16}, TDailyResults::kMostScore + 1));
  // Recording the result ends the begun state but must carry the day's par over.
  ASSERT_TRUE(results.Record({2026, 12, 17}, 412));
  EXPECT_EQ(results.ParOn({2026, 12, 17}), 455);
  EXPECT_EQ(results.ParOn({2026, 12, 16}), std::nullopt);
  const std::string text = results.ToDocument()->GetIniText();
  // Best stays 412 although the par is 455: a par is not a score the player made. The 16th has no
  // par and so gets no line under [Par].
  EXPECT_EQ(text,
            "[Daily]\r\nBest=412\r\n\r\n[Days]\r\n2026-12-16=300\r\n2026-12-17=412\r\n\r\n"
            "[Par]\r\n2026-12-17=455\r\n\r\n");
  std::string why;
  const auto read = TDailyResults::FromDocument(*Document(text), {2026, 12, 17}, why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(read->ParOn({2026, 12, 17}), 455);
  // Writing what was read gives the same text again, so loading and saving neither loses nor adds
  // anything.
  EXPECT_EQ(read->ToDocument()->GetIniText(), text);
  // A begun day's par alone.
  TDailyResults begun;
  // The order matters: SetPar needs the day begun, and && runs Begin first.
  ASSERT_TRUE(begun.Begin({2026, 12, 17}) && begun.SetPar({2026, 12, 17}, 380));
  const auto readBegun = TDailyResults::FromDocument(*Document(begun.ToDocument()->GetIniText()), {2026, 12, 17}, why);
  ASSERT_TRUE(readBegun) << why;
  EXPECT_EQ(readBegun->ParOn({2026, 12, 17}), 380);

  // Valid by itself, so each reason below can come only from the [Par] section added to it.
  const std::string days = "[Daily]\nBest=412\n[Days]\n2026-12-17=412\n";
  const std::pair<std::string, std::string> hostile[] = {
      {days + "[Par]\n2026-12-16=400\n", "[Par] 2026-12-16 is not a day played"},
      {days + "[Par]\nsoon=400\n", "[Par] soon is not a date"},
      {days + "[Par]\n2026-12-17=much\n", "[Par] 2026-12-17 is not a number"},
      {days + "[Par]\n2026-12-17=1051\n", "[Par] 2026-12-17 is out of range"},
      {days + "[Par]\n2026-12-17=400\n[Par]\n2026-12-17=401\n", "[Par] is written twice"},
  };
  for (const auto& [document, reason] : hostile) {
    EXPECT_FALSE(TDailyResults::FromDocument(*Document(document), {2026, 12, 17}, why)) << document;
    EXPECT_EQ(why, reason);
  }
}

// Only the newest kMaxDays days are kept. With five more played, the first five drop out, among
// them the day that scored 900. The best score and a count of the dropped days that lead up to the
// kept ones are therefore held separately, and the days in a row come to kMaxDays + 5.
TEST_F(DailyDocumentTest, ForgottenDaysStillCountForTheBestAndTheDaysInARow) {
  TDailyResults results;
  const TDate first{2024, 1, 1};
  const int32_t played = static_cast<int32_t>(TDailyResults::kMaxDays) + 5;
  for (int32_t i = 0; i < played; ++i) ASSERT_TRUE(results.Record(AddDays(first, i), i == 0 ? 900 : 10));
  const TDate today = AddDays(first, played - 1);
  EXPECT_EQ(results.Days().size(), TDailyResults::kMaxDays);
  EXPECT_EQ(results.Days().front().date, AddDays(first, 5));
  EXPECT_EQ(results.Best(), 900) << "the best day is forgotten, not its score";
  EXPECT_EQ(results.Streak(today), played);

  std::string why;
  const std::string text = results.ToDocument()->GetIniText();
  // The five dropped days must be in the document too: without this key, a reload would shorten
  // the run to the days still listed.
  EXPECT_NE(text.find("Earlier in a row=5\r\n"), std::string::npos);
  const auto read = TDailyResults::FromDocument(*Document(text), today, why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(read->Streak(today), played);
  EXPECT_EQ(read->Best(), 900);
  // A missed day ends the run, forgotten part and all; the next forgotten day then starts no count.
  TDailyResults broken = *read;
  // The day after today is skipped. The run is then just this new day, and the earlier count must
  // not be added to it.
  ASSERT_TRUE(broken.Record(AddDays(today, 2), 10));
  EXPECT_EQ(broken.Streak(AddDays(today, 2)), 1);
  TDailyResults gap;
  ASSERT_TRUE(gap.Record(first, 10));
  // Starts at 2 to leave day 1 unplayed. That makes kMaxDays days after the gap, so the last
  // Record pushes out the very first day. It did not touch the run, so it must not be counted as
  // an earlier day in a row.
  for (int32_t i = 2; i <= static_cast<int32_t>(TDailyResults::kMaxDays) + 1; ++i)
    ASSERT_TRUE(gap.Record(AddDays(first, i), 10));
  EXPECT_EQ(gap.Streak(AddDays(first, static_cast<int32_t>(TDailyResults::kMaxDays) + 1)),
            static_cast<int32_t>(TDailyResults::kMaxDays));
}

// Each case is refused with an exact reason, which names the section and, where one is at fault,
// the key. Most cases have a single fault in an otherwise valid document, so that a wrong reason
// can't hide behind another one.
TEST_F(DailyDocumentTest, HostileDocumentsAreRefusedWithTheFirstFault) {
  const std::string days = "[Days]\n2026-12-16=300\n2026-12-17=412\n";
  std::string thousandAndOne = "[Daily]\nBest=10\n[Days]\n";
  // The bound is inclusive, which makes one day more than the limit. The days are consecutive, in
  // the past and agree with Best=10, so only their number is wrong.
  for (int32_t i = 0; i <= static_cast<int32_t>(TDailyResults::kMaxDays); ++i)
    thousandAndOne += DateText(AddDays({2020, 1, 1}, i)) + "=10\n";
  // Some values sit at an edge. 400 is a valid score but lies below the 412 of the 17th.
  // 4294967708 is 2^32 + 412: cut to 32 bits it would become 412 and agree with Best, so the range
  // has to be checked on the full number. 2026 has no 29 February, and a month needs two digits.
  // In the last case both sections are bad and the one in [Days] is told, so the days are checked
  // before Best.
  const std::pair<std::string, std::string> cases[] = {
      {days, "[Daily] Best is missing"},
      {"[Daily]\nBest=\n" + days, "[Daily] Best is missing"},
      {"[Daily]\nBest=abc\n" + days, "[Daily] Best is not a number"},
      {"[Daily]\nBest=412abc\n" + days, "[Daily] Best is not a number"},
      // A sign before the digits is read as in every file the game keeps; a sign alone is no number.
      {"[Daily]\nBest=+\n" + days, "[Daily] Best is not a number"},
      {"[Daily]\nBest=1051\n" + days, "[Daily] Best is out of range"},
      {"[Daily]\nBest=99999999999999999999999\n" + days, "[Daily] Best is out of range"},
      {"[Daily]\nBest=400\n" + days, "[Daily] Best is below a day's score"},
      {"[Daily]\nBest=400\n", "[Daily] Best is there without a day"},
      {"[Daily]\nEarlier in a row=4\n", "[Daily] Earlier in a row is there without a day"},
      {"[Daily]\nBest=412\nEarlier in a row=-1\n" + days, "[Daily] Earlier in a row is out of range"},
      {"[Daily]\nBest=412\nEarlier in a row=800000\n" + days, "[Daily] Earlier in a row is out of range"},
      {"[Daily]\nBest=412\nEarlier in a row=many\n" + days, "[Daily] Earlier in a row is not a number"},
      {"[Daily]\nBest=412\n" + days + "[Days]\n2026-12-10=1\n", "[Days] is written twice"},
      {"[Daily]\nBest=412\n[Daily]\n" + days, "[Daily] is written twice"},
      {"[Daily]\nBest=412\n[Days]\n2026-13-01=5\n", "[Days] 2026-13-01 is not a date"},
      {"[Daily]\nBest=412\n[Days]\n2026-02-29=5\n", "[Days] 2026-02-29 is not a date"},
      {"[Daily]\nBest=412\n[Days]\n2026-2-28=5\n", "[Days] 2026-2-28 is not a date"},
      {"[Daily]\nBest=412\n[Days]\nyesterday=5\n", "[Days] yesterday is not a date"},
      {"[Daily]\nBest=412\n[Days]\n2026-12-18=5\n", "[Days] 2026-12-18 is in the future"},
      {"[Daily]\nBest=412\n[Days]\n9999-12-31=5\n", "[Days] 9999-12-31 is in the future"},
      {"[Daily]\nBest=412\n[Days]\n2026-12-17=\n", "[Days] 2026-12-17 is missing"},
      {"[Daily]\nBest=412\n[Days]\n2026-12-17=lots\n", "[Days] 2026-12-17 is not a number"},
      {"[Daily]\nBest=412\n[Days]\n2026-12-17=4 12\n", "[Days] 2026-12-17 is not a number"},
      {"[Daily]\nBest=412\n[Days]\n2026-12-17=0x10\n", "[Days] 2026-12-17 is not a number"},
      {"[Daily]\nBest=412\n[Days]\n2026-12-17=1051\n", "[Days] 2026-12-17 is out of range"},
      {"[Daily]\nBest=412\n[Days]\n2026-12-17=-246\n", "[Days] 2026-12-17 is out of range"},
      {"[Daily]\nBest=412\n[Days]\n2026-12-17=4294967708\n", "[Days] 2026-12-17 is out of range"},
      {thousandAndOne, "[Days] holds more than 1000 days"},
      // The first fault found is the one told.
      {"[Daily]\nBest=x\n[Days]\n2026-12-17=y\n", "[Days] 2026-12-17 is not a number"},
  };
  for (const auto& [text, reason] : cases) {
    // A new string for each case, so a refusal that sets no reason shows up as empty instead of
    // repeating the last one.
    std::string why;
    EXPECT_FALSE(TDailyResults::FromDocument(*Document(text), {2026, 12, 17}, why)) << text;
    EXPECT_EQ(why, reason) << text;
  }
}

}  // namespace
