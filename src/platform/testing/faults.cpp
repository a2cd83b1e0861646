// File faults by path fragment, installed as the file layer's refusal.
#include "platform/testing/faults.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/files/refusals.h"

namespace platform {
namespace {

// The fragments in force, one per step; empty for none.
struct Fragments {
  std::string write;
  std::string newFile;
  std::string openForWrite;
};

Fragments& InForce() {
  static Fragments fragments;
  return fragments;
}

bool Matches(const std::string& path, const std::string& fragment) {
  // An empty string is found in every path, so without the first test a cleared fragment would
  // match everything.
  return !fragment.empty() && path.find(fragment) != std::string::npos;
}

bool Refuse(FileStep step, const std::string& path) {
  const Fragments& f = InForce();
  switch (step) {
    case FileStep::kWrite:
      return Matches(path, f.write);
    case FileStep::kNewFile:
      return Matches(path, f.newFile);
    case FileStep::kOpenForWrite:
      return Matches(path, f.openForWrite);
  }
  return false;
}

// The flushes held: which paths, how many are waiting now.
struct Holds {
  std::mutex mutex;
  std::condition_variable released;
  std::string fragment;
  int waiting = 0;
};

Holds& HeldFlushes() {
  static Holds holds;
  return holds;
}

void Hold(const std::string& path) {
  Holds& h = HeldFlushes();
  std::unique_lock lock(h.mutex);
  // Flushes of other paths go on at once and are not counted.
  if (!Matches(path, h.fragment)) return;
  ++h.waiting;
  // The wait gives up the mutex, so FlushHeld and ReleaseFlushes can run meanwhile. The condition
  // is checked on every wake-up, and after ten seconds the flush goes on even if its path still
  // matches.
  h.released.wait_for(lock, std::chrono::seconds(10), [&] { return !Matches(path, h.fragment); });
  --h.waiting;
}

}  // namespace

void InjectWriteFailure(const std::string& fragment) {
  // Replaces the previous fragment; an empty one ends write refusals, while Refuse stays installed
  // for the other steps.
  InForce().write = fragment;
  fileRefusal = Refuse;
}

void InjectDenial(Denial what, const std::string& fragment) {
  (what == Denial::kNewFile ? InForce().newFile : InForce().openForWrite) = fragment;
  fileRefusal = Refuse;
}

void HoldFlushes(const std::string& fragment) {
  {
    const std::lock_guard lock(HeldFlushes().mutex);
    HeldFlushes().fragment = fragment;
  }
  flushHold = Hold;
}

bool FlushHeld() {
  const std::lock_guard lock(HeldFlushes().mutex);
  return HeldFlushes().waiting > 0;
}

void ReleaseFlushes() {
  {
    const std::lock_guard lock(HeldFlushes().mutex);
    // Cleared under the mutex, so a flush cannot check the old fragment and then miss the
    // notification before it starts waiting.
    HeldFlushes().fragment.clear();
  }
  HeldFlushes().released.notify_all();
}

}  // namespace platform
