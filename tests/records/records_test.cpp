// The records' document: what a table keeps (the ten best, the last thirty, a best score from before), its
// order, the pars of the deals kept, its text in records.ini read back the same (a file from before pars
// too), the refusals of a file that is not records, and the records screen's chart scale.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ini/ini.h"
#include "menu/records_state.h"
#include "play/game_code.h"
#include "records/records.h"
#include "store/file_work.h"
#include "support/scratch_dir.h"

namespace {

// FromDocument gets this as today, so 2027-01-04 is the newest date a file may hold; the refusal
// of 2027-01-05 as a future date depends on it.
constexpr TDate kToday{2027, 1, 4};

// Sets no number: the list gives numbers itself when a game is added, counting from 1. Code and
// moves stay at their defaults unless a test fills them in.
TRecordEntry Game(int32_t score, TDate date = kToday) {
  TRecordEntry entry;
  entry.score = score;
  entry.date = date;
  return entry;
}

// Copies the scores out so that a whole ranking, its order and length included, is compared in one
// expectation.
std::vector<int32_t> Scores(const std::vector<const TRecordEntry*>& entries) {
  std::vector<int32_t> scores;
  for (const TRecordEntry* entry : entries) scores.push_back(entry->score);
  return scores;
}

std::vector<int32_t> Numbers(const std::vector<const TRecordEntry*>& entries) {
  std::vector<int32_t> numbers;
  for (const TRecordEntry* entry : entries) numbers.push_back(entry->number);
  return numbers;
}

class RecordsDocumentTest : public ::testing::Test {
 protected:
  // Writes the text as a file and reads it back as a document, as the store does.
  std::shared_ptr<TLumoIni> Document(const std::string& text) {
    // The path is relative and lands in the test's scratch directory. Each call overwrites the
    // file of the call before, so one test can read many texts in turn.
    WriteBytes("records.ini", text);
    auto document = TLumoIni::Create("records.ini");
    document->Load();
    return document;
  }
  // gtest builds a new fixture for each test, so no records.ini is carried over from one test to
  // the next.
  ScratchDir dir_;
};

TEST(RecordList, OrdersEqualScoresByTheOrderPlayedAndKeepsTheTenBestAndTheLastThirty) {
  TRecordList list;
  // Game 1 is the best by far; games 2 to 45 score 0, 1, 2, ... 43, and games 10 and 11 tie with 9 and 8
  // on the same day.
  list.Add(Game(1000, {2026, 12, 1}));
  // Index i becomes game i + 2, so i = 7, 8 and 9 are games 9, 10 and 11, each with 7 points.
  for (int32_t i = 0; i < 44; ++i) list.Add(Game(i == 8 || i == 9 ? 7 : i));
  EXPECT_EQ(list.Played(), 45);
  EXPECT_EQ(Scores(list.Best()), (std::vector<int32_t>{1000, 43, 42, 41, 40, 39, 38, 37, 36, 35}));
  // Oldest first: of 45 games the last thirty are numbers 16 to 45.
  const auto last = list.Last();
  ASSERT_EQ(last.size(), 30u);
  EXPECT_EQ(last.front()->number, 16);
  EXPECT_EQ(last.back()->number, 45);
  // Kept: the best first game and the last thirty (the other nine best are among them); nothing else.
  EXPECT_EQ(list.Entries().size(), 31u);
  EXPECT_EQ(list.Entries().front().number, 1);
  // The last ten are games 36 to 45 with scores 34 to 43: their sum is 385, the average 38.5.
  EXPECT_DOUBLE_EQ(*list.AverageOfLastTen(), (34 + 43) * 10 / 2.0 / 10);

  TRecordList ties;
  ties.Add(Game(5));
  ties.Add(Game(9));
  ties.Add(Game(5));
  // Dated a day before the other games with 5 points but added last. It still ranks behind them,
  // so ties go by number and not by date.
  ties.Add(Game(5, {2027, 1, 3}));
  EXPECT_EQ(Numbers(ties.Best()), (std::vector<int32_t>{2, 1, 3, 4}));
}

TEST(RecordList, ShowsABestScoreFromBeforeAmongTheTenWithoutADate) {
  TRecordList list;
  list.AddFromBefore(120);
  list.Add(Game(120));
  list.Add(Game(300));
  const auto best = list.Best();
  ASSERT_EQ(best.size(), 3u);
  EXPECT_EQ(best[0]->score, 300);
  // Equal to a game since: the one from before came first.
  EXPECT_EQ(best[1]->number, 0);
  EXPECT_EQ(best[1]->date, std::nullopt);
  // It is no game played: not counted, not among the last, not in the average.
  EXPECT_EQ(list.Played(), 2);
  EXPECT_EQ(list.Last().size(), 2u);
  // (120 + 300) / 2 = 210; counting the score from before as a game would give 180.
  EXPECT_DOUBLE_EQ(*list.AverageOfLastTen(), 210.0);
  // Ten better games push it out.
  for (int i = 0; i < 10; ++i) list.Add(Game(500));
  EXPECT_EQ(Numbers(list.Best()), (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // Being no game, number 0 is not held by the last thirty, so once it leaves the ten best it is
  // dropped altogether. Games 1 and 2 leave the ten best as well but stay among the last thirty.
  for (const TRecordEntry& entry : list.Entries()) EXPECT_NE(entry.number, 0);
}

TEST_F(RecordsDocumentTest, ReadsBackWhatItWrites) {
  TRecords records;
  const std::string code = GameCode({GameMode::Standard, 5, 5, 35, -1, 25000, 12345});
  ASSERT_FALSE(code.empty());
  TRecordEntry played = Game(-21, {2027, 1, 3});
  played.code = code;
  // One move of each written form: a placed piece is its two numbers and its time, a skip by the
  // player is s, a skip by the timer is t. The last has time 0, which must still be written, as a
  // move without a time is refused on reading.
  played.moves = {{false, SkipCause::kPlayer, 2, 2, 1800},
                  {true, SkipCause::kPlayer, -1, -1, 900},
                  {true, SkipCause::kTimer, -1, -1, 25000},
                  {false, SkipCause::kPlayer, 0, 4, 0}};
  records.Table(RecordTable::kStandard).AddFromBefore(77);
  records.Table(RecordTable::kStandard).Add(played);
  TRecordEntry continued = Game(4);
  // A record can be not whole and still have moves, so the flag has to come back by itself and
  // cannot be worked out from an empty list.
  continued.whole = false;
  continued.moves = {{true, SkipCause::kPlayer, -1, -1, 12}};
  records.Table(RecordTable::kSurvival).Add(continued);
  // Earlier than the standard game's date, and still accepted: dates have to ascend only within
  // one table.
  records.Table(RecordTable::kDaily).Add(Game(412, {2027, 1, 2}));

  const std::string text = records.ToDocument(kMaxKeptFileBytes)->GetIniText();
  // The line break at the end of the searched text proves that nothing follows the last move.
  EXPECT_NE(text.find("1=2027-01-03 -21 " + code + " 2.2:1800 s:900 t:25000 0.4:0\r\n"), std::string::npos)
      << text;
  // The fields are date, score and code, with a dash for a date or code that is absent.
  EXPECT_NE(text.find("0=- 77 - ...\r\n"), std::string::npos) << text;
  std::string why;
  // The document is a temporary that is gone after this statement, so what is read must not refer
  // back to it.
  const auto read = TRecords::FromDocument(*Document(text), kToday, why);
  ASSERT_TRUE(read) << why;
  for (const RecordTable table : {RecordTable::kStandard, RecordTable::kSurvival, RecordTable::kDaily}) {
    EXPECT_EQ(read->Table(table).Entries(), records.Table(table).Entries()) << RecordTableName(table);
    // Checked apart from the entries because it cannot be counted from them: a long table drops
    // games but still counts them.
    EXPECT_EQ(read->Table(table).Played(), records.Table(table).Played());
  }
  EXPECT_EQ(read->ToDocument(kMaxKeptFileBytes)->GetIniText(), text);
  // Tables without games write no section at all, not even a count of 0.
  EXPECT_EQ(TRecords().ToDocument(kMaxKeptFileBytes)->GetIniText(), "");
}

TEST_F(RecordsDocumentTest, KeepsTheParOfAKeptGamesDealAndReadsItBack) {
  TRecords records;
  const std::string code = GameCode({GameMode::Standard, 5, 5, 35, -1, 25000, 12345});
  const std::string gone = GameCode({GameMode::Standard, 5, 5, 35, -1, 25000, 54321});
  TRecordEntry played = Game(-21);
  played.code = code;
  records.Table(RecordTable::kStandard).Add(played);
  const TRecordPar par{455, {{2, 2, false}, {-1, -1, true}, {0, 4, false}}};
  EXPECT_TRUE(records.SetPar(code, par));
  // The return value tells whether anything changed, so setting an equal par again gives false.
  EXPECT_FALSE(records.SetPar(code, par)) << "kept already as it is";
  // The par of a deal no game kept has is not written.
  records.SetPar(gone, TRecordPar{9, {{1, 1, false}}});

  const std::string text = records.ToDocument(kMaxKeptFileBytes)->GetIniText();
  // Par moves have no times, unlike a game's moves: 2.2, s for a skip, 0.4.
  EXPECT_NE(text.find("\r\n[Par]\r\n" + code + "=455 2.2 s 0.4\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find(gone), std::string::npos) << text;
  std::string why;
  const auto read = TRecords::FromDocument(*Document(text), kToday, why);
  ASSERT_TRUE(read) << why;
  ASSERT_NE(read->ParOf(code), nullptr);
  EXPECT_EQ(*read->ParOf(code), par);
  EXPECT_EQ(read->ParOf(gone), nullptr);
  EXPECT_EQ(read->ToDocument(kMaxKeptFileBytes)->GetIniText(), text);
}

// A file as the game wrote it before it kept pars is read as it was, and written again it is the same bytes.
TEST_F(RecordsDocumentTest, ReadsAFileFromBeforeParsAsItWas) {
  const std::string text =
      "[Standard]\r\n0=- -7 - ...\r\n1=2026-12-30 -231 S3XWV5FWMR 2.2:464 s:484 t:25000\r\n"
      "2=2026-12-31 -238 - ... s:3\r\nPlayed=2\r\n\r\n[Today's deal]\r\n1=2026-12-17 412 "
      "-\r\nPlayed=1\r\n\r\n";
  std::string why;
  const auto read = TRecords::FromDocument(*Document(text), kToday, why);
  ASSERT_TRUE(read) << why;
  // Two games and the score from before under number 0, which Played=2 does not count.
  EXPECT_EQ(read->Table(RecordTable::kStandard).Entries().size(), 3u);
  EXPECT_EQ(read->ParOf("S3XWV5FWMR"), nullptr);
  EXPECT_EQ(read->ToDocument(kMaxKeptFileBytes)->GetIniText(), text);
}

TEST_F(RecordsDocumentTest, LeavesOutTheLongestMovesToStayWithinTheFileLimit) {
  TRecords records;
  TRecordEntry longGame = Game(1);
  // Each move takes 12 bytes with its space, as in " 12.34:24999", so the game needs about 72,000
  // bytes. The test works only while that is more than kMaxKeptFileBytes.
  longGame.moves.assign(6000, {false, SkipCause::kPlayer, 12, 34, 24999});
  records.Table(RecordTable::kSurvival).Add(longGame);
  records.Table(RecordTable::kSurvival).Add(Game(2));
  // A par is left out only once no moves are left to leave out: it can be searched again.
  const std::string code = GameCode({GameMode::Standard, 5, 5, 35, -1, 25000, 12345});
  TRecordEntry standard = Game(3);
  standard.code = code;
  records.Table(RecordTable::kStandard).Add(standard);
  records.SetPar(code, TRecordPar{40, std::vector<TParMove>(35, {1, 1, false})});
  const std::string text = records.ToDocument(kMaxKeptFileBytes)->GetIniText();
  EXPECT_LE(text.size(), kMaxKeptFileBytes);
  std::string why;
  const auto read = TRecords::FromDocument(*Document(text), kToday, why);
  ASSERT_TRUE(read) << why;
  const auto& entries = read->Table(RecordTable::kSurvival).Entries();
  ASSERT_EQ(entries.size(), 2u);
  // The moves go as a whole, not cut short, and the flag records the loss; the game keeps its
  // place in the table. The second game had no moves to lose and stays whole.
  EXPECT_FALSE(entries[0].whole);
  EXPECT_TRUE(entries[0].moves.empty());
  EXPECT_TRUE(entries[1].whole);
  EXPECT_NE(read->ParOf(code), nullptr);
  // The par's 35 moves alone take 140 of the 200 bytes, too much beside the two tables.
  EXPECT_EQ(records.ToDocument(200)->GetIniText().find("[Par]"), std::string::npos)
      << "and once nothing else is left, the par goes too";
}

TEST_F(RecordsDocumentTest, RefusesAFileThatIsNotRecords) {
  const std::string code = GameCode({GameMode::Standard, 5, 5, 35, -1, 25000, 12345});
  // Each text is meant to break one rule, named by its label. The mistyped code swaps the last
  // character for Z, so it needs a deal whose code does not already end in Z.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"no count", "[Standard]\r\n1=2027-01-04 5 -\r\n"},
      {"a number above the count", "[Standard]\r\n2=2027-01-04 5 -\r\nPlayed=1\r\n"},
      {"a key that is no number", "[Standard]\r\nPlayed=1\r\nx=2027-01-04 5 -\r\n"},
      {"a date in the future", "[Standard]\r\n1=2027-01-05 5 -\r\nPlayed=1\r\n"},
      {"no date", "[Standard]\r\n1=- 5 -\r\nPlayed=1\r\n"},
      {"a date from before", "[Standard]\r\n0=2027-01-04 5 -\r\nPlayed=1\r\n"},
      {"dates out of order", "[Standard]\r\n1=2027-01-04 5 -\r\n2=2027-01-03 5 -\r\nPlayed=2\r\n"},
      {"a score out of range", "[Standard]\r\n1=2027-01-04 99999999999 -\r\nPlayed=1\r\n"},
      {"a mistyped code",
       "[Standard]\r\n1=2027-01-04 5 " + code.substr(0, code.size() - 1) + "Z\r\nPlayed=1\r\n"},
      {"a move off the board", "[Standard]\r\n1=2027-01-04 5 - 100.1:5\r\nPlayed=1\r\n"},
      {"a move without time", "[Standard]\r\n1=2027-01-04 5 - 1.1\r\nPlayed=1\r\n"},
      {"too little", "[Standard]\r\n1=2027-01-04 5\r\nPlayed=1\r\n"},
      {"a section twice",
       "[Daily]\r\nPlayed=0\r\n\r\n[Today's deal]\r\nPlayed=0\r\n\r\n[Today's deal]\r\nPlayed=0\r\n"},
      {"a par under no code", "[Par]\r\nS3XWV5FWMZ=40 2.2\r\n"},
      {"a par without a score", "[Par]\r\n" + code + "=x 2.2\r\n"},
      {"a par without moves", "[Par]\r\n" + code + "=40\r\n"},
      {"a par's move off the board", "[Par]\r\n" + code + "=40 2.100\r\n"},
      {"a par's move with a time", "[Par]\r\n" + code + "=40 2.2:500\r\n"},
      {"a par's timer skip", "[Par]\r\n" + code + "=40 t\r\n"},
      {"pars twice", "[Par]\r\n" + code + "=40 s\r\n\r\n[Par]\r\n" + code + "=40 s\r\n"},
  };
  for (const auto& [what, text] : cases) {
    // Declared anew for each case, so a message left by an earlier refusal cannot pass for this
    // one's.
    std::string why;
    EXPECT_FALSE(TRecords::FromDocument(*Document(text), kToday, why)) << what;
    EXPECT_FALSE(why.empty()) << what;
    // The reason has to fit on a single line.
    EXPECT_EQ(why.find('\n'), std::string::npos) << what;
  }
  std::string why;
  // A section with an unknown name is no ground for refusal, whatever its keys hold.
  EXPECT_TRUE(TRecords::FromDocument(*Document("[Other]\r\nx=y\r\n"), kToday, why)) << why;
}

TEST(ChartScale, SpansZeroAndTheScoresAndIsNeverEmpty) {
  struct TCase {
    std::vector<int32_t> scores;
    TChartScale scale;
  };
  // Zero is always inside the scale: scores all below it give a top of 0, scores all above it a
  // bottom of 0. With no scores, or only zeros, the top becomes 1 so that the span is not zero.
  const std::vector<TCase> cases = {
      {{}, {0, 1}},     {{-245, -238, -7}, {-245, 0}}, {{12}, {0, 12}}, {{-7}, {-7, 0}}, {{5, 5, 5}, {0, 5}},
      {{0, 0}, {0, 1}}, {{-30, 60}, {-30, 60}},
  };
  for (const TCase& c : cases) {
    const TChartScale scale = ChartScaleOf(c.scores);
    EXPECT_EQ(scale, c.scale) << c.scores.size();
    for (const int32_t score : c.scores) {
      EXPECT_GE(scale.Fraction(score), 0.0);
      EXPECT_LE(scale.Fraction(score), 1.0);
    }
  }
  // With all scores negative the zero line lies at the top of the chart, with all positive at the
  // bottom.
  EXPECT_DOUBLE_EQ(ChartScaleOf({-245, -7}).Fraction(0), 1.0);
  EXPECT_DOUBLE_EQ(ChartScaleOf({12}).Fraction(0), 0.0);
}

}  // namespace
