// The records file: read once at start-up, written whole when a recorded game has ended; and the listener
// that collects each game's moves from the owner of the game in play.
#include "records/kept_records.h"

#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ini/ini.h"
#include "midend/game_listener.h"
#include "midend/midend.h"
#include "platform/platform.h"
#include "play/modes.h"
#include "settings/best_scores.h"
#include "settings/settings.h"
#include "store/file_work.h"
#include "store/store.h"

namespace {

struct TKept {
  TRecords records;
  // Whether records.ini may be written: not when it was refused at start-up or turned into something else.
  bool writable = false;
  int32_t ended = 0;
};

TKept& Kept() {
  static TKept kept;
  return kept;
}

// The records as they start without a file: the best score of each mode from config.ini, with no date.
TRecords FromBefore() {
  TRecords records;
  for (const auto& [table, mode] : {std::pair{RecordTable::kStandard, GameMode::Standard},
                                    std::pair{RecordTable::kSurvival, GameMode::Survival}}) {
    if (const auto best = pzBestScores::Get(RulesOf(mode).name)) records.Table(table).AddFromBefore(*best);
  }
  return records;
}

// Before a game is added: another copy of the game may have recorded one since, so it is added to the file
// as it is now. A file that no longer reads whole and valid is told on stderr and never written.
void Refresh() {
  TKept& kept = Kept();
  const std::string path = pzRecords::Path();
  const auto today = pzMidend::Today();
  if (!kept.writable || path.empty() || !today || FileKind(path) != FILETYPE_FILE) return;
  std::string why;
  auto now = TRecords::FromDocument(*pzStore::ReadNow(path), *today, why);
  if (!now) {
    std::cerr << "tessaly: not writing the records in " << path << ": " << why << '\n';
    kept.writable = false;
    return;
  }
  kept.records = std::move(*now);
}

// The table a game that ended is recorded in; none for games that keep no records (Custom, Hotseat, codes,
// practice).
std::optional<RecordTable> TableOf(const TGameRecord& record) {
  if (record.dailyResult && record.daily) return RecordTable::kDaily;
  if (record.deal != TDeal::kMode) return std::nullopt;
  if (record.setup.mode == GameMode::Standard) return RecordTable::kStandard;
  if (record.setup.mode == GameMode::Survival) return RecordTable::kSurvival;
  return std::nullopt;
}

class TRecordsListener : public pzGameListener {
 public:
  void OnGameBegun(const pzGame& /*game*/, TDeal /*deal*/, bool continued) override {
    moves_.clear();
    // The moves made before the game was kept and continued are not known.
    whole_ = !continued;
  }

  void OnGameEvent(const pzGame& /*game*/, const TGameEvent& event) override {
    if (event.kind == GameEventKind::kPlaced) {
      moves_.push_back({false, SkipCause::kPlayer, event.x, event.y, event.elapsed});
    } else if (event.kind == GameEventKind::kSkipped) {
      moves_.push_back({true, event.cause, -1, -1, event.elapsed});
    } else if (event.kind == GameEventKind::kOver) {
      ++Kept().ended;
    }
  }

  void OnGameRecorded(const pzGame& /*game*/, const TGameRecord& record) override {
    const auto table = TableOf(record);
    const auto today = pzMidend::Today();
    if (!table || !today) return;
    TRecordEntry entry;
    entry.date = *table == RecordTable::kDaily ? record.daily : today;
    entry.score = record.score;
    entry.code = record.code;
    entry.moves = std::move(moves_);
    entry.whole = whole_;
    moves_.clear();
    TKept& kept = Kept();
    Refresh();
    kept.records.Table(*table).Add(std::move(entry));
    const std::string path = pzRecords::Path();
    if (kept.writable && !path.empty())
      pzStore::Replace(path, kept.records.ToDocument(kMaxKeptFileBytes)->GetIniText());
  }

  void OnGameLeft(const pzGame& /*game*/) override { moves_.clear(); }

 private:
  std::vector<TRecordMove> moves_;
  bool whole_ = true;
};

}  // namespace

std::string pzRecords::Path() {
  if (!pzSettings::ini) return std::string();
  const std::string& settings = pzSettings::ini->Filename;
  const size_t slash = settings.find_last_of('/');
  return slash == std::string::npos ? kFileName : settings.substr(0, slash + 1) + kFileName;
}

int pzRecords::Load() {
  static const auto listener = std::make_shared<TRecordsListener>();
  pzMidend::AddListener(listener);
  TKept& kept = Kept();
  kept = TKept{};
  kept.records = FromBefore();
  const std::string path = Path();
  if (path.empty()) return 0;
  const bool absent = FileKind(path) == FILETYPE_NONE;
  const auto document = pzStore::Read(path);
  if (pzStore::Refused(path)) return 0;  // the store has told why
  if (absent) {
    kept.writable = true;
    return 0;
  }
  std::string why = "the clock gives no date today";
  const auto today = pzMidend::Today();
  auto records = today ? TRecords::FromDocument(*document, *today, why) : std::nullopt;
  if (!records) {
    std::cerr << "tessaly: not using the records in " << path << ": " << why << '\n';
    return 0;
  }
  kept.records = std::move(*records);
  kept.writable = true;
  return 0;
}

const TRecords& pzRecords::Current() { return Kept().records; }

int32_t pzRecords::GamesEnded() { return Kept().ended; }
