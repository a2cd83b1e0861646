// Start-up and the frame loop of the program.
#pragma once

#include <functional>
#include <memory>

class pzState;

namespace app {

// Makes the state installed at start and whenever the slot is empty (the main menu).
using StateFactory = std::function<std::shared_ptr<pzState>()>;

// Registers the embedded font under the name the states load it by.
void RegisterResources();

// Lays the screen out for the window's drawable as it is now, and the current state with it.
void FollowWindowSize();

// One pass of the frame loop (after the close check): run, the owner of the game in play watching it, clear
// to the look's background, render, show, refill an empty slot.
void FramePass(const StateFactory& makeMenu);

// Runs the frame loop until the window is closed; a game in play then is kept for the next start.
void RunLoop(const StateFactory& makeMenu);

// The whole program: start-up, the loop, the exit status. The command line is empty, or "--play CODE" to
// start the game of a code at once; a code that is not valid is refused before anything is read or written,
// with one line on stderr and exit status 2.
int Main(int argc, const char* const* argv);

}  // namespace app
