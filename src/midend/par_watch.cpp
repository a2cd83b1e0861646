// pzParWatch: the search of the deal in play started with it, looked at after each event, stopped when its
// deal is left, and today's par handed to the owner to keep.
#include "midend/par_watch.h"

#include <utility>

#include "midend/midend.h"
#include "platform/background.h"
#include "play/daily.h"
#include "play/game.h"

// What the search thread fills and the frame loop reads once the work is done.
struct pzParWatch::TSearch {
  TParDeal deal;
  TGameSetup setup;
  // The day whose par it is, for the day's scored try; none for any other deal (practice changes nothing
  // the day keeps).
  std::optional<TDate> day;
  std::optional<TParResult> result;
};

pzParWatch::pzParWatch() = default;
pzParWatch::~pzParWatch() = default;

const std::shared_ptr<pzParWatch>& pzParWatch::Instance() {
  static const auto watch = std::make_shared<pzParWatch>();
  return watch;
}

void pzParWatch::OnGameBegun(const pzGame& game, TDeal deal, bool /*continued*/) {
  work_.reset();  // a search of a deal before stops
  search_.reset();
  // The deal is read here, on the thread that deals, so that the search never touches the generator.
  auto found = ParDealOf(game._Setup);
  if (!found) return;
  auto search = std::make_shared<TSearch>();
  search->deal = std::move(*found);
  search->setup = game._Setup;
  const auto today = pzMidend::Today();
  if (deal == TDeal::kDaily && today && game._Setup == DailySetup(*today)) {
    search->day = today;
    // Found once: a day whose par is kept is not searched again.
    if (pzMidend::Results().ParOn(*today)) return;
  }
  search_ = search;
  work_ = std::make_unique<pzBackgroundWork>(
      [search](const std::atomic<bool>& stop) { search->result = FindPar(search->deal, &stop); });
}

void pzParWatch::Poll() {
  if (!work_ || !work_->Done()) return;
  work_.reset();
  const std::shared_ptr<TSearch> search = std::exchange(search_, nullptr);
  if (!search->result) return;
  last_ = TFoundPar{search->setup, std::move(*search->result)};
  if (search->day) pzMidend::RecordPar(*search->day, last_->par.score);
}

const TParResult* pzParWatch::ParOf(const TGameSetup& setup) {
  Poll();
  return last_ && last_->setup == setup ? &last_->par : nullptr;
}

bool pzParWatch::Idle() const { return !work_ || work_->Done(); }

void pzParWatch::OnGameEvent(const pzGame& /*game*/, const TGameEvent& /*event*/) { Poll(); }

void pzParWatch::OnGameRecorded(const pzGame& /*game*/, const TGameRecord& /*record*/) { Poll(); }

void pzParWatch::OnGameLeft(const pzGame& /*game*/) {
  Poll();
  work_.reset();
  search_.reset();
}
