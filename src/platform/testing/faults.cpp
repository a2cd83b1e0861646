// File faults by path fragment, installed as the file layer's refusal.
#include "platform/testing/faults.h"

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

}  // namespace

void InjectWriteFailure(const std::string& fragment) {
  InForce().write = fragment;
  fileRefusal = Refuse;
}

void InjectDenial(Denial what, const std::string& fragment) {
  (what == Denial::kNewFile ? InForce().newFile : InForce().openForWrite) = fragment;
  fileRefusal = Refuse;
}

}  // namespace platform
