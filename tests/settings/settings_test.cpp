// Tests of the settings store: first start, reading and clamping config.ini, the setters and failed saves.
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ini/ini.h"
#include "platform/testing/faults.h"
#include "support/scratch_dir.h"

namespace {

// What a first start leaves on disk, byte for byte: keys sorted within their section, CRLF line
// ends and a blank line after each section. Look and Seed are absent because Load does not write
// them.
constexpr char kDefaults[] =
    "[Display]\r\nFadeDuration=20\r\nGlass=1\r\nHeight=500\r\n\r\n"
    "[Game]\r\nHeight=5\r\nMoves=35\r\nSkips=3\r\nTime limit=25000\r\nWidth=5\r\n\r\n";

// The bytes of config.ini when it is a regular file, links followed; nothing else is opened.
std::string ReadBytesIfFile(const std::string& path) {
  // The error_code form makes a link loop come back as false instead of throwing. A FIFO is turned
  // away here too, since opening one to read would block until something wrote to it.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) ? ReadBytes(path) : std::string();
}

// Every test gets a new fixture and with it its own dir_, which is why the tests can use bare
// names such as config.ini. The settings themselves are statics that outlive a test, so a test
// calls Load before it relies on them.
class SettingsTest : public ::testing::Test {
 protected:
  // Runs after a failed assertion as well, so no injected fault leaks into the next test. The body
  // finishes before dir_ is destroyed, so the faults are off by then.
  ~SettingsTest() override {
    platform::InjectWriteFailure("");
    platform::InjectDenial(platform::Denial::kNewFile, "");
    platform::InjectDenial(platform::Denial::kWrite, "");
    pzSettings::Look = 0;  // later tests draw in Classic
  }

  ScratchDir dir_;
};

// One row of the table as text: which value, where the file keeps it, its default and range, its form,
// when it is saved, its click step and its menu label.
std::string Describe(const TSetting& s) {
  const std::pair<const void*, const char*> names[] = {
      {&pzSettings::Height, "Height"},
      {&pzSettings::Glass, "Glass"},
      {&pzSettings::FadeTime, "FadeTime"},
      {&pzSettings::GameWidth, "GameWidth"},
      {&pzSettings::GameHeight, "GameHeight"},
      {&pzSettings::Movetime, "Movetime"},
      {&pzSettings::Moves, "Moves"},
      {&pzSettings::Skips, "Skips"},
      {&pzSettings::Seed, "Seed"},
      {&pzSettings::Look, "Look"},
      {&pzSettings::Volume, "Volume"},
      {&pzSettings::Muted, "Muted"},
  };
  std::string name = "?";
  for (const auto& [value, text] : names) {
    if (value == s.value || value == s.frames) name = text;
  }
  const char* forms[] = {"number", "limit", "switch", "frames", "free", "look"};
  const char* saves[] = {"always", "once chosen", "never"};
  return name + " " + s.section + "/" + s.key + " def " + std::to_string(s.def) + " [" +
         std::to_string(s.least) + ", " + std::to_string(s.most) + "] " + forms[static_cast<int>(s.form)] +
         ", saved " + saves[static_cast<int>(s.save)] + ", step " + std::to_string(s.step) + ", menu " +
         (s.label ? "\"" + std::string(s.label) + "\"" : std::string("none")) +
         (s.word ? " \"" + std::string(s.word) + "\" at " + std::to_string(s.wordAt) : std::string());
}

// The table every part of the settings is made of: its rows in the menu's order, with the "Display" section
// first so that a new file holds it first.
TEST(SettingsTable, HoldsEverySettingWithItsKeyDefaultRangeAndLabel) {
  const std::vector<std::string> expected = {
      "Height Display/Height def 500 [200, 4000] number, saved always, step 1, menu none",
      "Glass Display/Glass def 1 [0, 1] switch, saved always, step 1, menu \"Glass: \"",
      "FadeTime Display/FadeDuration def 20 [0, 600] frames, saved always, step 4, menu \"Fade time: \"",
      "Moves Game/Moves def 35 [3, 100000] limit, saved always, step 1, menu \"Pieces: \" \"Infinate\" at -1",
      "GameWidth Game/Width def 5 [3, 100] number, saved always, step 1, menu \"Grid width: \"",
      "GameHeight Game/Height def 5 [3, 100] number, saved always, step 1, menu \"Grid height: \"",
      "Movetime Game/Time limit def 25000 [1, 2147483647] number, saved always, step 1, menu none",
      "Skips Game/Skips def 3 [-1, 2147483647] number, saved always, step 1, menu \"Skips: \" \"Infinate\" "
      "at -1",
      "Seed / def 0 [0, 2147483647] free, saved never, step 1, menu \"Random Seed: \" \"Random\" at 0",
      "Look Display/Look def 0 [0, 2] look, saved once chosen, step 1, menu \"Look: \"",
      "Volume Sound/Volume def 3 [1, 5] number, saved once chosen, step 1, menu none",
      "Muted Sound/Mute def 0 [0, 1] switch, saved once chosen, step 1, menu none",
  };
  std::vector<std::string> rows;
  for (const TSetting& setting : kSettings) rows.push_back(Describe(setting));
  EXPECT_EQ(rows, expected);
}

TEST_F(SettingsTest, FirstStartWritesTheDefaults) {
  // A leftover seed that Load has to clear, although the file has no key for it.
  pzSettings::Seed = 9;
  pzSettings::Load();
  EXPECT_EQ(ReadBytes("config.ini"), kDefaults);
  EXPECT_EQ(pzSettings::Height, 500);
  EXPECT_EQ(pzSettings::Glass, 1);
  EXPECT_EQ(pzSettings::FadeTime, 20.0f);
  EXPECT_EQ(pzSettings::GameWidth, 5);
  EXPECT_EQ(pzSettings::GameHeight, 5);
  EXPECT_EQ(pzSettings::Movetime, 25000);
  EXPECT_EQ(pzSettings::Moves, 35);
  EXPECT_EQ(pzSettings::Skips, 3);
  EXPECT_EQ(pzSettings::Seed, 0);
}

// What the test fixtures start from is what a first start gives, the look and the seed included.
TEST_F(SettingsTest, ResetToDefaultsGivesWhatAFirstStartGives) {
  const auto values = [] {
    std::string text = std::to_string(pzSettings::FadeTime);
    for (const int v :
         {pzSettings::Height, pzSettings::Glass, pzSettings::GameWidth, pzSettings::GameHeight,
          pzSettings::Movetime, pzSettings::Moves, pzSettings::Skips, pzSettings::Seed, pzSettings::Look})
      text += " " + std::to_string(v);
    return text;
  };
  pzSettings::Load();
  const std::string firstStart = values();
  for (const TSetting& setting : kSettings) pzSettings::Set(setting, 2);
  pzSettings::Glass = 0;
  pzSettings::FadeTime = 7.5f;
  ASSERT_NE(values(), firstStart);
  pzSettings::ResetToDefaults();
  EXPECT_EQ(values(), firstStart);
}

TEST_F(SettingsTest, ExistingFileIsReadAndNotRewritten) {
  const std::string file = "[Game]\nMoves=50\n";
  WriteBytes("config.ini", file);
  pzSettings::Load();
  EXPECT_EQ(pzSettings::Moves, 50);
  EXPECT_EQ(pzSettings::Height, 500);
  EXPECT_EQ(pzSettings::Skips, 3);
  // Load filled in the defaults in memory only; even the bare LF line ends are untouched.
  EXPECT_EQ(ReadBytes("config.ini"), file);
  // The missing keys reach the file with the next setter.
  pzSettings::SetSkips(4);
  // The save writes the whole document anew: line ends become CRLF and keys are sorted, while
  // [Game] stays first as in the file and the added [Display] follows it.
  EXPECT_EQ(ReadBytes("config.ini"),
            "[Game]\r\nHeight=5\r\nMoves=50\r\nSkips=4\r\nTime limit=25000\r\nWidth=5\r\n\r\n"
            "[Display]\r\nFadeDuration=20\r\nGlass=1\r\nHeight=500\r\n\r\n");
}

// Each row: one value as written in the file, and what the game runs with.
struct ClampCase {
  const char* section;
  const char* key;
  const char* text;
  // A getter and not a value, because the table is built before any row's file is loaded.
  // Returning double lets one type serve the int settings and the float FadeTime.
  std::function<double()> value;
  double expected;
};

TEST_F(SettingsTest, ValuesFromTheFileAreBroughtIntoRange) {
  const auto height = [] { return pzSettings::Height; };
  const auto glass = [] { return pzSettings::Glass; };
  const auto fade = [] { return pzSettings::FadeTime; };
  const auto width = [] { return pzSettings::GameWidth; };
  const auto rows = [] { return pzSettings::GameHeight; };
  const auto moves = [] { return pzSettings::Moves; };
  const auto skips = [] { return pzSettings::Skips; };
  const auto movetime = [] { return pzSettings::Movetime; };
  // Text that is no number reads as 0 and is then clamped, so a time limit of "abc" becomes 1. The
  // twenty-digit height must reach the upper bound: its low 32 bits alone are negative as an int
  // and would end at 200. Any Glass other than 0 counts as 1, and 99999 skips pass unclamped.
  const ClampCase cases[] = {
      {"Display", "Height", "199", height, 200},
      {"Display", "Height", "-500", height, 200},
      {"Display", "Height", "4001", height, 4000},
      {"Display", "Height", "12345678901234567890", height, 4000},
      {"Display", "Height", "720", height, 720},
      {"Display", "Glass", "7", glass, 1},
      {"Display", "Glass", "-1", glass, 1},
      {"Display", "Glass", "0", glass, 0},
      {"Display", "FadeDuration", "-4", fade, 0},
      {"Display", "FadeDuration", "601", fade, 600},
      {"Display", "FadeDuration", "24.0000000", fade, 24},
      {"Game", "Width", "2", width, 3},
      {"Game", "Width", "101", width, 100},
      {"Game", "Height", "-3", rows, 3},
      {"Game", "Height", "100", rows, 100},
      {"Game", "Moves", "-2", moves, -1},
      {"Game", "Moves", "100001", moves, 100000},
      {"Game", "Moves", "-1", moves, -1},
      {"Game", "Skips", "-9", skips, -1},
      {"Game", "Skips", "99999", skips, 99999},
      {"Game", "Time limit", "0", movetime, 1},
      {"Game", "Time limit", "-25000", movetime, 1},
      {"Game", "Time limit", "abc", movetime, 1},
  };
  for (const auto& c : cases) {
    const std::string file = std::string("[") + c.section + "]\r\n" + c.key + "=" + c.text + "\r\n\r\n";
    // Each row's file holds a single key, so the other settings fall back to their defaults and
    // rows do not affect one another.
    WriteBytes("config.ini", file);
    pzSettings::Load();
    EXPECT_EQ(c.value(), c.expected) << c.section << "/" << c.key << "=" << c.text;
    // Clamping happens in memory only, so an out-of-range value stays in the file after Load.
    EXPECT_EQ(ReadBytes("config.ini"), file) << "the file keeps what was written";
  }
}

// Each row: a setter call, what it returns (and stores), and the line it leaves in the file.
struct SetterCase {
  const char* call;
  std::function<int()> set;
  std::function<double()> stored;
  // Compared with the setter's return value, with the stored setting and with the setting after a
  // reload.
  int expected;
  const char* section;
  const char* key;
  // The exact text in the file, which for FadeTime differs from how the number is written in the
  // defaults.
  const char* text;
};

TEST_F(SettingsTest, SettersClampStoreAndSave) {
  const auto fade = [] { return pzSettings::FadeTime; };
  const auto moves = [] { return pzSettings::Moves; };
  const auto width = [] { return pzSettings::GameWidth; };
  const auto rows = [] { return pzSettings::GameHeight; };
  const auto skips = [] { return pzSettings::Skips; };
  // SetFadeTime writes nine digits in all, so 24 is stored as 24.0000000 and 100 as 100.000000.
  // Moves has a gap between -1 and 3: one up from -1 asks for 0 and lands on 3, one down from 3
  // asks for 2 and lands on -1.
  const SetterCase cases[] = {
      {"SetFadeTime(-4)", [] { return pzSettings::SetFadeTime(-4); }, fade, 0, "Display", "FadeDuration",
       "0.00000000"},
      {"SetFadeTime(24)", [] { return pzSettings::SetFadeTime(24); }, fade, 24, "Display", "FadeDuration",
       "24.0000000"},
      {"SetFadeTime(100)", [] { return pzSettings::SetFadeTime(100); }, fade, 100, "Display", "FadeDuration",
       "100.000000"},
      {"SetFadeTime(601)", [] { return pzSettings::SetFadeTime(601); }, fade, 600, "Display", "FadeDuration",
       "600.000000"},
      {"SetMoves(0)", [] { return pzSettings::SetMoves(0); }, moves, 3, "Game", "Moves", "3"},
      {"SetMoves(1)", [] { return pzSettings::SetMoves(1); }, moves, -1, "Game", "Moves", "-1"},
      {"SetMoves(2)", [] { return pzSettings::SetMoves(2); }, moves, -1, "Game", "Moves", "-1"},
      {"SetMoves(-7)", [] { return pzSettings::SetMoves(-7); }, moves, -1, "Game", "Moves", "-1"},
      {"SetMoves(3)", [] { return pzSettings::SetMoves(3); }, moves, 3, "Game", "Moves", "3"},
      {"SetMoves(100001)", [] { return pzSettings::SetMoves(100001); }, moves, 100000, "Game", "Moves",
       "100000"},
      {"SetGameWidth(2)", [] { return pzSettings::SetGameWidth(2); }, width, 3, "Game", "Width", "3"},
      {"SetGameWidth(101)", [] { return pzSettings::SetGameWidth(101); }, width, 100, "Game", "Width", "100"},
      {"SetGameHeight(40)", [] { return pzSettings::SetGameHeight(40); }, rows, 40, "Game", "Height", "40"},
      {"SetGameHeight(500)", [] { return pzSettings::SetGameHeight(500); }, rows, 100, "Game", "Height",
       "100"},
      {"SetSkips(-5)", [] { return pzSettings::SetSkips(-5); }, skips, -1, "Game", "Skips", "-1"},
      {"SetSkips(12)", [] { return pzSettings::SetSkips(12); }, skips, 12, "Game", "Skips", "12"},
  };
  for (const auto& c : cases) {
    // Without the old file, Load writes the defaults again, so each row changes exactly one value
    // of a known document.
    std::filesystem::remove("config.ini");
    pzSettings::Load();
    EXPECT_EQ(c.set(), c.expected) << c.call;
    EXPECT_EQ(c.stored(), c.expected) << c.call;

    // Exactly the one value changed in the file, and a restart reads it back.
    auto expected = TLumoIni::Create("expected.ini");
    // The expected text goes through the same ini class, so this comparison is about which value
    // changed; the layout itself is pinned by the tests that compare with literal text.
    WriteBytes("expected.ini", kDefaults);
    expected->Load();
    expected->SetSectionValue(c.section, c.key, c.text);
    EXPECT_EQ(ReadBytes("config.ini"), expected->GetIniText()) << c.call;
    // Reading the file again replaces the values in memory, so this shows that the written text
    // parses back, 24.0000000 as 24 for instance.
    pzSettings::Load();
    EXPECT_EQ(c.stored(), c.expected) << c.call << " after a restart";
  }
}

TEST_F(SettingsTest, ToggleGlassAlternates) {
  pzSettings::Load();
  // Glass starts at 1 from the defaults, so the first toggle gives 0 and the second restores 1,
  // and with it the original bytes.
  EXPECT_EQ(pzSettings::ToggleGlass(), 0);
  EXPECT_EQ(pzSettings::ini->GetSectionValue("Display", "Glass"), "0");
  EXPECT_EQ(pzSettings::ToggleGlass(), 1);
  EXPECT_EQ(ReadBytes("config.ini"), kDefaults);
}

// A setting the menu does not show, in a section of its own that the file gets only once the player changes
// it (as a sound volume is kept): the first start and the other settings' saves leave the section out, the
// first change adds it, and from then on the file keeps it, the default too.
TEST_F(SettingsTest, ARowOfASectionOfItsOwnIsWrittenOnlyOnceChanged) {
  static int volume = 0;
  constexpr TSetting kVolume{.value = &volume,
                             .section = "Sound",
                             .key = "Volume",
                             .def = 80,
                             .most = 100,
                             .save = TSettingSave::kOnceChosen};
  pzSettings::Load();
  pzSettings::LoadSetting(kVolume);
  EXPECT_EQ(volume, 80);
  EXPECT_EQ(pzSettings::Set(kVolume, 80), 80);
  pzSettings::SetSkips(3);
  EXPECT_EQ(ReadBytes("config.ini"), kDefaults) << "the default, never left, is not written";

  EXPECT_EQ(pzSettings::Set(kVolume, 130), 100);
  EXPECT_EQ(ReadBytes("config.ini"), std::string(kDefaults) + "[Sound]\r\nVolume=100\r\n\r\n");
  EXPECT_EQ(pzSettings::Set(kVolume, 80), 80);
  EXPECT_EQ(ReadBytes("config.ini"), std::string(kDefaults) + "[Sound]\r\nVolume=80\r\n\r\n");
  pzSettings::Step(kVolume, -1);
  pzSettings::Load();
  pzSettings::LoadSetting(kVolume);
  EXPECT_EQ(volume, 79);

  // A hand-edited value is brought into the range in memory; the file keeps it.
  const std::string edited = "[Sound]\r\nVolume=-20\r\n\r\n";
  WriteBytes("config.ini", edited);
  pzSettings::Load();
  pzSettings::LoadSetting(kVolume);
  EXPECT_EQ(volume, 0);
  EXPECT_EQ(ReadBytes("config.ini"), edited);
}

TEST_F(SettingsTest, StoreValueAddsAMissingSectionAndSavesIt) {
  pzSettings::Load();
  EXPECT_TRUE(pzSettings::StoreValue("Scores", "Best", "12"));
  // A new section goes after the existing ones, which keep their order.
  EXPECT_EQ(ReadBytes("config.ini"), std::string(kDefaults) + "[Scores]\r\nBest=12\r\n\r\n");
  platform::InjectWriteFailure("config.ini");
  ::testing::internal::CaptureStderr();
  // The result tells whether the save reached the disk. The value goes into the document in memory
  // either way, as the last check shows.
  EXPECT_FALSE(pzSettings::StoreValue("Scores", "Best", "13"));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(pzSettings::ini->GetSectionValue("Scores", "Best"), "13");
}

TEST_F(SettingsTest, SeedIsNeverSaved) {
  pzSettings::Load();
  const auto before = std::filesystem::last_write_time("config.ini");
  EXPECT_EQ(pzSettings::SetSeed(7), 7);
  EXPECT_EQ(pzSettings::Seed, 7);
  EXPECT_EQ(ReadBytes("config.ini"), kDefaults);
  // Equal bytes alone would not reveal a save that rewrote the same text; the unchanged write time
  // does.
  EXPECT_EQ(std::filesystem::last_write_time("config.ini"), before);
  pzSettings::Load();
  EXPECT_EQ(pzSettings::Seed, 0);
}

TEST_F(SettingsTest, FailedSaveKeepsTheFileAndTheValue) {
  pzSettings::Load();
  platform::InjectWriteFailure("config.ini");
  ::testing::internal::CaptureStderr();
  // A setter returns the value now in use, not whether it was saved. The failure shows in
  // LastSaveFailed and in the message on stderr.
  EXPECT_EQ(pzSettings::SetSkips(7), 7);
  const std::string message = ::testing::internal::GetCapturedStderr();
  // The fault has to be off before SetMoves below, whose save is expected to succeed.
  platform::InjectWriteFailure("");

  EXPECT_EQ(pzSettings::Skips, 7);
  EXPECT_TRUE(pzSettings::ini->LastSaveFailed);
  EXPECT_EQ(ReadBytes("config.ini"), kDefaults);
  // The only entry left in the directory is config.ini itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1) << "a temporary was left";
  EXPECT_NE(message.find("config.ini"), std::string::npos);

  // The next change saves everything, the earlier one included.
  pzSettings::SetMoves(40);
  EXPECT_FALSE(pzSettings::ini->LastSaveFailed);
  // Loading again drops the values in memory, so the 7 and the 40 below can only come from the
  // file.
  pzSettings::Load();
  EXPECT_EQ(pzSettings::Skips, 7);
  EXPECT_EQ(pzSettings::Moves, 40);
}

TEST_F(SettingsTest, DirectoryAtThePathIsNeitherReadNorWritten) {
  std::filesystem::create_directory("config.ini");
  pzSettings::Load();
  EXPECT_EQ(pzSettings::Height, 500);
  ::testing::internal::CaptureStderr();
  // The new width is in use for this run even though a directory at the path makes the save fail.
  EXPECT_EQ(pzSettings::SetGameWidth(8), 8);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(pzSettings::GameWidth, 8);
  EXPECT_TRUE(pzSettings::ini->LastSaveFailed);
  EXPECT_TRUE(std::filesystem::is_directory("config.ini"));
  EXPECT_TRUE(std::filesystem::is_empty("config.ini"));
  // The failed save must not leave its temporary file next to the directory.
  EXPECT_FALSE(std::filesystem::exists("config.ini.tmp"));
}

// Another copy of the game, or a hand edit, changes the file while this one runs: the next setter puts only
// its own change into the file as it is now, and the values in memory stay this copy's own.
TEST_F(SettingsTest, ASaveKeepsWhatOthersWroteMeanwhile) {
  pzSettings::Load();
  WriteBytes("config.ini",
             "; edited by hand\r\n[Display]\r\nHeight=600\r\n\r\n[Game]\r\nWidth=9\r\nMoves=35\r\n\r\n"
             "[Extra]\r\nk=v\r\n");
  EXPECT_EQ(pzSettings::SetSkips(7), 7);
  // Height=600, Width=9 and [Extra] come from the other writer, Skips=7 from this copy, and the
  // keys the edit had left out are filled in from this copy's document. The comment line is lost,
  // because the file is written from parsed sections and keys.
  EXPECT_EQ(ReadBytes("config.ini"),
            "[Display]\r\nFadeDuration=20\r\nGlass=1\r\nHeight=600\r\n\r\n"
            "[Game]\r\nHeight=5\r\nMoves=35\r\nSkips=7\r\nTime limit=25000\r\nWidth=9\r\n\r\n"
            "[Extra]\r\nk=v\r\n\r\n");
  EXPECT_EQ(pzSettings::Height, 500);
  EXPECT_EQ(pzSettings::GameWidth, 5);
  // Not even the document in memory takes over the 9 that is now in the file; only a Load does
  // that.
  EXPECT_EQ(pzSettings::ini->GetSectionValue("Game", "Width"), "5");

  // A change this copy made is kept over the other's older value; the other's keys stay.
  WriteBytes("config.ini", "[Game]\r\nSkips=1\r\nMoves=50\r\n");
  pzSettings::SetGameWidth(4);
  pzSettings::Load();
  // Skips is 1 and not 7: the 7 had already been saved, so a later save does not put it back over
  // what another writer stored since. A change whose save failed is different, and goes along with
  // the next save.
  EXPECT_EQ(pzSettings::Skips, 1);
  EXPECT_EQ(pzSettings::Moves, 50);
  EXPECT_EQ(pzSettings::GameWidth, 4);
}

// What is at config.ini at start-up and the game must not read or overwrite: defaults in memory, one line
// on stderr at start-up, and setting changes stay in memory for the whole run.
TEST_F(SettingsTest, ARefusedFileIsNeverOverwritten) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  // The [Game] and Moves lines that go before it take 18 bytes, so the file comes to 65537 bytes,
  // one more than the limit.
  const std::string over(64 * 1024 + 1 - 18, ';');
  const Case cases[] = {
      {"over the size limit", [&] { WriteBytes("config.ini", "[Game]\r\nMoves=50\r\n" + over); }},
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("config.ini", 0644), 0); }},
      {"a link to a device", [] { std::filesystem::create_symlink("/dev/null", "config.ini"); }},
      {"a link loop", [] { std::filesystem::create_symlink("config.ini", "config.ini"); }},
  };
  // symlink_status looks at the link and not at its target, so a save that replaced a link with a
  // plain file would change the type, and one that wrote to a regular file would change the bytes.
  const auto fingerprint = [] {
    const auto status = std::filesystem::symlink_status("config.ini");
    return std::to_string(static_cast<int>(status.type())) + ReadBytesIfFile("config.ini");
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes a link itself and not what it points to, so /dev/null is not touched.
    std::filesystem::remove("config.ini");
    c.make();
    const std::string before = fingerprint();
    ::testing::internal::CaptureStderr();
    pzSettings::Load();
    const std::string atStart = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(atStart.begin(), atStart.end(), '\n'), 1) << atStart;
    // The oversized file says Moves=50, so 35 shows that not even its readable start was used.
    EXPECT_EQ(pzSettings::Moves, 35);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(pzSettings::SetSkips(7), 7);
    // Reports that nothing was saved, yet prints nothing: the refusal was already announced once
    // by Load.
    EXPECT_FALSE(pzSettings::StoreValue("Game", "Moves", "40"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(pzSettings::Skips, 7);
    EXPECT_EQ(fingerprint(), before);
  }
}

TEST_F(SettingsTest, AFileAtTheSizeLimitIsRead) {
  const std::string head = "[Game]\r\nMoves=50\r\n";
  // Pads with a comment to exactly 65536 bytes, so the limit itself still counts as readable.
  WriteBytes("config.ini", head + std::string(64 * 1024 - head.size(), ';'));
  pzSettings::Load();
  EXPECT_EQ(pzSettings::Moves, 50);
}

// The save path's choices as the settings meet them: links, permissions an unprivileged user meets.
TEST_F(SettingsTest, SavesRespectLinksAndPermissions) {
  // A dangling link: the file it names is made with the defaults, the link stays.
  std::filesystem::create_symlink("real.ini", "config.ini");
  // A link to a missing file counts as a first start, not as something to refuse.
  pzSettings::Load();
  EXPECT_TRUE(std::filesystem::is_symlink("config.ini"));
  EXPECT_EQ(ReadBytes("real.ini"), kDefaults);
  pzSettings::SetGameWidth(6);
  // A save that put a new file in place of config.ini would turn the link into a regular file and
  // leave real.ini with its old content.
  EXPECT_TRUE(std::filesystem::is_symlink("config.ini"));
  EXPECT_NE(ReadBytes("real.ini").find("Width=6\r\n"), std::string::npos);

  // A read-only file: not replaced, one line on stderr, the value kept for the next save that can write.
  platform::InjectDenial(platform::Denial::kWrite, "real.ini");
  const std::string before = ReadBytes("real.ini");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(pzSettings::StoreValue("Game", "Skips", "5"));
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_EQ(ReadBytes("real.ini"), before);
  platform::InjectDenial(platform::Denial::kWrite, "");

  // A directory that forbids new files: the file itself is written.
  platform::InjectDenial(platform::Denial::kNewFile, "real.ini");
  // Succeeds without a new file beside the target, where a save would otherwise put its temporary.
  EXPECT_TRUE(pzSettings::StoreValue("Game", "Moves", "40"));
  platform::InjectDenial(platform::Denial::kNewFile, "");
  pzSettings::Load();
  // The 5 whose save was refused above reached the file together with Moves=40.
  EXPECT_EQ(pzSettings::Skips, 5);
  EXPECT_EQ(pzSettings::Moves, 40);
  EXPECT_EQ(pzSettings::GameWidth, 6);
}

TEST_F(SettingsTest, TheLookIsReadByItsNameAndAnyOtherTextIsClassicLeftInTheFile) {
  struct Case {
    // An empty value leaves just a blank line in the section, so the key is missing altogether.
    std::string value;  // the line under [Display], empty for none
    int look;
  };
  // A name has to match as a whole, in any letter case: dARK is 2, while Dar, Darker and the
  // number 2 all give 0. The 60000-letter value keeps the file under 64 KiB, so it is the name
  // that is rejected and not the file.
  const Case cases[] = {
      {"", 0},
      {"Look=Classic", 0},
      {"Look=Colour-safe", 1},
      {"Look=Dark", 2},
      {"Look=dARK", 2},
      {"Look=Darker", 0},
      {"Look=Dar", 0},
      {"Look=2", 0},
      {"Look=", 0},
      {"Look=Da\x01rk", 0},
      {"Look=Colour-safe Dark", 0},
      {"Look=" + std::string(60000, 'D'), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.substr(0, 30));
    const std::string file = "[Display]\r\n" + c.value + "\r\n\r\n";
    WriteBytes("config.ini", file);
    // For a whole number 1 - look never equals look, so the check below passes only if Load
    // assigns Look.
    pzSettings::Look = 1 - c.look;  // not what the file gives
    pzSettings::Load();
    EXPECT_EQ(pzSettings::Look, c.look);
    EXPECT_EQ(ReadBytes("config.ini"), file);
  }
  // A first start writes no look.
  std::filesystem::remove("config.ini");
  // Left over from an earlier choice; a Load that finds no file has to bring it back to 0.
  pzSettings::Look = 2;
  pzSettings::Load();
  EXPECT_EQ(pzSettings::Look, 0);
  EXPECT_EQ(ReadBytes("config.ini"), kDefaults);
}

TEST_F(SettingsTest, SetLookStepsRoundTheLooksAndWritesOnlyOnceALookOtherThanClassicIsChosen) {
  pzSettings::Load();
  EXPECT_EQ(pzSettings::SetLook(0), 0);
  // There are three looks, numbered 0 to 2, so 3 comes round to 0.
  EXPECT_EQ(pzSettings::SetLook(3), 0);
  EXPECT_EQ(ReadBytes("config.ini"), kDefaults) << "Classic, never left, is not written";

  EXPECT_EQ(pzSettings::SetLook(-1), 2);  // back from Classic: the last look
  EXPECT_EQ(ReadBytes("config.ini"),
            "[Display]\r\nFadeDuration=20\r\nGlass=1\r\nHeight=500\r\nLook=Dark\r\n\r\n"
            "[Game]\r\nHeight=5\r\nMoves=35\r\nSkips=3\r\nTime limit=25000\r\nWidth=5\r\n\r\n");
  EXPECT_EQ(pzSettings::SetLook(3), 0);  // on from the last: the first
  // Once the file has a Look line, Classic has to be written by name as well, or the next start
  // would go back to Dark.
  EXPECT_EQ(pzSettings::ini->GetSectionValue("Display", "Look"), "Classic");
  EXPECT_NE(ReadBytes("config.ini").find("\r\nLook=Classic\r\n"), std::string::npos);
  EXPECT_EQ(pzSettings::SetLook(1), 1);
  EXPECT_NE(ReadBytes("config.ini").find("\r\nLook=Colour-safe\r\n"), std::string::npos);
  // The ends of the int range step round like any other number.
  EXPECT_EQ(pzSettings::SetLook(std::numeric_limits<int>::max()), 1);
  // -2147483648 leaves -2 in C++, and adding 3 brings it to 1.
  EXPECT_EQ(pzSettings::SetLook(std::numeric_limits<int>::min()), 1);

  // Sets Look to something other than the saved one, so the 1 below must come from the file.
  pzSettings::Look = 0;
  pzSettings::Load();
  EXPECT_EQ(pzSettings::Look, 1);
  EXPECT_STREQ(pzSettings::LookName(pzSettings::Look), "Colour-safe");
  // A number outside 0 to 2 gets the name of look 0; unlike SetLook, LookName does not step round,
  // which would give Colour-safe for 7.
  EXPECT_STREQ(pzSettings::LookName(7), "Classic");
}

}  // namespace
