// The best-score store: which stored texts are scores, and what it keeps from the settings document.
#include "settings/best_scores.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "settings/settings.h"
#include "support/scratch_dir.h"

namespace {

TEST(BestScores, OnlyASignAndDigitsWithin32BitsAreAScore) {
  const std::pair<std::string, std::optional<int32_t>> cases[] = {
      {"0", 0},
      {"95", 95},
      {"-238", -238},
      {"+12", 12},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      // The game's own text-to-integer reading would take these as 0 or as their leading digits.
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"24.0000000", std::nullopt},
      {"1e3", std::nullopt},
      {"$ff", std::nullopt},
      {"%101", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"--5", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const auto& [text, score] : cases) {
    EXPECT_EQ(pzBestScores::ParseScore(text), score) << "\"" << text << "\"";
  }
}

TEST(BestScores, LoadKeepsTheNumbersOfTheScoresSectionAndForgetsTheRest) {
  ScratchDir dir;
  dir.Write("config.ini", "[Game]\r\nStandard=5\r\n\r\n[Scores]\r\nStandard=-14\r\nSurvival=x\r\n\r\n");
  pzSettings::Load();
  pzBestScores::Load();
  EXPECT_EQ(pzBestScores::Get("Standard"), -14);
  EXPECT_EQ(pzBestScores::Get("Survival"), std::nullopt);
  EXPECT_EQ(pzBestScores::Get("Custom"), std::nullopt);

  // A later load (another file) replaces what was kept.
  dir.Write("config.ini", "[Scores]\r\nSurvival=3\r\n\r\n");
  pzSettings::Load();
  pzBestScores::Load();
  EXPECT_EQ(pzBestScores::Get("Standard"), std::nullopt);
  EXPECT_EQ(pzBestScores::Get("Survival"), 3);
  pzSettings::ini.reset();
}

}  // namespace
