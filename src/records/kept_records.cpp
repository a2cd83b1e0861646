// The records file: read once at start-up, written whole when a recorded game has ended or a par is found;
// the listener that collects each game's moves from the owner of the game in play; and the search of the
// pars the games kept lack.
#include "records/kept_records.h"

#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "ini/ini.h"
#include "midend/game_listener.h"
#include "midend/midend.h"
#include "midend/par_watch.h"
#include "platform/background.h"
#include "platform/platform.h"
#include "play/game_code.h"
#include "play/modes.h"
#include "play/par_search.h"
#include "settings/best_scores.h"
#include "settings/settings.h"
#include "store/file_work.h"
#include "store/store.h"

namespace {

// The search of a par a kept game lacks: the deal's code, what the search thread fills, and whether it was
// asked to stop (it is then kept until its thread has ended, and nothing is taken from it).
struct TParFill {
  std::string code;
  std::shared_ptr<std::optional<TParResult>> result;
  std::unique_ptr<pzBackgroundWork> work;
  bool stopped = false;
};

struct TKept {
  TRecords records;
  // Whether records.ini may be written: not when it was refused at start-up or turned into something else.
  bool writable = false;
  int32_t ended = 0;
  TParFill fill;
  // Codes of games kept whose deal has no par (its pieces are not known from its start).
  std::set<std::string> withoutPar;
  // True once every game of the ten best has its par or has none, until the records change.
  bool parsSettled = false;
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
  kept.parsSettled = false;
}

void Write() {
  const TKept& kept = Kept();
  const std::string path = pzRecords::Path();
  if (kept.writable && !path.empty())
    pzStore::Replace(path, kept.records.ToDocument(kMaxKeptFileBytes)->GetIniText());
}

TRecordPar RecordParOf(const TParResult& found) { return TRecordPar{found.score, found.moves}; }

// Keeps a par found for the deal of code with the records as the file has them now, and writes the file
// when that changes a game kept. True when it changed the records.
bool KeepPar(const std::string& code, const TParResult& found) {
  TKept& kept = Kept();
  Refresh();
  if (!kept.records.Keeps(code) || !kept.records.SetPar(code, RecordParOf(found))) return false;
  Write();
  return true;
}

// Starts the search of the first game of the ten best (of first's table first) whose par is not kept;
// false when none is left.
bool StartNextParSearch(RecordTable first) {
  TKept& kept = Kept();
  for (int t = 0; t < kRecordTables; ++t) {
    const auto table = static_cast<RecordTable>((static_cast<int>(first) + t) % kRecordTables);
    for (const TRecordEntry* entry : kept.records.Table(table).Best()) {
      const std::string& code = entry->code;
      if (code.empty() || kept.records.ParOf(code) != nullptr || kept.withoutPar.count(code) != 0) continue;
      std::string why;
      const auto setup = ReadGameCode(code, why);
      // The deal is read here, on the thread that deals, so that the search never touches the generator.
      auto deal = setup ? ParDealOf(*setup) : std::nullopt;
      if (!deal) {
        kept.withoutPar.insert(code);
        continue;
      }
      auto result = std::make_shared<std::optional<TParResult>>();
      kept.fill.code = code;
      kept.fill.result = result;
      kept.fill.work = std::make_unique<pzBackgroundWork>(
          [result, deal = std::move(*deal)](const std::atomic<bool>& stop) {
            *result = FindPar(deal, &stop);
          });
      return true;
    }
  }
  return false;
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
    pzRecords::StopFindingPars();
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
    kept.parsSettled = false;
    // The par of its deal, when the search of the game in play is done by its end.
    if (!record.code.empty() && kept.records.ParOf(record.code) == nullptr) {
      if (const TParResult* par = pzParWatch::Instance()->ParOf(record.setup))
        kept.records.SetPar(record.code, RecordParOf(*par));
    }
    Write();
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

bool pzRecords::FindMissingPars(RecordTable first) {
  TKept& kept = Kept();
  bool found = false;
  if (kept.fill.work) {
    if (!kept.fill.work->Done()) return false;
    const TParFill fill = std::exchange(kept.fill, TParFill{});
    if (!fill.stopped && *fill.result) found = KeepPar(fill.code, **fill.result);
  }
  if (!kept.parsSettled && !StartNextParSearch(first)) kept.parsSettled = true;
  return found;
}

void pzRecords::StopFindingPars() {
  TParFill& fill = Kept().fill;
  if (!fill.work) return;
  fill.work->Stop();
  fill.stopped = true;
}

bool pzRecords::FindingPars() {
  const TParFill& fill = Kept().fill;
  return fill.work && !(fill.stopped && fill.work->Done());
}

int32_t pzRecords::GamesEnded() { return Kept().ended; }
