// The text form of a game's moves and its strict reader.
#include "play/move_list.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A decimal number of the text exactly, 0 to most: digits only, no sign, no leading zero.
std::optional<int32_t> Number(std::string_view text, int32_t most) {
  // Ten digits are enough for 2147483647 and keep the value well inside 64 bits. "0" passes, while
  // "07" and an empty text are refused.
  if (text.empty() || text.size() > 10 || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  int64_t value = 0;
  // The result needs no check: only digits are left, and at most 9999999999, which int64_t holds,
  // so the range test below sees the true value.
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value > most) return std::nullopt;
  return static_cast<int32_t>(value);
}

// Splits at the first colon, so a second one falls into the time and Number refuses it. "2.3:1520"
// gives cell 2, 3 and 1520 ms.
std::optional<TReplayMove> ReadMove(std::string_view token) {
  const size_t colon = token.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto elapsed = Number(token.substr(colon + 1), INT32_MAX);
  if (!elapsed) return std::nullopt;
  const std::string_view what = token.substr(0, colon);
  TReplayMove move;
  move.elapsed = *elapsed;
  if (what == "s" || what == "t") {
    // x and y stay 0, since the text carries no cell for a skip.
    move.skip = true;
    move.cause = what == "s" ? SkipCause::kPlayer : SkipCause::kTimer;
    return move;
  }
  const size_t dot = what.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const auto x = Number(what.substr(0, dot), kMostReplayCell);
  const auto y = Number(what.substr(dot + 1), kMostReplayCell);
  if (!x || !y) return std::nullopt;
  move.x = *x;
  move.y = *y;
  return move;
}

}  // namespace

// Ranges are not checked here: a cell outside 0 to 99 or a negative time is written as it is, and
// ReadMoveList then refuses the text.
std::string MoveListText(const std::vector<TReplayMove>& moves) {
  std::string text;
  text.reserve(moves.size() * 10);
  for (const TReplayMove& move : moves) {
    if (!text.empty()) text.push_back(' ');
    if (move.skip) {
      text.push_back(move.cause == SkipCause::kTimer ? 't' : 's');
    } else {
      text += std::to_string(move.x) + '.' + std::to_string(move.y);
    }
    text += ':' + std::to_string(move.elapsed);
  }
  return text;
}

std::optional<std::vector<TReplayMove>> ReadMoveList(std::string_view text, std::string& why) {
  why.clear();
  std::vector<TReplayMove> moves;
  if (text.empty()) return moves;
  size_t start = 0;
  for (;;) {
    // Tested before the next token is read, so a list of exactly kMostReplayMoves still passes.
    if (moves.size() == kMostReplayMoves) {
      why = "The replay has more than " + std::to_string(kMostReplayMoves) + " moves.";
      return std::nullopt;
    }
    // A doubled, leading or trailing space makes an empty token, which ReadMove refuses for want
    // of a colon.
    const size_t space = text.find(' ', start);
    const std::string_view token =
        text.substr(start, space == std::string_view::npos ? text.npos : space - start);
    const auto move = ReadMove(token);
    if (!move) {
      why = "Move " + std::to_string(moves.size() + 1) + " is not a cell or a skip.";
      return std::nullopt;
    }
    moves.push_back(*move);
    if (space == std::string_view::npos) return moves;
    start = space + 1;
  }
}
