// pzRecords: the records kept in records.ini beside config.ini, the listener that records each game of
// Standard, Survival and today's deal as it ends, with its code, its moves and its deal's par, and the search
// of the pars that were not found by the end of their games.
#pragma once

#include <cstdint>
#include <string>

#include "records/records.h"

class pzRecords {
 public:
  pzRecords() = delete;

  static constexpr const char* kFileName = "records.ini";

  // Where the records are kept: records.ini beside config.ini; empty when no settings were loaded.
  static std::string Path();
  // Reads records.ini at start-up, after the settings, the best scores and the owner of the game in play,
  // and has the owner tell the listener every game from now on. Records that read whole and valid are shown;
  // a file that does not is told on stderr in one line and never written for the whole run (games are then
  // recorded for this run only). Until records.ini is first written, the best scores kept in config.ini
  // stand among the ten best without a date. Returns 0.
  static int Load();
  // The records: those read at start-up (none from a file that was refused) and recorded since. A replay
  // finds each kept game's code and moves in Current().Table(...).Entries().
  static const TRecords& Current();
  // Games that ended (of any mode) since Load.
  static int32_t GamesEnded();

  // A game whose par was not found by its end (left early, the search still running) gets it here: the ten
  // best of every table (those of `first` first) whose deal's pieces are all known and whose par is not kept
  // are searched one at a time on a low-priority thread, which no frame waits for, and each par found is
  // kept with the records and written to records.ini. Called once a frame while the records are shown; true
  // when a par was kept since the call before.
  static bool FindMissingPars(RecordTable first);
  // Asks that search to stop (the records are left, or a game begins and its own search goes first); its
  // thread ends by itself soon after, and the next call of FindMissingPars once it has starts it again.
  static void StopFindingPars();
  // True from the start of a search until its par is taken, or, once it was asked to stop, until its thread
  // has ended.
  static bool FindingPars();
};
