// pzBackgroundWork: the thread, detached from the start so that nothing ever joins it, and its priority.
#include "platform/background.h"

#include <sys/resource.h>
#include <unistd.h>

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

}  // namespace

pzBackgroundWork::pzBackgroundWork(TWork work) : shared_(std::make_shared<TShared>()) {
  std::thread([shared = shared_, work = std::move(work)] {
    LowestPriority();
    work(shared->stop);
    shared->done.store(true, std::memory_order_release);
  }).detach();
}

pzBackgroundWork::~pzBackgroundWork() { Stop(); }

bool pzBackgroundWork::Done() const { return shared_->done.load(std::memory_order_acquire); }

void pzBackgroundWork::Stop() { shared_->stop.store(true, std::memory_order_relaxed); }
