// pzParWatch: the listener that searches the par of the deal in play, on a low-priority thread, from the
// moment the deal begins, and keeps today's par with the day's result.
#pragma once

#include <memory>
#include <optional>

#include "midend/game_listener.h"
#include "play/game_setup.h"
#include "play/par_search.h"

class pzBackgroundWork;

// A par found, with the deal it is the par of.
struct TFoundPar {
  TGameSetup setup;
  TParResult par;
};

class pzParWatch : public pzGameListener {
 public:
  pzParWatch();
  ~pzParWatch() override;
  // The program's one watch, which the application adds to the owner's listeners.
  static const std::shared_ptr<pzParWatch>& Instance();

  // A deal whose pieces are all known starts its search, unless it is the day's scored try and the day's par
  // is kept.
  void OnGameBegun(const pzGame& game, TDeal deal, bool continued) override;
  // Each event looks whether the search is done; the first time it is, today's par is kept.
  void OnGameEvent(const pzGame& game, const TGameEvent& event) override;
  void OnGameRecorded(const pzGame& game, const TGameRecord& record) override;
  // A game left before its par is found stops the search.
  void OnGameLeft(const pzGame& game) override;

  // The par last found: of the game in play, or of the one before it.
  const std::optional<TFoundPar>& Last() const { return last_; }
  // The par of the deal of setup when its search is done (taken first if it has just ended); null when the
  // par last found is another deal's or none is found yet.
  const TParResult* ParOf(const TGameSetup& setup);
  // True while a search runs, or has ended and its result is not taken yet.
  bool Searching() const { return work_ != nullptr; }
  // True when no search runs: none was started, or the one started is done (its result taken or not).
  bool Idle() const;

 private:
  // Takes the search's result once it is done.
  void Poll();

  struct TSearch;
  std::shared_ptr<TSearch> search_;
  std::unique_ptr<pzBackgroundWork> work_;
  std::optional<TFoundPar> last_;
};
