// The settings store: config.ini read into class-wide values at start-up, each setter clamping and saving,
// all of it driven by the table of settings.
#include "settings/settings.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "ini/ini.h"
#include "store/store.h"
#include "textcolour/integers.h"

std::shared_ptr<TLumoIni> pzSettings::ini;

namespace {

constexpr char kFileName[] = "config.ini";
constexpr int kUnlimited = -1;

// A row that holds nothing and is never saved: what SettingOf gives for a value outside the table.
constexpr TSetting kNoSetting{.save = TSettingSave::kNever};

// The text a first start writes: the default as a plain whole number.
std::string DefaultText(const TSetting& setting) { return std::to_string(setting.def); }

// Gives every setting that the first start writes, and that the document lacks or holds empty, its default
// text.
void FillDefaults(const std::shared_ptr<TLumoIni>& document) {
  for (const TSetting& setting : kSettings) {
    if (setting.save == TSettingSave::kAlways)
      IniLoadDef(document, setting.section, setting.key, DefaultText(setting));
  }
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
  return kLookClassic;
}

// v brought into the setting's range as a setter keeps it.
int Keep(const TSetting& setting, int v) {
  switch (setting.form) {
    case TSettingForm::kLimit:
      // Stepping down from the least means unlimited; stepping up from unlimited (0) means the least.
      if (v == kUnlimited + 1) v = setting.least;
      return v < setting.least ? kUnlimited : std::min(v, setting.most);
    case TSettingForm::kSwitch:
      return v != 0 ? 1 : 0;
    case TSettingForm::kFree:
      return v;
    case TSettingForm::kLook: {
      const int count = setting.most - setting.least + 1;
      return setting.least + (((v - setting.least) % count) + count) % count;
    }
    case TSettingForm::kNumber:
    case TSettingForm::kFrames:
      break;
  }
  return std::clamp(v, setting.least, setting.most);
}

// The value read from the file's text, brought into the range the game runs with (the file keeps what the
// user wrote).
int FromText(const TSetting& setting, const std::string& text) {
  if (text.empty()) return setting.def;
  switch (setting.form) {
    case TSettingForm::kLook:
      return LookFromName(text);
    case TSettingForm::kLimit:
      return std::clamp(static_cast<int>(TextToInt(text)), kUnlimited, setting.most);
    case TSettingForm::kFree:
      return TextToInt(text);
    default:
      return Keep(setting, TextToInt(text));
  }
}

// The text the setting's value is saved as.
std::string ToText(const TSetting& setting) {
  switch (setting.form) {
    case TSettingForm::kFrames:
      return FloatToText(setting.frames ? *setting.frames : 0.0f);
    case TSettingForm::kLook:
      return pzSettings::LookName(pzSettings::Get(setting));
    default:
      return std::to_string(pzSettings::Get(setting));
  }
}

void Put(const TSetting& setting, int v) {
  if (setting.value) *setting.value = v;
  if (setting.frames) *setting.frames = static_cast<float>(v);
}

void PutValue(TLumoIni& document, const std::string& section, const std::string& key,
              const std::string& text) {
  if (!document.GetSection(section)) document.AddSection(section);
  document.SetSectionValue(section, key, text);
}

}  // namespace

void pzSettings::ResetToDefaults() {
  for (const TSetting& setting : kSettings) Put(setting, setting.def);
}

void pzSettings::LoadSetting(const TSetting& setting) {
  if (setting.save == TSettingSave::kNever || !ini) {
    Put(setting, setting.def);
    return;
  }
  Put(setting, FromText(setting, ini->GetSectionValue(setting.section, setting.key)));
}

int pzSettings::Load() {
  // Every save of the file fills in the keys it lacks, as the first start writes them.
  ini = pzStore::Read(kFileName, FillDefaults);
  FillDefaults(ini);
  for (const TSetting& setting : kSettings) LoadSetting(setting);
  // Creates the file on the first start; an existing file is left as it is.
  pzStore::Create(kFileName, ini->GetIniText());
  return 0;
}

int pzSettings::Get(const TSetting& setting) {
  if (setting.frames) return TruncateSaturating(*setting.frames);
  return setting.value ? *setting.value : 0;
}

int pzSettings::Set(const TSetting& setting, int v) {
  Put(setting, Keep(setting, v));
  switch (setting.save) {
    case TSettingSave::kAlways:
      StoreValue(setting.section, setting.key, ToText(setting));
      break;
    case TSettingSave::kOnceChosen: {
      // A player who never leaves the default keeps a file without the key.
      const bool inFile = ini && !ini->GetSectionValue(setting.section, setting.key).empty();
      if (Get(setting) != setting.def || inFile) StoreValue(setting.section, setting.key, ToText(setting));
      break;
    }
    case TSettingSave::kNever:
      break;
  }
  return Get(setting);
}

void pzSettings::Step(const TSetting& setting, int direction) {
  const int v = Get(setting);
  switch (setting.form) {
    case TSettingForm::kSwitch:
      Set(setting, 1 - v);
      return;
    case TSettingForm::kFree:
      if (direction != 0)
        Set(setting, std::clamp(SaturatingAdd(v, direction * setting.step), setting.least, setting.most));
      return;
    default:
      if (direction != 0) Set(setting, SaturatingAdd(v, direction * setting.step));
      return;
  }
}

std::string pzSettings::Label(const TSetting& setting) {
  const std::string label = setting.label ? setting.label : "";
  const int v = Get(setting);
  switch (setting.form) {
    case TSettingForm::kSwitch:
      return label + (v != 0 ? "On" : "Off");
    case TSettingForm::kLook:
      return label + LookName(v);
    default:
      return label + (setting.word && v == setting.wordAt ? std::string(setting.word) : std::to_string(v));
  }
}

const TSetting& pzSettings::SettingOf(const void* value) {
  for (const TSetting& setting : kSettings) {
    if (setting.value == value || setting.frames == value) return setting;
  }
  return kNoSetting;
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

int pzSettings::ToggleGlass() { return Set(SettingOf(&Glass), 1 - Glass); }
int pzSettings::SetFadeTime(int t) { return Set(SettingOf(&FadeTime), t); }
int pzSettings::SetMoves(int m) { return Set(SettingOf(&Moves), m); }
int pzSettings::SetGameWidth(int w) { return Set(SettingOf(&GameWidth), w); }
int pzSettings::SetGameHeight(int h) { return Set(SettingOf(&GameHeight), h); }
int pzSettings::SetSeed(int s) { return Set(SettingOf(&Seed), s); }
int pzSettings::SetSkips(int s) { return Set(SettingOf(&Skips), s); }
int pzSettings::SetLook(int l) { return Set(SettingOf(&Look), l); }

const char* pzSettings::LookName(int l) { return kLookNames[l >= 0 && l < kLookCount ? l : 0]; }
