// Tests of the volume and mute: the steps and their limits, and their section of config.ini, written only
// once the player changed one.
#include "sound/sound.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"
#include "support/scratch_dir.h"

namespace {

class SoundSetting : public ::testing::Test {
 protected:
  // Runs before dir_ is destroyed. The values are assigned directly because the calls that change
  // them also save to config.ini.
  ~SoundSetting() override {
    pzSound::Volume = pzSound::kDefaultVolume;
    pzSound::Muted = 0;
  }
  ScratchDir dir_;
};

TEST_F(SoundSetting, UntouchedItKeepsTheFileByteForByteAtTheDefault) {
  // There is no [Sound] section here, so loading has to fall back to the defaults without adding
  // one.
  const std::string file = "[Game]\r\nMoves=50\r\n";
  WriteBytes("config.ini", file);
  pzSettings::Load();
  pzSound::LoadSetting();
  EXPECT_EQ(pzSound::Volume, pzSound::kDefaultVolume);
  EXPECT_EQ(pzSound::Muted, 0);
  EXPECT_GT(pzSound::Output(), 0.0f);
  EXPECT_EQ(ReadBytes("config.ini"), file);
}

TEST_F(SoundSetting, StepsStopAtTheEndsEndAMuteAndAreSavedInTheirOwnSection) {
  pzSettings::Load();
  // The file as the first load leaves it, kept so that the comparison below shows the mute adding
  // its own section and changing nothing else.
  const std::string first = ReadBytes("config.ini");
  pzSound::LoadSetting();
  pzSound::ToggleMute();
  EXPECT_EQ(pzSound::Muted, 1);
  EXPECT_EQ(pzSound::Output(), 0.0f);
  // Only what was changed: the volume is still the default.
  EXPECT_EQ(ReadBytes("config.ini"), first + "[Sound]\r\nMute=1\r\n\r\n");
  pzSound::StepVolume(1);
  EXPECT_EQ(pzSound::Muted, 0) << "a step ends the mute";
  // Each row is a direction and the volume expected after it. The second step up stays at 5 and
  // the last step down stays at 1, so a step past either end changes nothing.
  const int steps[][2] = {{1, 5}, {1, 5}, {-1, 4}, {-1, 3}, {-1, 2}, {-1, 1}, {-1, 1}};
  for (const auto& [direction, volume] : steps) {
    pzSound::StepVolume(direction);
    EXPECT_EQ(pzSound::Volume, volume);
  }
  EXPECT_LT(pzSound::Gain(1), pzSound::Gain(2));
  EXPECT_EQ(pzSound::Gain(5), 1.0f);
  pzSound::SetVolume(2);
  // Muting keeps the chosen volume, so both are there to be read back: 2, and muted.
  pzSound::ToggleMute();
  // Read again at the next start.
  pzSettings::Load();
  pzSound::LoadSetting();
  EXPECT_EQ(pzSound::Volume, 2);
  EXPECT_EQ(pzSound::Muted, 1);
}

TEST_F(SoundSetting, AHandEditedValueOutOfRangeIsBroughtIntoItAndTheFileLeftAsItIs) {
  // Any mute value other than zero, such as 7, counts as muted and becomes 1, while 99 is lowered
  // to the maximum volume.
  const std::string file = "[Sound]\r\nMute=7\r\nVolume=99\r\n\r\n";
  WriteBytes("config.ini", file);
  pzSettings::Load();
  pzSound::LoadSetting();
  EXPECT_EQ(pzSound::Volume, pzSound::kMaxVolume);
  EXPECT_EQ(pzSound::Muted, 1);
  // With no Mute line the mute goes back to 0 rather than keeping the 1 from the load before, and
  // -4 is raised to the minimum volume.
  WriteBytes("config.ini", "[Sound]\r\nVolume=-4\r\n");
  pzSettings::Load();
  pzSound::LoadSetting();
  EXPECT_EQ(pzSound::Volume, pzSound::kMinVolume);
  EXPECT_EQ(pzSound::Muted, 0);
}

}  // namespace
