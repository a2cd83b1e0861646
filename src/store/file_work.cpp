// The store's disk work: every kept file read one way and written one way, under the directory lock, so that
// two copies of the game take turns.
#include "store/file_work.h"

#include <iostream>

#include "ini/ini.h"
#include "platform/platform.h"

namespace {

void Report(const std::string& what) { std::cerr << "tessaly: " << what << '\n'; }

bool SaveText(const std::string& path, const std::string& text) {
  const std::string problem = SaveFileSafely(path, text);
  if (problem.empty()) return true;
  Report("cannot save " + path + ": " + problem);
  return false;
}

// Removes the file unless it holds another mark by now (another copy of the game kept its own there).
bool RemoveMarked(const TFileWork& work) {
  if (FileKind(work.path) != FILETYPE_FILE) return true;
  bool refused = false;
  const auto onDisk = ReadKeptFile(work.path, refused);
  if (refused || onDisk->GetSectionValue(work.markSection, work.markKey) != work.markValue) return true;
  const std::string problem = RemoveFileSafely(work.path);
  if (problem.empty()) return true;
  Report("cannot remove " + work.path + ": " + problem);
  return false;
}

bool DoWhole(const TFileWork& work) {
  switch (work.whole) {
    case TFileWork::Whole::kNone:
      return true;
    case TFileWork::Whole::kCreate:
      return FileKind(work.path) != FILETYPE_NONE || SaveText(work.path, work.text);
    case TFileWork::Whole::kReplace:
      return SaveText(work.path, work.text);
    case TFileWork::Whole::kRemove:
      return RemoveMarked(work);
  }
  return false;
}

// Puts the changes into the file as it is now, so that what another copy or a hand edit wrote stays.
bool DoChanges(const TFileWork& work) {
  if (work.changes.empty()) return true;
  bool refused = false;
  const auto onDisk = ReadKeptFile(work.path, refused);
  if (refused) return false;
  if (work.defaults != nullptr) work.defaults(onDisk);
  for (const TFileChange& change : work.changes) {
    if (change.replaces != nullptr &&
        !change.replaces(onDisk->GetSectionValue(change.section, change.key), change.text)) {
      continue;
    }
    if (!onDisk->GetSection(change.section)) onDisk->AddSection(change.section);
    onDisk->SetSectionValue(change.section, change.key, change.text);
  }
  return SaveText(work.path, onDisk->GetIniText());
}

}  // namespace

std::shared_ptr<TLumoIni> ReadKeptFile(const std::string& path, bool& refused) {
  auto document = TLumoIni::Create(path);
  document->MaxFileBytes = kMaxKeptFileBytes;
  if (FileKind(path) == FILETYPE_DIR) {
    refused = document->LastLoadRefused = true;
    Report("leaving " + path + " alone: it is a directory");
    return document;
  }
  document->Load();  // tells on stderr itself what it refuses
  refused = document->LastLoadRefused;
  return document;
}

TFileOutcome DoFileWork(const TFileWork& work) {
  // Under the directory lock, so that two copies of the game take turns.
  const TDirectoryLock lock(work.path);
  TFileOutcome outcome;
  outcome.whole = DoWhole(work);
  outcome.changes = DoChanges(work);
  return outcome;
}
