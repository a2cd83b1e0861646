// Game codes: a short text holding everything a game is dealt and played with, so that a player can play it
// again or hand it to a friend, and the reader that turns such a text back into the game.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "play/game_setup.h"

// The lengths a code can have. A Standard or Survival game whose time per move is a whole number of
// seconds up to five minutes gets the shortest; Custom and Hotseat games, and odd time limits, longer ones.
constexpr size_t kShortestGameCode = 10;
constexpr size_t kLongestGameCode = 27;

// The code of a game: a letter naming the mode, the packed values, a check character; capitals and digits
// without look-alikes (no 0, 1, I, L or O). Empty when the setup is none a game can be played with again: a
// seed of 0, or a value outside its mode's range.
std::string GameCode(const TGameSetup& setup);

// The setup a code holds, read as a player pastes or types it: white space around it is dropped and lower
// case is read as upper case. None, with one line for the player in why, when the text is not a valid code:
// not plain text, too short or too long, a character no code has, mistyped (the check fails), an unknown
// mode, or a value out of range. Any bytes at all may be given.
std::optional<TGameSetup> ReadGameCode(std::string_view text, std::string& why);
