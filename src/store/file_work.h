// What the store does on the disk: reading a kept file with its limits, and doing to one file, under the
// directory lock, everything asked of it since the last time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TLumoIni;

// The largest kept file read. The game writes far less; this leaves room for any hand edit while keeping
// the memory and time a hostile file costs small.
inline constexpr std::uintmax_t kMaxKeptFileBytes = 64 * 1024;

// Reads the file at path into a new document bound to it. Something there that is not read (a directory, a
// FIFO, a device, a link loop, a file over the size limit or one that cannot be read) is told on stderr in
// one line and sets refused; nothing at the path gives an empty document.
std::shared_ptr<TLumoIni> ReadKeptFile(const std::string& path, bool& refused);

// A value put into a file as the file is at the moment of saving.
struct TFileChange {
  std::string section;
  std::string key;
  std::string text;
  // Whether text may replace what the file holds under the key now (stored: empty when absent); null:
  // always.
  bool (*replaces)(const std::string& stored, const std::string& text) = nullptr;
};

// What one file is to become.
struct TFileWork {
  std::string path;
  // What happens to the file as a whole, before the changes.
  enum class Whole {
    kNone,
    kCreate,   // text becomes the file, where nothing is at the path yet
    kReplace,  // text becomes the file
    kRemove,   // the file goes, if it holds markValue under markSection / markKey
  };
  Whole whole = Whole::kNone;
  std::string text;
  std::string markSection;
  std::string markKey;
  std::string markValue;
  // Values put into the file as it is then, after filling in its defaults.
  std::vector<TFileChange> changes;
  void (*defaults)(const std::shared_ptr<TLumoIni>& document) = nullptr;
};

// How far the work got.
struct TFileOutcome {
  bool whole = true;    // the whole-file step was done (or there was none)
  bool changes = true;  // the changes reached the file (or there were none)
};

// Does the work under the lock of the file's directory; every problem is told on stderr in one line.
TFileOutcome DoFileWork(const TFileWork& work);
