// pzBackgroundWork: the threads, joined once their work is done (or at the program's exit), and their
// priority.
#include "platform/background.h"

#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// The calling thread's nice value made the lowest (19); a system that refuses leaves it as it is.
void LowestPriority() {
#ifdef __linux__
  // On Linux a nice value belongs to a thread: the one of this thread's id.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
#endif
}

// The longest the program's exit waits for works asked to stop: each looks at its stop often.
constexpr std::chrono::milliseconds kLongestAtExit{500};

// The threads of the works, until they are joined.
struct TWorkers {
  struct TWorker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> stop;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::mutex mutex;
  // A work has returned.
  std::condition_variable returned;
  std::list<TWorker> workers;

  // Joins the threads whose work has returned (each is then only ending: nothing waits long).
  void JoinReturned(std::unique_lock<std::mutex>& lock) {
    std::list<TWorker> ended;
    for (auto it = workers.begin(); it != workers.end();) {
      const auto next = std::next(it);
      if (it->done->load()) ended.splice(ended.end(), workers, it);
      it = next;
    }
    lock.unlock();
    for (TWorker& worker : ended) worker.thread.join();
    lock.lock();
  }
};

// Never destroyed: a thread still running at the program's very end is left, not ended by a destructor.
TWorkers& Workers() {
  static TWorkers* const workers = new TWorkers;
  return *workers;
}

}  // namespace

pzBackgroundWork::pzBackgroundWork(TWork work) : shared_(std::make_shared<TShared>()) {
  TWorkers& workers = Workers();
  // Registered after the workers' list was made, so it runs before anything made earlier is destroyed.
  static const bool stopsAtExit = std::atexit([] { StopAll(kLongestAtExit); }) == 0;
  (void)stopsAtExit;
  // Both flags live as long as either side needs them.
  const std::shared_ptr<std::atomic<bool>> stop(shared_, &shared_->stop);
  const std::shared_ptr<std::atomic<bool>> done(shared_, &shared_->done);
  std::unique_lock lock(workers.mutex);
  workers.JoinReturned(lock);
  std::thread thread([shared = shared_, work = std::move(work)]() mutable {
    LowestPriority();
    work(shared->stop);
    work = nullptr;  // what the work holds is let go before it is said to be done
    TWorkers& all = Workers();
    {
      const std::lock_guard returnedLock(all.mutex);
      shared->done.store(true, std::memory_order_release);
    }
    all.returned.notify_all();
  });
  workers.workers.push_back({std::move(thread), stop, done});
}

pzBackgroundWork::~pzBackgroundWork() { Stop(); }

bool pzBackgroundWork::Done() const { return shared_->done.load(std::memory_order_acquire); }

void pzBackgroundWork::Stop() { shared_->stop.store(true, std::memory_order_relaxed); }

void pzBackgroundWork::StopAll(std::chrono::milliseconds longest) {
  TWorkers& workers = Workers();
  std::unique_lock lock(workers.mutex);
  for (auto& worker : workers.workers) worker.stop->store(true, std::memory_order_relaxed);
  workers.returned.wait_for(lock, longest, [&] {
    for (const auto& worker : workers.workers) {
      if (!worker.done->load()) return false;
    }
    return true;
  });
  workers.JoinReturned(lock);
  // What has not returned by now is left running, to end with the process.
  for (auto& worker : workers.workers) worker.thread.detach();
  workers.workers.clear();
}
