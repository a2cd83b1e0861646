// libFuzzer target: any bytes as a game code pasted or typed by a player, through the code reader.
//
// Checked for every input, besides the sanitizers' own checks:
// - a text that is refused gets one line for the player: not empty, printable, no line break;
// - a text that reads gives a setup whose code (as the game writes it) reads back to that same setup, is
//   written again unchanged, and has a code's length and characters;
// - every single character of that code changed to another code character is refused as mistyped.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "play/game_code.h"

namespace {

const std::string_view kAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
const std::string_view kMistyped = "That code is mistyped: its check character does not match.";

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "code_fuzz: property broken: %s\n", what);
  std::abort();
}

void CheckRefusal(const std::string& why) {
  Check(!why.empty(), "a refused code says why");
  Check(why.size() <= 80, "the reason is one short line");
  for (const char c : why) Check(c >= ' ' && c <= '~', "the reason is printable, on one line");
}

void CheckCode(const TGameSetup& setup) {
  const std::string code = GameCode(setup);
  Check(!code.empty(), "a setup read from a code has a code");
  Check(code.size() == 10 || code.size() == 15 || code.size() == 17 || code.size() == 27, "a code's length");
  Check(code.find_first_not_of(kAlphabet) == std::string::npos, "a code is written in the code alphabet");
  std::string why;
  const auto again = ReadGameCode(code, why);
  Check(again.has_value() && why.empty(), "the code written reads");
  Check(*again == setup, "the code written reads to the same setup");
  Check(GameCode(*again) == code, "the code is written the same way again");
  for (size_t i = 0; i < code.size(); ++i) {
    std::string changed = code;
    changed[i] = kAlphabet[(kAlphabet.find(code[i]) + 1 + i % 30) % kAlphabet.size()];
    Check(!ReadGameCode(changed, why).has_value() && why == kMistyped, "a changed character is refused");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why = "left from before";
  const auto setup = ReadGameCode(text, why);
  if (setup) {
    Check(why.empty(), "a code that reads leaves no reason");
    CheckCode(*setup);
  } else {
    CheckRefusal(why);
  }
  return 0;
}
