// The settings store: config.ini read into class-wide values at start-up, each setter clamping and saving.
#include "menu/settings.h"

#include <algorithm>
#include <string>

#include "ini/ini.h"

int pzSettings::Height = 0;
int pzSettings::Glass = 0;
float pzSettings::FadeTime = 0.0f;
int pzSettings::GameWidth = 0;
int pzSettings::GameHeight = 0;
int pzSettings::Movetime = 0;
int pzSettings::Moves = 0;
int pzSettings::Skips = 0;
int pzSettings::Seed = 0;
std::shared_ptr<TLumoIni> pzSettings::ini;

namespace {

constexpr char kFileName[] = "config.ini";
constexpr char kDisplay[] = "Display";
constexpr char kGame[] = "Game";

// The ranges the game runs with. Values read from a hand-edited file are brought into them in memory
// (the file keeps what the user wrote); the setters never leave them.
constexpr int kMinHeight = 200;
constexpr int kMaxHeight = 4000;
constexpr int kMaxFade = 600;
constexpr int kMinBoard = 3;
constexpr int kMaxBoard = 100;
constexpr int kMinMoves = 3;
constexpr int kMaxMoves = 100000;
constexpr int kUnlimited = -1;
constexpr int kMinMovetime = 1;

int LoadInt(const char* section, const char* key, const char* def) {
  return TextToInt(IniLoadDef(pzSettings::ini, section, key, def));
}

// Writes one value into the document and the whole document to the file.
void Store(const char* section, const char* key, const std::string& text) {
  if (!pzSettings::ini) return;
  pzSettings::ini->SetSectionValue(section, key, text);
  pzSettings::ini->Save(1);
}

}  // namespace

int pzSettings::Load() {
  ini = TLumoIni::Create(kFileName);
  ini->Load();
  // "Display" is read first, so a new file holds it before "Game".
  Height = std::clamp(LoadInt(kDisplay, "Height", "500"), kMinHeight, kMaxHeight);
  Glass = LoadInt(kDisplay, "Glass", "1") != 0 ? 1 : 0;
  FadeTime = static_cast<float>(std::clamp(LoadInt(kDisplay, "FadeDuration", "20"), 0, kMaxFade));
  GameWidth = std::clamp(LoadInt(kGame, "Width", "5"), kMinBoard, kMaxBoard);
  GameHeight = std::clamp(LoadInt(kGame, "Height", "5"), kMinBoard, kMaxBoard);
  Movetime = std::max(LoadInt(kGame, "Time limit", "25000"), kMinMovetime);
  Moves = std::clamp(LoadInt(kGame, "Moves", "35"), kUnlimited, kMaxMoves);
  Skips = std::max(LoadInt(kGame, "Skips", "3"), kUnlimited);
  Seed = 0;
  // Creates the file on the first start; an existing file is left as it is.
  ini->Save(0);
  return 0;
}

int pzSettings::ToggleGlass() {
  Glass = 1 - Glass;
  Store(kDisplay, "Glass", std::to_string(Glass));
  return Glass;
}

int pzSettings::SetFadeTime(int t) {
  FadeTime = static_cast<float>(std::clamp(t, 0, kMaxFade));
  Store(kDisplay, "FadeDuration", FloatToText(FadeTime));
  return static_cast<int>(FadeTime);
}

int pzSettings::SetMoves(int m) {
  // Stepping down from 3 means unlimited; stepping up from unlimited (0) means 3.
  if (m == 0) m = kMinMoves;
  Moves = m < kMinMoves ? kUnlimited : std::min(m, kMaxMoves);
  Store(kGame, "Moves", std::to_string(Moves));
  return Moves;
}

int pzSettings::SetGameWidth(int w) {
  GameWidth = std::clamp(w, kMinBoard, kMaxBoard);
  Store(kGame, "Width", std::to_string(GameWidth));
  return GameWidth;
}

int pzSettings::SetGameHeight(int h) {
  GameHeight = std::clamp(h, kMinBoard, kMaxBoard);
  Store(kGame, "Height", std::to_string(GameHeight));
  return GameHeight;
}

int pzSettings::SetSeed(int s) {
  Seed = s;
  return Seed;
}

int pzSettings::SetSkips(int s) {
  Skips = std::max(s, kUnlimited);
  Store(kGame, "Skips", std::to_string(Skips));
  return Skips;
}

bool pzSettings::StoreValue(const std::string& section, const std::string& key, const std::string& text) {
  if (!ini) return false;
  if (!ini->GetSection(section)) ini->AddSection(section);
  ini->SetSectionValue(section, key, text);
  ini->Save(1);
  return !ini->LastSaveFailed;
}
