// The settings store: class-wide settings values and their setters (first cut, file handling follows).
#include "menu/settings.h"

#include <algorithm>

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

int pzSettings::Load() {
  Height = 500;
  Glass = 1;
  FadeTime = 20.0f;
  GameWidth = 5;
  GameHeight = 5;
  Movetime = 25000;
  Moves = 35;
  Skips = 3;
  Seed = 0;
  return 0;
}

int pzSettings::ToggleGlass() {
  Glass = 1 - Glass;
  return Glass;
}

int pzSettings::SetFadeTime(int t) {
  FadeTime = static_cast<float>(std::max(t, 0));
  return static_cast<int>(FadeTime);
}

int pzSettings::SetMoves(int m) {
  if (m == 0) m = 3;
  Moves = m < 3 ? -1 : m;
  return Moves;
}

int pzSettings::SetGameWidth(int w) {
  GameWidth = std::clamp(w, 3, 100);
  return GameWidth;
}

int pzSettings::SetGameHeight(int h) {
  GameHeight = std::clamp(h, 3, 100);
  return GameHeight;
}

int pzSettings::SetSeed(int s) {
  Seed = s;
  return Seed;
}

int pzSettings::SetSkips(int s) {
  Skips = std::max(s, -1);
  return Skips;
}
