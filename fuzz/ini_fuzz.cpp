// libFuzzer target: any bytes as config.ini, through the INI reader and writer and the settings store.
//
// Checked for every input, besides the sanitizers' own checks:
// - reading never fails and writing the document back gives exactly its text;
// - read, write, read again gives the same text (a round trip), with one limit of the format: an entry
//   whose "key=value" line itself looks like "[...]" reads back as a section header. The text written
//   after that second read must then round-trip exactly;
// - the settings store leaves an existing file untouched when it loads, keeps every value in its range,
//   and reads the same values back after saving.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ini/ini.h"
#include "settings/settings.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "ini_fuzz: property broken: %s\n", what);
  std::abort();
}

// A private working directory on a memory file system when there is one (saving flushes to the disk,
// which would make every run wait for it), removed when the fuzzer exits.
void EnterScratchDir() {
  static std::filesystem::path dir;
  if (!dir.empty()) return;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  std::string pattern = (base / "tessaly-fuzz-XXXXXX").string();
  Check(::mkdtemp(pattern.data()) != nullptr, "a scratch directory can be made");
  dir = pattern;
  std::filesystem::current_path(dir);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  });
}

std::string ReadBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const char* path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::shared_ptr<TLumoIni> LoadFile(const char* path) {
  auto ini = TLumoIni::Create(path);
  ini->Load();
  return ini;
}

// The text of `ini` written to `path` with Save(1), read back from the file.
std::string SaveAndRead(TLumoIni& ini, const char* path) {
  ini.Filename = path;
  ini.Save(1);
  Check(!ini.LastSaveFailed, "saving succeeds");
  return ReadBytes(path);
}

// True when some entry's written line would read back as a section header.
bool HasHeaderLikeEntry(const TLumoIni& ini) {
  for (const auto& section : ini.Sections->_Sections) {
    for (const auto& [key, value] : section->Values) {
      const std::string line = cleanVal(key + "=" + value);
      if (line.size() >= 2 && line.front() == '[' && line.back() == ']') return true;
    }
  }
  return false;
}

void CheckDocumentRoundTrip() {
  const auto first = LoadFile("config.ini");
  const std::string text = first->GetIniText();
  Check(SaveAndRead(*first, "first.ini") == text, "the file written holds exactly the document's text");

  const auto second = LoadFile("first.ini");
  const std::string again = second->GetIniText();
  if (!HasHeaderLikeEntry(*first)) {
    Check(again == text, "read, write, read again gives the same text");
    return;
  }
  Check(!HasHeaderLikeEntry(*second), "header-like entries turn into headers on the second read");
  Check(SaveAndRead(*second, "second.ini") == again, "the second text is written exactly");
  Check(LoadFile("second.ini")->GetIniText() == again, "the second text round-trips");
}

struct Values {
  int height, glass, width, rows, movetime, moves, skips;
  float fade;
  bool operator==(const Values&) const = default;
};

Values Current() {
  return {pzSettings::Height,   pzSettings::Glass, pzSettings::GameWidth, pzSettings::GameHeight,
          pzSettings::Movetime, pzSettings::Moves, pzSettings::Skips,     pzSettings::FadeTime};
}

void CheckSettings(const std::string& bytes) {
  pzSettings::Load();
  Check(ReadBytes("config.ini") == bytes, "loading leaves an existing file untouched");
  const Values loaded = Current();
  Check(loaded.height >= 200 && loaded.height <= 4000, "Height in range");
  Check(loaded.glass == 0 || loaded.glass == 1, "Glass is 0 or 1");
  Check(loaded.fade >= 0 && loaded.fade <= 600, "FadeTime in range");
  Check(loaded.width >= 3 && loaded.width <= 100 && loaded.rows >= 3 && loaded.rows <= 100, "board in range");
  Check(loaded.movetime >= 1, "Time limit in range");
  Check(loaded.moves >= -1 && loaded.moves <= 100000, "Moves in range");
  Check(loaded.skips >= -1, "Skips in range");
  Check(pzSettings::Seed == 0, "Seed is 0 after loading");

  pzSettings::ini->Save(1);
  Check(!pzSettings::ini->LastSaveFailed, "settings save");
  Check(ReadBytes("config.ini") == pzSettings::ini->GetIniText(), "the settings file holds the document");
  pzSettings::Load();
  Check(Current() == loaded, "the same settings are read back after saving");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterScratchDir();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WriteBytes("config.ini", bytes);
  CheckDocumentRoundTrip();
  CheckSettings(bytes);
  return 0;
}
