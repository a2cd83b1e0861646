// pzMenuState: the main menu and the settings menu, the state shown at start and after every game.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "play/daily.h"
#include "state/state.h"

class pzMenu;

class pzMenuState : public pzState, public std::enable_shared_from_this<pzMenuState> {
 public:
  // The main menu, the settings menu (exactly one is enabled while this state is current) and the font.
  std::shared_ptr<pzMenu> _Menu;
  std::shared_ptr<pzMenu> _Settings;
  ImageFont _Font;
  // Why the code pasted last (Ctrl+V) was refused, shown under the main menu; empty when none was.
  std::string _CodeRefusal;
  // The day row 5 was labelled on: a menu left open past midnight offers the new day's deal.
  std::optional<TDate> _RowFiveDay;

  ~pzMenuState() override;
  // Escape: back from the settings menu, or the end of the program from the main menu. Ctrl+V on the main
  // menu starts the game of the code on the clipboard, or says why it is not one. Row 5 is labelled again
  // when the date has changed since.
  int Run() override;
  int Render() override;
  // Places both menus, their spacing and the font for the current screen layout.
  int Resize() override;
  // Builds both menus from the current settings and loads the font. The state must be owned by a
  // shared_ptr already (the menus hand it back to the callback). Returns the state itself.
  std::shared_ptr<pzMenuState> Init();
  // A press on a row of either menu.
  int MenuClicked(int index, const std::string& text, int button, const std::shared_ptr<pzMenu>& menu);
  // Disables both menus, so that neither receives further events.
  int Leave();
  // The game of the code on the clipboard becomes the current state; a text that is no code sets
  // _CodeRefusal instead. Returns 0.
  int PlayClipboardCode();
};

// The state to show when the current-state slot is empty: the result screen once today's deal has ended,
// otherwise a fresh main menu.
std::shared_ptr<pzState> NextMenuState();

// The label of the main menu's row 5: the kept game to continue, or today's deal with the day's score once
// it is played; empty when neither can be had.
std::string DayRowLabel();

// The callback of both menus: hands the press to the pzMenuState given as context.
int GameMenuCallback(int index, const std::string& text, int button, const std::shared_ptr<pzMenu>& menu,
                     const std::shared_ptr<void>& context);

// The label of settings row `index` (0 to 8) as the current settings make it.
std::string SettingsLabel(int index);
