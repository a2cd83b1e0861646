// pzBackgroundWork: work on a thread of its own at the lowest priority, which no frame ever waits for.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class pzBackgroundWork {
 public:
  // The work: it looks at stop now and then, and returns soon once it is set.
  using TWork = std::function<void(const std::atomic<bool>& stop)>;

  // Starts the work at once, on a thread of its own at the lowest priority the system gives a thread
  // without privileges (nice 19 on Linux).
  explicit pzBackgroundWork(TWork work);
  // Asks the work to stop, as Stop does.
  ~pzBackgroundWork();
  pzBackgroundWork(const pzBackgroundWork&) = delete;
  pzBackgroundWork& operator=(const pzBackgroundWork&) = delete;

  // True once the work has returned; what it wrote before is then seen by the caller.
  bool Done() const;
  // Asks the work to stop and returns at once: the thread ends by itself when the work returns, and
  // keeps alive only what the work holds.
  void Stop();

  // Asks every work still running to stop and waits until their threads have ended, for at most `longest`:
  // a work that takes longer is left running. The program's exit does this by itself (for a moment at most),
  // so that it ends with no thread of a work still winding down.
  static void StopAll(std::chrono::milliseconds longest);

 private:
  struct TShared {
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
  };
  std::shared_ptr<TShared> shared_;
};
