// The store's files and its writer: what is asked of each file is kept until it is done, by a thread beside
// the frame loop once the writer runs, or at once where it is asked for until then.
#include "store/store.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "ini/ini.h"
#include "store/file_work.h"

namespace {

// What is asked of one file and not done yet. Every request has a stamp, so that once work is done, what was
// asked again while it ran is told apart from what it did.
struct TPending {
  TFileWork work;
  uint64_t wholeStamp = 0;
  // One for each of work.changes.
  std::vector<uint64_t> changeStamps;
  // Refused when read at start-up: never written for the rest of the run.
  bool refused = false;
  // Asked for, and not yet taken up.
  bool waiting = false;
};

struct TStore {
  std::mutex mutex;
  // Work is waiting, or the writer is to stop.
  std::condition_variable asked;
  // Work was done.
  std::condition_variable done;
  std::map<std::string, TPending> files;
  std::thread writer;
  bool writing = false;
  bool stopping = false;
  // Files being worked on now.
  int working = 0;
  uint64_t stamps = 0;
  // The file last worked on: the writer goes on from the next, so that one file saved every frame keeps no
  // other waiting.
  std::string last;
};

TStore& Store() {
  static TStore store;
  return store;
}

// Takes up what is asked of the file, does it with the lock let go, and keeps what was asked meanwhile.
TFileOutcome Work(std::unique_lock<std::mutex>& lock, TStore& store, const std::string& path) {
  TPending& pending = store.files[path];
  const TFileWork work = pending.work;
  const uint64_t wholeStamp = pending.wholeStamp;
  const std::vector<uint64_t> changeStamps = pending.changeStamps;
  pending.waiting = false;
  ++store.working;
  store.last = path;
  lock.unlock();
  const TFileOutcome outcome = DoFileWork(work);
  lock.lock();
  --store.working;
  // A whole file that could not be written is not tried again: the next request brings the file up to date.
  if (pending.wholeStamp == wholeStamp) {
    pending.work.whole = TFileWork::Whole::kNone;
    pending.work.text.clear();
  }
  // Changes that could not be saved stay, and go with the next save of the file.
  if (outcome.changes) {
    for (size_t i = pending.changeStamps.size(); i-- > 0;) {
      if (std::find(changeStamps.begin(), changeStamps.end(), pending.changeStamps[i]) == changeStamps.end())
        continue;
      pending.work.changes.erase(pending.work.changes.begin() + static_cast<std::ptrdiff_t>(i));
      pending.changeStamps.erase(pending.changeStamps.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  store.done.notify_all();
  return outcome;
}

// The next file with work waiting, after the one last worked on; none when nothing waits.
const std::string* NextWaiting(const TStore& store) {
  const auto waiting = [](const auto& entry) { return entry.second.waiting; };
  const auto after = store.files.upper_bound(store.last);
  if (const auto found = std::find_if(after, store.files.end(), waiting); found != store.files.end())
    return &found->first;
  const auto found = std::find_if(store.files.begin(), after, waiting);
  return found == after ? nullptr : &found->first;
}

// The writer's life: work while any waits; stop once asked to and nothing waits.
void Write() {
  TStore& store = Store();
  std::unique_lock lock(store.mutex);
  for (;;) {
    if (const std::string* path = NextWaiting(store)) {
      Work(lock, store, std::string(*path));
    } else if (store.stopping) {
      return;
    } else {
      store.asked.wait(lock);
    }
  }
}

// What a request adds to a file's pending work.
enum class Part { kWhole, kChanges };

// Asks for work on the file: hands it to the writer, or does it at once without one. Whether the requested
// part reached the disk, or, with the writer, was handed over.
template <typename Ask>
bool Request(const std::string& path, Part part, Ask ask) {
  TStore& store = Store();
  std::unique_lock lock(store.mutex);
  TPending& pending = store.files[path];
  if (pending.refused) return false;
  pending.work.path = path;
  ask(pending, ++store.stamps);
  pending.waiting = true;
  if (store.writing) {
    store.asked.notify_one();
    return true;
  }
  const TFileOutcome outcome = Work(lock, store, path);
  return part == Part::kWhole ? outcome.whole : outcome.changes;
}

void AskWhole(TPending& pending, uint64_t stamp, TFileWork::Whole whole, const std::string& text) {
  pending.work.whole = whole;
  pending.work.text = text;
  pending.wholeStamp = stamp;
}

}  // namespace

std::shared_ptr<TLumoIni> pzStore::Read(const std::string& path, Defaults defaults) {
  bool refused = false;
  auto document = ReadKeptFile(path, refused);
  TStore& store = Store();
  const std::lock_guard lock(store.mutex);
  TPending& pending = store.files[path];
  pending = TPending{};
  pending.work.path = path;
  pending.work.defaults = defaults;
  pending.refused = refused;
  return document;
}

bool pzStore::Refused(const std::string& path) {
  TStore& store = Store();
  const std::lock_guard lock(store.mutex);
  const auto found = store.files.find(path);
  return found != store.files.end() && found->second.refused;
}

std::shared_ptr<TLumoIni> pzStore::ReadNow(const std::string& path) {
  if (Refused(path)) return TLumoIni::Create(path);
  bool refused = false;
  return ReadKeptFile(path, refused);
}

bool pzStore::Create(const std::string& path, const std::string& text) {
  return Request(path, Part::kWhole, [&](TPending& pending, uint64_t stamp) {
    AskWhole(pending, stamp, TFileWork::Whole::kCreate, text);
  });
}

bool pzStore::Put(const std::string& path, const std::string& section, const std::string& key,
                  const std::string& text, Replaces replaces) {
  return Request(path, Part::kChanges, [&](TPending& pending, uint64_t stamp) {
    auto& changes = pending.work.changes;
    const auto same = [&](const TFileChange& change) {
      return change.section == section && change.key == key;
    };
    const auto found = std::find_if(changes.begin(), changes.end(), same);
    if (found != changes.end()) {
      found->text = text;
      found->replaces = replaces;
      pending.changeStamps[static_cast<size_t>(found - changes.begin())] = stamp;
    } else {
      changes.push_back({section, key, text, replaces});
      pending.changeStamps.push_back(stamp);
    }
  });
}

bool pzStore::Replace(const std::string& path, const std::string& text) {
  return Request(path, Part::kWhole, [&](TPending& pending, uint64_t stamp) {
    AskWhole(pending, stamp, TFileWork::Whole::kReplace, text);
  });
}

bool pzStore::Remove(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& value) {
  return Request(path, Part::kWhole, [&](TPending& pending, uint64_t stamp) {
    AskWhole(pending, stamp, TFileWork::Whole::kRemove, std::string());
    pending.work.markSection = section;
    pending.work.markKey = key;
    pending.work.markValue = value;
  });
}

bool pzStore::StartWriter() {
  TStore& store = Store();
  {
    const std::lock_guard lock(store.mutex);
    if (store.writing) return true;
    try {
      store.writer = std::thread(Write);
    } catch (const std::system_error&) {
      return false;
    }
    store.writing = true;
  }
  // However the program ends normally (the frame loop's end, or at once from the menu), what is pending is
  // written first.
  static const bool stopsAtExit = std::atexit(StopWriter) == 0;
  (void)stopsAtExit;
  return true;
}

void pzStore::Flush() {
  TStore& store = Store();
  std::unique_lock lock(store.mutex);
  store.done.wait(lock, [&] { return store.working == 0 && NextWaiting(store) == nullptr; });
}

void pzStore::StopWriter() {
  TStore& store = Store();
  {
    const std::lock_guard lock(store.mutex);
    if (!store.writing || store.stopping) return;
    store.stopping = true;
  }
  store.asked.notify_all();
  store.writer.join();
  const std::lock_guard lock(store.mutex);
  store.writing = false;
  store.stopping = false;
}
