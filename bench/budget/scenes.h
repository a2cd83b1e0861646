// The paced frame scenes of the performance budget, each run in a process of its own.
#pragma once

#include <string>

namespace budget {

// Runs one scene for `frames` measured frames (after a warm-up) on the SDL video driver in use and prints
// its figures as one line of "key=value" pairs on standard output. Returns the process exit status.
//   bare        a bare SDL loop: clear, wait for GL, sleep to the due time, present
//   floor100    the bare loop drawing a 100 x 100 board as one textured quad a cell, in one call: the floor
//               of the big board
//   menu        the main menu
//   game5       a 5 x 5 game, glass on, a 3 x 3 rectangle fading over and over
//   par5        the game of game5 with par searched beside it on its low-priority thread, over and over
//   game100     a 100 x 100 game, glass on, one 3 x 3 clear fading over and over
//   worst100    a 100 x 100 game, glass on, every cell fading over and over
//   save5       a 5 x 5 game kept in game.ini, a move made and saved every frame
// in the default 325 x 500 window, or in a window of the size given after the name ("worst100@1920x1080"),
// laid out as the game lays out a window of that size.
int RunScene(const std::string& name, int frames);

}  // namespace budget
