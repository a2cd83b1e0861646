// Game codes: round trips over every mode and its limits, the codes pinned for good, every typo refused,
// the fair reading of pasted text, and the line a player reads for each kind of bad code.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "play/game_code.h"

// Beside the type, where the test's failure messages find it; internal to this file.
static std::ostream& operator<<(std::ostream& out, const TGameSetup& s) {
  return out << "mode " << static_cast<int>(s.mode) << ", " << s.width << " x " << s.height << ", moves "
             << s.moves << ", skips " << s.skips << ", " << s.timeLimit << " ms, seed " << s.seed;
}

namespace {

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
constexpr int32_t kMaxSeed = 2147483646;
const std::string kAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

TGameSetup Standard(int32_t timeLimit, int32_t seed) {
  return {GameMode::Standard, 5, 5, 35, -1, timeLimit, seed};
}
TGameSetup Survival(int32_t timeLimit, int32_t seed) {
  return {GameMode::Survival, 5, 5, -1, 0, timeLimit, seed};
}

// What reading the text says: the setup, or the line for the player.
std::pair<std::optional<TGameSetup>, std::string> Read(std::string_view text) {
  std::string why = "left from before";
  auto setup = ReadGameCode(text, why);
  return {setup, why};
}

TEST(GameCode, RoundTripsOverEveryModeAndItsLimits) {
  struct Case {
    TGameSetup setup;
    size_t length;
  };
  const Case cases[] = {
      // Standard and Survival: whole seconds up to five minutes fit the ten characters.
      {Standard(25000, 1), 10},
      {Standard(1000, kMaxSeed), 10},
      {Standard(300000, 123456789), 10},
      {Survival(25000, 987654321), 10},
      {Survival(300000, kMaxSeed), 10},
      // Any other time per move, as a hand-edited settings file may hold, takes a longer code.
      {Standard(25001, 99), 15},
      {Standard(301000, 99), 15},
      {Standard(1, 1), 15},
      {Survival(kMaxInt, kMaxSeed), 15},
      // Custom and Hotseat: every value from the settings; up to 29 skips and whole seconds in the shorter.
      {{GameMode::Custom, 3, 3, 3, -1, 1000, 1}, 17},
      {{GameMode::Custom, 100, 100, 100000, 29, 300000, kMaxSeed}, 17},
      {{GameMode::Custom, 7, 6, -1, 0, 25000, 42}, 17},
      {{GameMode::Hotseat, 5, 5, 70, 3, 25000, 4660}, 17},
      {{GameMode::Hotseat, 3, 100, 6, -1, 1000, 1}, 17},
      {{GameMode::Hotseat, 100, 3, 200000, 29, 300000, kMaxSeed}, 17},
      {{GameMode::Hotseat, 9, 12, -1, 0, 25000, 7}, 17},
      {{GameMode::Custom, 5, 5, 35, 30, 25000, 42}, 27},
      {{GameMode::Custom, 100, 100, 100000, kMaxInt, kMaxInt, kMaxSeed}, 27},
      {{GameMode::Custom, 3, 3, -1, -1, 1, 1}, 27},
      {{GameMode::Hotseat, 100, 100, 200000, kMaxInt, kMaxInt, kMaxSeed}, 27},
      {{GameMode::Hotseat, 4, 4, -1, 3, 2500, 11}, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.setup);
    const std::string code = GameCode(c.setup);
    EXPECT_EQ(code.size(), c.length) << code;
    EXPECT_EQ(code.find_first_not_of(kAlphabet), std::string::npos) << code;
    const auto [setup, why] = Read(code);
    ASSERT_TRUE(setup) << code << ": " << why;
    EXPECT_EQ(*setup, c.setup) << code;
    EXPECT_EQ(why, "");
  }
}

TEST(GameCode, StandardAndSurvivalCodesHaveTenCharactersForEveryWholeSecondUpToFiveMinutes) {
  for (int32_t seconds = 1; seconds <= 300; ++seconds) {
    for (const int32_t seed : {1, 65536, kMaxSeed}) {
      EXPECT_EQ(GameCode(Standard(seconds * 1000, seed)).size(), 10u) << seconds << " s, seed " << seed;
      EXPECT_EQ(GameCode(Survival(seconds * 1000, seed)).size(), 10u) << seconds << " s, seed " << seed;
    }
  }
}

// A code once shown must deal the same game in every later version: these are pinned.
TEST(GameCode, CodesArePinned) {
  const std::pair<TGameSetup, const char*> pinned[] = {
      {Standard(25000, 1), "S3W49RJB22"},
      {Survival(25000, 987654321), "V3X7S7BBTT"},
      {Standard(25001, 123456789), "T22242YDDY9UF38"},
      {Survival(kMaxInt, 5), "W7VHKB6AMSDP26E"},
      {{GameMode::Custom, 7, 6, 20, 2, 9000, 42}, "C2Q88VBJ5HSFDWDCQ"},
      {{GameMode::Custom, 100, 3, -1, 1000, 1, 77}, "D22222222224RK2UJUU47Z33YGB"},
      {{GameMode::Hotseat, 5, 5, 70, 3, 25000, 4660}, "H437KPY65B6CTFWB7"},
      {{GameMode::Hotseat, 12, 9, -1, -1, 30500, 31337}, "J2228H4CMPW9737YRD5APZSQUV9"},
  };
  for (const auto& [setup, code] : pinned) {
    EXPECT_EQ(GameCode(setup), code) << setup;
    const auto [read, why] = Read(code);
    ASSERT_TRUE(read) << code << ": " << why;
    EXPECT_EQ(*read, setup) << code;
  }
}

TEST(GameCode, NoLimitIsReadBackAsMinusOne) {
  // Any negative move count means no limit; a code keeps only that.
  const TGameSetup hotseat{GameMode::Hotseat, 5, 5, -2, 3, 25000, 9};
  const auto [read, why] = Read(GameCode(hotseat));
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(read->moves, -1);
  EXPECT_EQ(GameCode(*read), GameCode(hotseat));
}

TEST(GameCode, SetupsNoGameIsPlayedWithGetNoCode) {
  TGameSetup unknownMode = Standard(25000, 1);
  unknownMode.mode = static_cast<GameMode>(7);
  const TGameSetup setups[] = {
      Standard(25000, 0),  // seeded from the clock when the game starts: not yet a game to share
      Standard(25000, -5),
      Standard(25000, kMaxInt),
      Standard(0, 1),
      Standard(-25000, 1),
      {GameMode::Standard, 5, 5, 35, 3, 25000, 1},  // values that are not Standard's
      {GameMode::Standard, 6, 5, 35, -1, 25000, 1},
      {GameMode::Standard, 5, 5, -1, -1, 25000, 1},
      {GameMode::Survival, 5, 5, 35, 0, 25000, 1},
      {GameMode::Survival, 5, 5, -1, -1, 25000, 1},
      {GameMode::Custom, 2, 5, 35, 3, 25000, 1},
      {GameMode::Custom, 5, 101, 35, 3, 25000, 1},
      {GameMode::Custom, 5, 5, 2, 3, 25000, 1},
      {GameMode::Custom, 5, 5, 0, 3, 25000, 1},
      {GameMode::Custom, 5, 5, 100001, 3, 25000, 1},
      {GameMode::Custom, 5, 5, 35, -2, 25000, 1},
      {GameMode::Hotseat, 5, 5, 71, 3, 25000, 1},  // two players' moves together are even
      {GameMode::Hotseat, 5, 5, 4, 3, 25000, 1},
      {GameMode::Hotseat, 5, 5, 200002, 3, 25000, 1},
      unknownMode,
  };
  for (const TGameSetup& setup : setups) EXPECT_EQ(GameCode(setup), "") << setup;
}

TEST(GameCode, EverySingleChangedCharacterAndSwapOfNeighboursIsRefused) {
  const TGameSetup setups[] = {
      Standard(25000, 1804289383),
      Survival(7000, 846930886),
      {GameMode::Custom, 9, 4, 50, 2, 25000, 1681692777},
      {GameMode::Hotseat, 100, 100, 200000, kMaxInt, 25001, 1714636915},
  };
  for (const TGameSetup& setup : setups) {
    const std::string code = GameCode(setup);
    ASSERT_FALSE(code.empty()) << setup;
    for (size_t i = 0; i < code.size(); ++i) {
      for (int c = ' '; c <= '~'; ++c) {
        std::string changed = code;
        changed[i] = static_cast<char>(c);
        // The same letter in lower case is the same code, read fairly.
        if (std::toupper(c) == code[i]) continue;
        const auto [read, why] = Read(changed);
        EXPECT_FALSE(read) << changed << " from " << code;
        // A change to another code character is caught by the check.
        if (kAlphabet.find(static_cast<char>(c)) != std::string::npos) {
          EXPECT_EQ(why, "That code is mistyped: its check character does not match.") << changed;
        }
      }
      if (i + 1 < code.size() && code[i] != code[i + 1]) {
        std::string swapped = code;
        std::swap(swapped[i], swapped[i + 1]);
        EXPECT_FALSE(Read(swapped).first) << swapped << " from " << code;
      }
    }
  }
}

TEST(GameCode, PastedTextIsReadFairly) {
  const TGameSetup setup = Survival(25000, 31337);
  const std::string code = GameCode(setup);
  std::string lower = code;
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  for (const std::string& text : {lower, "  " + code + "\r\n", "\t" + lower + "\n", code + " "}) {
    const auto [read, why] = Read(text);
    ASSERT_TRUE(read) << text << ": " << why;
    EXPECT_EQ(*read, setup);
  }
}

std::string Join(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const std::string_view piece : pieces) text.append(piece);
  return text;
}

// The pieces of a code before its check, and the check character that passes, so that what lies behind the
// check is what is refused: found by trying the 31 characters, as the reader sees them.
std::string WithPassingCheck(std::initializer_list<std::string_view> pieces) {
  const std::string body = Join(pieces);
  for (const char c : kAlphabet) {
    const std::string code = Join({body, std::string_view(&c, 1)});
    if (Read(code).second != "That code is mistyped: its check character does not match.") return code;
  }
  return body;
}

TEST(GameCode, BadCodesAreRefusedWithOneLineSayingWhy) {
  const std::string good = GameCode(Standard(25000, 1804289383));
  std::string typo = good;
  typo[3] = typo[3] == 'X' ? 'Y' : 'X';
  const std::string_view head = std::string_view(good).substr(0, 4);
  const std::string_view tail = std::string_view(good).substr(5);
  const std::string_view digits = std::string_view(good).substr(1, 8);
  const std::pair<std::string, std::string> cases[] = {
      {"", "That code is empty."},
      {" \t\r\n", "That code is empty."},
      {std::string("S2345\0"
                   "6789A",
                   11),
       "That code is not plain text."},
      {Join({good, "\x7f"}), "That code is not plain text."},
      {"S2345\xC3\xA9"
       "6789",
       "That code is not plain text."},
      {Join({"\x1b[2J", good}), "That code is not plain text."},
      {Join({head, " ", tail}), "That code has a space in it."},
      {Join({head, "\n", tail}), "That code has a space in it."},
      {good.substr(0, 9), "That code is too short."},
      {"S", "That code is too short."},
      {std::string(28, 'S'), "That code is too long."},
      {std::string(100000, 'Z'), "That code is too long."},
      {Join({head, "0", tail}), "No code has the character \"0\"."},
      {Join({head, "o", tail}), "No code has the character \"o\"."},
      {Join({head, "I", tail}), "No code has the character \"I\"."},
      {Join({head, "-", tail}), "No code has the character \"-\"."},
      {typo, "That code is mistyped: its check character does not match."},
      {Join({good.substr(1), good.substr(0, 1)}),
       "That code is mistyped: its check character does not match."},
      // Letters that name no mode: a code from a later version, say.
      {WithPassingCheck({"A", digits}), "That code is for a mode this game does not know."},
      {WithPassingCheck({"Z", std::string(25, '2')}), "That code is for a mode this game does not know."},
      // A mode's letter before as many digits as another layout has.
      {WithPassingCheck({"S", digits, "23456"}), "That code has a character missing or one too many."},
      {WithPassingCheck({"C", digits}), "That code has a character missing or one too many."},
      // The packed number beyond what the layout holds: the time per move, packed last, is out of range.
      {WithPassingCheck({"S", std::string(8, 'Z')}), "That code's time per move is out of range."},
      {WithPassingCheck({"V", std::string(8, 'Z')}), "That code's time per move is out of range."},
      {WithPassingCheck({"T", std::string(13, 'Z')}), "That code's time per move is out of range."},
      {WithPassingCheck({"C", std::string(15, 'Z')}), "That code's time per move is out of range."},
      {WithPassingCheck({"J", std::string(25, 'Z')}), "That code's time per move is out of range."},
  };
  for (const auto& [text, reason] : cases) {
    const auto [read, why] = Read(text);
    EXPECT_FALSE(read) << text;
    EXPECT_EQ(why, reason) << text;
  }
}

}  // namespace
