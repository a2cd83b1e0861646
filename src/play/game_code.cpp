// Game codes: the values of a game packed into one whole number, written in base 31 behind a letter that
// names the mode and its layout, and followed by a check character.
//
// A code is the letter, then the packed number's digits (most significant first, a fixed count for each
// layout), then the check. The number packs each value as an index from 0 with the count of values it may
// take, the seed least significant and the time per move most: seed + 2147483646 * (width + 98 * (...)).
// Packing by counts wastes no room between values, which is what keeps a Standard code at 10 characters
// with a 31-bit seed in it; the time, packed last, is the one value the room left over can push out of
// range, and the reader refuses that.
#include "play/game_code.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The 31 characters of a code: digits and capitals without 0, 1, I, L and O, so that none can be taken for
// another however the code is printed or written down (U and V, 5 and S, 2 and Z, 8 and B stay: usual faces
// tell them apart). 31 is prime, which lets the check below catch every changed character.
constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr uint64_t kBase = 31;
static_assert(kAlphabet.size() == kBase);

// The values of a game, each as an index from 0 into the values it may take.
enum TPart { kSeed, kWidth, kHeight, kMoves, kSkips, kTime, kPartCount };
using TIndices = std::array<uint32_t, kPartCount>;

// Counts of the values each part may take.
constexpr uint32_t kSeeds = 2147483646;  // the generator's states, 1 to 2^31 - 2
constexpr int32_t kLeastSide = 3;
constexpr uint32_t kSides = 98;  // 3 to 100 cells
constexpr int32_t kLeastMoves = 3;
constexpr int32_t kMostMoves = 100000;
constexpr uint32_t kMoveCounts = kMostMoves - kLeastMoves + 2;  // no limit, then 3 to 100000 each
constexpr uint32_t kFewSkips = 31;                              // -1 (no limit) to 29
constexpr uint32_t kAnySkips = 2147483649u;                     // -1 to 2^31 - 1
constexpr int32_t kSecond = 1000;
constexpr uint32_t kFewSeconds = 300;       // whole seconds, 1 to 300
constexpr uint32_t kAnyTime = 2147483647u;  // milliseconds, 1 to 2^31 - 1

// Standard and Survival fix the board, the moves and the skips; their codes hold only the seed and the time.
constexpr int32_t kFixedSide = 5;
constexpr int32_t kStandardMoves = 35;

// One way of writing a mode's games: its letter, the counts of its parts from the least significant up
// (zero: not in this layout) and the packed number's digits, the fewest that hold every game it writes.
struct TLayout {
  char letter;
  GameMode mode;
  // False: the time is whole seconds up to five minutes, and there are at most 29 skips. True: any.
  bool anyValue;
  std::array<uint32_t, kPartCount> counts;
  size_t digits;
};

constexpr TLayout kLayouts[] = {
    {'S', GameMode::Standard, false, {kSeeds, 0, 0, 0, 0, kFewSeconds}, 8},
    {'T', GameMode::Standard, true, {kSeeds, 0, 0, 0, 0, kAnyTime}, 13},
    {'V', GameMode::Survival, false, {kSeeds, 0, 0, 0, 0, kFewSeconds}, 8},
    {'W', GameMode::Survival, true, {kSeeds, 0, 0, 0, 0, kAnyTime}, 13},
    {'C', GameMode::Custom, false, {kSeeds, kSides, kSides, kMoveCounts, kFewSkips, kFewSeconds}, 15},
    {'D', GameMode::Custom, true, {kSeeds, kSides, kSides, kMoveCounts, kAnySkips, kAnyTime}, 25},
    {'H', GameMode::Hotseat, false, {kSeeds, kSides, kSides, kMoveCounts, kFewSkips, kFewSeconds}, 15},
    {'J', GameMode::Hotseat, true, {kSeeds, kSides, kSides, kMoveCounts, kAnySkips, kAnyTime}, 25},
};

// The letter, the digits and the check.
constexpr size_t CodeLength(const TLayout& layout) { return layout.digits + 2; }
constexpr size_t kMostDigits = 25;
static_assert(CodeLength(kLayouts[0]) == kShortestGameCode && CodeLength(kLayouts[5]) == kLongestGameCode);

const char* const kNotText = "That code is not plain text.";
const char* const kEmpty = "That code is empty.";
const char* const kSpace = "That code has a space in it.";
const char* const kTooShort = "That code is too short.";
const char* const kTooLong = "That code is too long.";
const char* const kMistyped = "That code is mistyped: its check character does not match.";
const char* const kUnknownMode = "That code is for a mode this game does not know.";
const char* const kWrongLength = "That code has a character missing or one too many.";
const char* const kTimeOutOfRange = "That code's time per move is out of range.";

// A whole number of up to kMostDigits digits in base 31, least significant first.
class TPacked {
 public:
  // The number becomes number * count + index (index < count); false when that does not fit.
  bool Push(uint32_t count, uint32_t index) {
    uint64_t carry = index;
    for (uint8_t& digit : digits) {
      const uint64_t value = digit * uint64_t{count} + carry;
      digit = static_cast<uint8_t>(value % kBase);
      carry = value / kBase;
    }
    return carry == 0;
  }

  // The number modulo count; the number becomes the quotient.
  uint32_t Pop(uint32_t count) {
    uint64_t rest = 0;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
      const uint64_t value = rest * kBase + *digit;
      *digit = static_cast<uint8_t>(value / count);
      rest = value % count;
    }
    return static_cast<uint32_t>(rest);
  }

  // True when no digit from the given one up is set.
  bool ZeroFrom(size_t first) const {
    for (size_t i = first; i < digits.size(); ++i) {
      if (digits[i] != 0) return false;
    }
    return true;
  }

  std::array<uint8_t, kMostDigits> digits{};
};

int32_t ValueOf(char c) {
  const size_t found = kAlphabet.find(c);
  return found == std::string_view::npos ? -1 : static_cast<int32_t>(found);
}

// The sum of each character's value times its place (from 1), modulo 31. A code's check character makes it
// 0. Places 1 to 27 are distinct and non-zero modulo the prime 31, so one changed character changes the sum
// by (place * change), and a swap of neighbours by (their difference), neither of which 31 divides.
uint64_t CheckSum(std::string_view code) {
  uint64_t sum = 0;
  for (size_t place = 1; place <= code.size(); ++place) {
    sum += place * static_cast<uint64_t>(ValueOf(code[place - 1]));
  }
  return sum % kBase;
}

char CheckCharacter(std::string_view body) {
  const uint64_t sum = CheckSum(body);
  const uint64_t place = body.size() + 1;
  for (uint64_t value = 0; value < kBase; ++value) {
    if ((sum + place * value) % kBase == 0) return kAlphabet[value];
  }
  return kAlphabet[0];  // never: the place is not a multiple of 31
}

bool IsFixed(GameMode mode) { return mode == GameMode::Standard || mode == GameMode::Survival; }

// Why a setup is none a code holds, as the line a player reads; empty when it is one.
const char* SetupFault(const TGameSetup& setup) {
  const auto mode = static_cast<int>(setup.mode);
  if (mode < static_cast<int>(GameMode::Standard) || mode > static_cast<int>(GameMode::Hotseat))
    return kUnknownMode;
  if (setup.seed < 1 || static_cast<uint32_t>(setup.seed) > kSeeds)
    return "That code's seed is out of range.";
  if (setup.timeLimit < 1) return kTimeOutOfRange;
  if (IsFixed(setup.mode)) {
    const bool standard = setup.mode == GameMode::Standard;
    const bool own = setup.width == kFixedSide && setup.height == kFixedSide &&
                     (standard ? setup.moves == kStandardMoves : setup.moves < 0) &&
                     setup.skips == (standard ? -1 : 0);
    return own ? "" : "That code's board, moves or skips are not its mode's.";
  }
  const auto side = [](int32_t cells) { return cells >= kLeastSide && cells < kLeastSide + int32_t{kSides}; };
  if (!side(setup.width) || !side(setup.height)) return "That code's board size is out of range.";
  // Hotseat's moves are the two players' together.
  const int32_t players = setup.mode == GameMode::Hotseat ? 2 : 1;
  const bool moves = setup.moves < 0 || (setup.moves % players == 0 && setup.moves / players >= kLeastMoves &&
                                         setup.moves / players <= kMostMoves);
  if (!moves) return "That code's number of moves is out of range.";
  if (setup.skips < -1) return "That code's number of skips is out of range.";
  return "";
}

// The shorter layout of the setup's mode when its values fit it, else the longer.
const TLayout& LayoutOf(const TGameSetup& setup) {
  const bool few = setup.timeLimit % kSecond == 0 && setup.timeLimit / kSecond <= int32_t{kFewSeconds} &&
                   (IsFixed(setup.mode) || setup.skips < int32_t{kFewSkips} - 1);
  for (const TLayout& layout : kLayouts) {
    if (layout.mode == setup.mode && layout.anyValue == !few) return layout;
  }
  return kLayouts[0];  // never: every mode has both layouts
}

// The indices of a valid setup's values in the layout.
TIndices IndicesOf(const TGameSetup& setup, const TLayout& layout) {
  TIndices indices{};
  indices[kSeed] = static_cast<uint32_t>(setup.seed - 1);
  indices[kTime] =
      static_cast<uint32_t>(layout.anyValue ? setup.timeLimit - 1 : setup.timeLimit / kSecond - 1);
  if (IsFixed(layout.mode)) return indices;
  indices[kWidth] = static_cast<uint32_t>(setup.width - kLeastSide);
  indices[kHeight] = static_cast<uint32_t>(setup.height - kLeastSide);
  const int32_t players = layout.mode == GameMode::Hotseat ? 2 : 1;
  indices[kMoves] = setup.moves < 0 ? 0 : static_cast<uint32_t>(setup.moves / players - kLeastMoves + 1);
  indices[kSkips] = static_cast<uint32_t>(int64_t{setup.skips} + 1);
  return indices;
}

// The setup the indices stand for in the layout; the mode fixes what its code does not hold.
TGameSetup SetupOf(const TIndices& indices, const TLayout& layout) {
  TGameSetup setup;
  setup.mode = layout.mode;
  setup.seed = static_cast<int32_t>(indices[kSeed] + 1);
  setup.timeLimit = static_cast<int32_t>(layout.anyValue ? int64_t{indices[kTime]} + 1
                                                         : (int64_t{indices[kTime]} + 1) * kSecond);
  if (layout.mode == GameMode::Standard) return setup;  // 5 x 5, 35 moves, no skip limit: the defaults
  if (layout.mode == GameMode::Survival) {
    setup.moves = -1;
    setup.skips = 0;
    return setup;
  }
  setup.width = static_cast<int32_t>(indices[kWidth]) + kLeastSide;
  setup.height = static_cast<int32_t>(indices[kHeight]) + kLeastSide;
  const int32_t players = layout.mode == GameMode::Hotseat ? 2 : 1;
  setup.moves =
      indices[kMoves] == 0 ? -1 : (static_cast<int32_t>(indices[kMoves]) + kLeastMoves - 1) * players;
  setup.skips = static_cast<int32_t>(int64_t{indices[kSkips]} - 1);
  return setup;
}

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsPrintable(char c) { return c >= ' ' && c <= '~'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<TGameSetup> Refuse(std::string& why, std::string line) {
  why = std::move(line);
  return std::nullopt;
}

// The text as upper case when it is all code characters; otherwise none, and the line that says which is not.
std::optional<std::string> CodeCharacters(std::string_view text, std::string& why) {
  std::string code;
  for (const char c : text) {
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (ValueOf(upper) < 0) {
      why = "No code has the character \"" + std::string(1, c) + "\".";
      return std::nullopt;
    }
    code.push_back(upper);
  }
  return code;
}

}  // namespace

std::string GameCode(const TGameSetup& setup) {
  if (*SetupFault(setup) != '\0') return std::string();
  const TLayout& layout = LayoutOf(setup);
  const TIndices indices = IndicesOf(setup, layout);
  TPacked packed;
  // The most significant part first: each push multiplies what is there by the next part's count.
  for (size_t part = kPartCount; part-- > 0;) {
    if (layout.counts[part] != 0 && !packed.Push(layout.counts[part], indices[part])) return std::string();
  }
  if (!packed.ZeroFrom(layout.digits)) return std::string();
  std::string code(1, layout.letter);
  for (size_t digit = layout.digits; digit-- > 0;) code.push_back(kAlphabet[packed.digits[digit]]);
  code.push_back(CheckCharacter(code));
  return code;
}

std::optional<TGameSetup> ReadGameCode(std::string_view text, std::string& why) {
  why.clear();
  for (const char c : text) {
    if (!IsPrintable(c) && !IsWhiteSpace(c)) return Refuse(why, kNotText);
  }
  text = Trimmed(text);
  if (text.empty()) return Refuse(why, kEmpty);
  for (const char c : text) {
    if (IsWhiteSpace(c)) return Refuse(why, kSpace);
  }
  if (text.size() < kShortestGameCode) return Refuse(why, kTooShort);
  if (text.size() > kLongestGameCode) return Refuse(why, kTooLong);
  const auto code = CodeCharacters(text, why);
  if (!code) return std::nullopt;
  // The check comes before what the characters say: a mistyped letter is a typo, not a mode.
  if (CheckSum(*code) != 0) return Refuse(why, kMistyped);
  const TLayout* layout = nullptr;
  for (const TLayout& candidate : kLayouts) {
    if (candidate.letter == code->front()) layout = &candidate;
  }
  if (layout == nullptr) return Refuse(why, kUnknownMode);
  if (code->size() != CodeLength(*layout)) return Refuse(why, kWrongLength);

  TPacked packed;
  for (size_t digit = 0; digit < layout->digits; ++digit)
    packed.digits[layout->digits - 1 - digit] = static_cast<uint8_t>(ValueOf((*code)[digit + 1]));
  TIndices indices{};
  for (size_t part = 0; part < kPartCount; ++part) {
    if (layout->counts[part] != 0) indices[part] = packed.Pop(layout->counts[part]);
  }
  // What is left over did not fit the most significant part's count.
  if (!packed.ZeroFrom(0)) return Refuse(why, kTimeOutOfRange);
  const TGameSetup setup = SetupOf(indices, *layout);
  if (const char* fault = SetupFault(setup); *fault != '\0') return Refuse(why, fault);
  return setup;
}
