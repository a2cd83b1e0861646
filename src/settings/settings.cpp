// The settings store: config.ini read into class-wide values at start-up, each setter clamping and saving.
#include "settings/settings.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "ini/ini.h"
#include "store/store.h"
#include "textcolour/palette.h"

int pzSettings::Height = 0;
int pzSettings::Glass = 0;
float pzSettings::FadeTime = 0.0f;
int pzSettings::GameWidth = 0;
int pzSettings::GameHeight = 0;
int pzSettings::Movetime = 0;
int pzSettings::Moves = 0;
int pzSettings::Skips = 0;
int pzSettings::Seed = 0;
int pzSettings::Look = 0;
std::shared_ptr<TLumoIni> pzSettings::ini;

namespace {

constexpr char kFileName[] = "config.ini";
constexpr char kDisplay[] = "Display";
constexpr char kGame[] = "Game";
// Not among the stored defaults: a file gets it only once the player chooses a look.
constexpr char kLookKey[] = "Look";

// The ranges the game runs with. Values read from a hand-edited file are brought into them in memory
// (the file keeps what the user wrote); the setters never leave them.
constexpr int kMinHeight = 200;
constexpr int kMaxHeight = 4000;
constexpr int kMaxFade = 600;
constexpr int kMinMoves = 3;
constexpr int kMaxMoves = 100000;
constexpr int kUnlimited = -1;
constexpr int kMinMovetime = 1;

// The stored settings with their default texts, in the order they are read: "Display" first, so a new file
// holds it before "Game".
struct TStoredSetting {
  const char* section;
  const char* key;
  const char* def;
};
constexpr TStoredSetting kStored[] = {
    {kDisplay, "Height", "500"}, {kDisplay, "Glass", "1"}, {kDisplay, "FadeDuration", "20"},
    {kGame, "Width", "5"},       {kGame, "Height", "5"},   {kGame, "Time limit", "25000"},
    {kGame, "Moves", "35"},      {kGame, "Skips", "3"},
};

// Gives every stored setting that the document lacks, or holds empty, its default text.
void FillDefaults(const std::shared_ptr<TLumoIni>& document) {
  for (const auto& setting : kStored) IniLoadDef(document, setting.section, setting.key, setting.def);
}

// The number of the look named by text, ignoring the case of ASCII letters; Classic for any other text.
int LookFromName(const std::string& text) {
  const auto sameLetters = [](char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
  };
  for (int look = 0; look < kLookCount; ++look) {
    const std::string_view name = kLookNames[look];
    if (std::equal(name.begin(), name.end(), text.begin(), text.end(), sameLetters)) return look;
  }
  return 0;
}

int LoadInt(const char* section, const char* key) {
  return TextToInt(pzSettings::ini->GetSectionValue(section, key));
}

void PutValue(TLumoIni& document, const std::string& section, const std::string& key,
              const std::string& text) {
  if (!document.GetSection(section)) document.AddSection(section);
  document.SetSectionValue(section, key, text);
}

}  // namespace

int pzSettings::Load() {
  // Every save of the file fills in the keys it lacks, as the first start writes them.
  ini = pzStore::Read(kFileName, FillDefaults);
  FillDefaults(ini);
  Height = std::clamp(LoadInt(kDisplay, "Height"), kMinHeight, kMaxHeight);
  Glass = LoadInt(kDisplay, "Glass") != 0 ? 1 : 0;
  FadeTime = static_cast<float>(std::clamp(LoadInt(kDisplay, "FadeDuration"), 0, kMaxFade));
  GameWidth = std::clamp(LoadInt(kGame, "Width"), kMinBoard, kMaxBoard);
  GameHeight = std::clamp(LoadInt(kGame, "Height"), kMinBoard, kMaxBoard);
  Movetime = std::max(LoadInt(kGame, "Time limit"), kMinMovetime);
  Moves = std::clamp(LoadInt(kGame, "Moves"), kUnlimited, kMaxMoves);
  Skips = std::max(LoadInt(kGame, "Skips"), kUnlimited);
  Seed = 0;
  Look = LookFromName(ini->GetSectionValue(kDisplay, kLookKey));
  // Creates the file on the first start; an existing file is left as it is.
  pzStore::Create(kFileName, ini->GetIniText());
  return 0;
}

bool pzSettings::StoreValue(const std::string& section, const std::string& key, const std::string& text,
                            Replaces replaces) {
  if (!ini) return false;
  PutValue(*ini, section, key, text);
  const bool saved = pzStore::Put(ini->Filename, section, key, text, replaces);
  ini->LastSaveFailed = !saved;
  return saved;
}

std::string pzSettings::ValueInFile(const std::string& section, const std::string& key) {
  if (!ini) return {};
  return pzStore::ReadNow(ini->Filename)->GetSectionValue(section, key);
}

int pzSettings::ToggleGlass() {
  Glass = 1 - Glass;
  StoreValue(kDisplay, "Glass", std::to_string(Glass));
  return Glass;
}

int pzSettings::SetFadeTime(int t) {
  FadeTime = static_cast<float>(std::clamp(t, 0, kMaxFade));
  StoreValue(kDisplay, "FadeDuration", FloatToText(FadeTime));
  return static_cast<int>(FadeTime);
}

int pzSettings::SetMoves(int m) {
  // Stepping down from 3 means unlimited; stepping up from unlimited (0) means 3.
  if (m == 0) m = kMinMoves;
  Moves = m < kMinMoves ? kUnlimited : std::min(m, kMaxMoves);
  StoreValue(kGame, "Moves", std::to_string(Moves));
  return Moves;
}

int pzSettings::SetGameWidth(int w) {
  GameWidth = std::clamp(w, kMinBoard, kMaxBoard);
  StoreValue(kGame, "Width", std::to_string(GameWidth));
  return GameWidth;
}

int pzSettings::SetGameHeight(int h) {
  GameHeight = std::clamp(h, kMinBoard, kMaxBoard);
  StoreValue(kGame, "Height", std::to_string(GameHeight));
  return GameHeight;
}

int pzSettings::SetSeed(int s) {
  Seed = s;
  return Seed;
}

int pzSettings::SetSkips(int s) {
  Skips = std::max(s, kUnlimited);
  StoreValue(kGame, "Skips", std::to_string(Skips));
  return Skips;
}

int pzSettings::SetLook(int l) {
  Look = ((l % kLookCount) + kLookCount) % kLookCount;
  // A player who never leaves Classic keeps a file without the key.
  const bool inFile = ini && !ini->GetSectionValue(kDisplay, kLookKey).empty();
  if (Look != 0 || inFile) StoreValue(kDisplay, kLookKey, LookName(Look));
  return Look;
}

const char* pzSettings::LookName(int l) { return kLookNames[l >= 0 && l < kLookCount ? l : 0]; }
