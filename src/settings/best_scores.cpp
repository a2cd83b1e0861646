// The best scores: read once from the settings document, raised only by a better game, saved one key at a
// time through the settings' own save.
#include "settings/best_scores.h"

#include <map>
#include <memory>

#include "ini/ini.h"
#include "settings/settings.h"

namespace {

// The kept scores as read at start-up and as set since: what the game-over screen shows, even when a save
// could not reach the file.
std::map<std::string, int32_t>& Kept() {
  static std::map<std::string, int32_t> kept;
  return kept;
}

// A score reaches the file only over none or a lower one: another copy of the game may have saved a better
// one since this copy looked.
bool BeatsStored(const std::string& stored, const std::string& text) {
  const auto kept = pzBestScores::ParseScore(stored);
  const auto mine = pzBestScores::ParseScore(text);
  return !kept || (mine && *mine > *kept);
}

}  // namespace

int pzBestScores::Load() {
  Kept().clear();
  if (!pzSettings::ini) return 0;
  const auto section = pzSettings::ini->GetSection(kSection);
  if (!section) return 0;
  for (const auto& [key, text] : section->Values) {
    if (const auto score = ParseScore(text)) Kept()[key] = *score;
  }
  return 0;
}

std::optional<int32_t> pzBestScores::Get(const std::string& key) {
  const auto found = Kept().find(key);
  if (found == Kept().end()) return std::nullopt;
  return found->second;
}

bool pzBestScores::Record(const std::string& key, int32_t score) {
  std::optional<int32_t> best = Get(key);
  // Another copy of the game may have raised the best in config.ini since start-up; comparing with the file
  // as well keeps this one from lowering it.
  const auto inFile = ParseScore(pzSettings::ValueInFile(kSection, key));
  if (inFile && (!best || *inFile > *best)) best = inFile;
  if (best && score <= *best) {
    Kept()[key] = *best;
    return false;
  }
  Kept()[key] = score;
  // Without a settings document (nothing was loaded) there is no file to keep it in.
  if (pzSettings::ini) pzSettings::StoreValue(kSection, key, std::to_string(score), BeatsStored);
  return true;
}

std::optional<int32_t> pzBestScores::ParseScore(const std::string& text) { return ParseStrictInt(text); }
