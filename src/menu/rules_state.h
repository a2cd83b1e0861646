// pzRulesState: how to play, opened from the band above the menus or by F1: a few short pages, each a
// picture drawn by the game's own board drawing in the player's look and a sentence or two.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "menu/screen_parts.h"
#include "play/grid.h"
#include "state/state.h"

class pzRulesState : public pzState, public std::enable_shared_from_this<pzRulesState> {
 public:
  // One page: its title, its lines, and its picture: a board, the piece hovering over it with its box's
  // corner on (px, py) (none when null), and whether the piece stands large right of the board with the time
  // bar right of it, as the game shows them.
  struct TPage {
    std::string title;
    std::vector<std::string> lines;
    Grid board;
    Grid piece;
    int px = 0;
    int py = 0;
    bool timeBar = false;
  };

  TWayBack _Back;
  std::vector<TPage> _Pages;
  int _Page = 0;

  // Right and Left (or a click on Next and Previous) step through the pages; Escape, F1 or a click on Back
  // return.
  int Run() override;
  int Render() override;
  // Makes the pages and shows the first. The state must be owned by a shared_ptr already. Returns the
  // state itself.
  std::shared_ptr<pzRulesState> Init(const TWayBack& back);
};
