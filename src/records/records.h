// The records of games played: for Standard, Survival and today's deal, the ten best games and the last
// thirty, each with its score, date, code and moves, how many were played, the par of their deals, and their
// INI document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/daily.h"
#include "play/game_events.h"
#include "play/par_search.h"

class TLumoIni;

// The tables of records, in the order the records screen pages through them.
enum class RecordTable { kStandard, kSurvival, kDaily };
inline constexpr int kRecordTables = 3;
// The table's section in records.ini and its name on the records screen ("Standard", "Today's deal").
const char* RecordTableName(RecordTable table);

// One move of a recorded game: a placement with the cell the piece's box was centred on, or a skip by the
// player or by the timer; with the milliseconds it took.
struct TRecordMove {
  bool skipped = false;
  SkipCause cause = SkipCause::kPlayer;
  // The cell of a placement; -1, -1 for a skip.
  int32_t x = -1;
  int32_t y = -1;
  int32_t elapsed = 0;
  friend bool operator==(const TRecordMove&, const TRecordMove&) = default;
};

// One game a table keeps.
struct TRecordEntry {
  // Its number among the table's games, from 1 in the order they ended; 0 for the best score kept before
  // there were records (config.ini's), which has no date.
  int32_t number = 0;
  // The day it was played (for today's deal, the deal's day); none only for the best score from before.
  std::optional<TDate> date;
  int32_t score = 0;
  // Its game code; empty when it has none.
  std::string code;
  // Its moves in order. Not whole when the game was continued from an earlier run (the moves before are not
  // known) or its moves were too many to keep: then `whole` is false and moves holds those after the gap.
  std::vector<TRecordMove> moves;
  bool whole = true;
  friend bool operator==(const TRecordEntry&, const TRecordEntry&) = default;
};

// The games one table keeps: the ten best and the last thirty (a game may be both), and the count of all.
class TRecordList {
 public:
  static constexpr size_t kBest = 10;
  static constexpr size_t kLast = 30;
  // The most entries a table can hold: the best score from before, the ten best and the last thirty.
  static constexpr size_t kMaxEntries = kBest + kLast + 1;

  // Adds a game that ended: it gets the next number (games played goes up by one); the entries neither among
  // the ten best nor among the last thirty are forgotten. Returns its number.
  int32_t Add(TRecordEntry entry);
  // Adds the best score kept before there were records: number 0, no date, no code, no moves.
  void AddFromBefore(int32_t score);
  // The ten best, best first; equal scores in the order played (the best score from before first).
  std::vector<const TRecordEntry*> Best() const;
  // The last thirty games played, the oldest first (the best score from before is none of them).
  std::vector<const TRecordEntry*> Last() const;
  // Every entry kept, by number: what a replay of any of them needs (its code and moves).
  const std::vector<TRecordEntry>& Entries() const { return entries_; }
  // Games played, the forgotten ones included.
  int32_t Played() const { return played_; }
  // The number of the latest game; 0 before the first.
  int32_t Latest() const { return played_; }
  // The average score of the last ten games played; none before the first.
  std::optional<double> AverageOfLastTen() const;

 private:
  friend class TRecords;
  void Forget();

  std::vector<TRecordEntry> entries_;
  int32_t played_ = 0;
};

// A move as records.ini writes it: "2.3:4500" (placed on column 2, row 3 after 4.5 s), "s:1200" (skipped by
// the player), "t:25000" (by the timer).
std::string MoveText(const TRecordMove& move);
// The move a text is; none for any text MoveText does not write (a cell outside 0 to 99).
std::optional<TRecordMove> ReadMove(std::string_view text);

// The par of a kept game's deal: the best score the search found and the game that reaches it.
struct TRecordPar {
  int32_t score = 0;
  std::vector<TParMove> moves;
  friend bool operator==(const TRecordPar&, const TRecordPar&) = default;
};

// The records of all tables.
class TRecords {
 public:
  TRecordList& Table(RecordTable table) { return tables_[static_cast<size_t>(table)]; }
  const TRecordList& Table(RecordTable table) const { return tables_[static_cast<size_t>(table)]; }

  // The par kept for the deal of a game code; null when none is.
  const TRecordPar* ParOf(const std::string& code) const;
  // Keeps the par of the deal of a game code. Returns false when it was kept already as it is.
  bool SetPar(const std::string& code, TRecordPar par);
  // Whether a game kept in any table has this code.
  bool Keeps(const std::string& code) const;

  // The records as a document: a section a table that has games ("[Standard]"), with "Played" and one key
  // a game under its number ("3=2027-01-04 -35 S3W49RJB22 2.2:1800 s:900 ..."; "-" for no date or no code,
  // "..." before moves that are not whole). Bound to no file. Its text stays within maxBytes: the moves of
  // the games with most moves are left out (those games then not whole) until it does.
  // The pars of the deals of the games kept follow in "[Par]", under their codes, each its score and its
  // moves ("S3W49RJB22=455 2.2 3.1 s 4.0"; "s" a skip); pars are left out only once no moves are left to
  // leave out, for a par can be searched again and a game's moves cannot.
  std::shared_ptr<TLumoIni> ToDocument(size_t maxBytes) const;
  // The records a document holds; none, with the first fault in why ("[Standard] 3 has no score"), when
  // anything in it is not a record: a section written twice, a key that is neither Played nor a game's
  // number, more games than a table keeps, a number above Played, a date that is not one, after today or
  // before an earlier game's, a score out of 32 bits, a code that is not valid, a move that is none; in
  // "[Par]", a key that is not a code, a par without a score or moves, or more pars than games are kept.
  // Sections of other names are left alone.
  static std::optional<TRecords> FromDocument(const TLumoIni& document, const TDate& today, std::string& why);

 private:
  TRecordList tables_[kRecordTables];
  std::map<std::string, TRecordPar> pars_;
};
