// pzMenu: a vertical list of text rows at a fixed position, hovered and pressed with the mouse through the
// platform's event hook; pzMenuItem: one row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

class pzMenu;
class pzMenuItem;
using Menu = std::shared_ptr<pzMenu>;
using MenuItem = std::shared_ptr<pzMenuItem>;

// Called when a mouse button (1 left, 2 right, 3 other) is pressed over a row, or a key on the highlighted
// row (Return and Space as the left button; the Right and Left arrows as MENU_KEY_RIGHT and MENU_KEY_LEFT);
// the result is ignored. context is the menu's context, held alive for the duration of the call.
using MenuCallback = int (*)(int index, const std::string& text, int button,
                             const std::shared_ptr<pzMenu>& menu, const std::shared_ptr<void>& context);

// What the callback gets as the button for the Right and Left arrow keys on a highlighted row.
inline constexpr int MENU_KEY_RIGHT = 4;
inline constexpr int MENU_KEY_LEFT = 5;

class pzMenuItem final {
 public:
  std::string _text;

  // Sets the text; returns the item itself.
  pzMenuItem& Init(const std::string& text);
  int SetText(const std::string& text);
  const std::string& GetText() const { return _text; }
};

// Menus live in std::shared_ptr: while enabled, the event hook's registration holds one of its references,
// so an enabled menu stays alive (and keeps receiving events) until it is disabled.
class pzMenu final : public std::enable_shared_from_this<pzMenu> {
 public:
  // The rows, top to bottom.
  std::vector<MenuItem> _Items;
  // Left edge of every row and top edge of the first, in window pixels.
  float _x = 0.0f;
  float _y = 0.0f;
  // Handed back to the callback. Held weakly: the owner that owns the menu is usually the context, and a
  // strong reference back would keep both alive for ever.
  std::weak_ptr<void> _context;
  MenuCallback _Callback = nullptr;
  // The highlighted row: the one under the pointer as of the last mouse move that reached the menu, or
  // the one the Up and Down keys moved to since; -1 for none.
  int _HoverItem = -1;
  // Pixels added to the font height to make one row.
  int _Spacing = 20;
  // 1 while registered for mouse events.
  int _Enabled = 0;
  // Pixels from the rows' left edge that a row with its shadow copy may take; a row wider is drawn narrower
  // to fit. 0: no limit.
  int _Room = 0;

  // Enable(), then SetContext(context), then SetCallback(callback). Returns 0.
  int Initialise(MenuCallback callback, const std::shared_ptr<void>& context);
  // Registers the menu on EmitEventHook. Does nothing when already enabled, or when the menu is not held by
  // a std::shared_ptr (the hook could not keep it alive). Returns 0.
  int Enable();
  // Removes the registration; on a disabled menu nothing changes. Returns 0.
  int Disable();
  // Draws every row at the current colour, alpha, font and scale; the hovered row with its shadow copy.
  int Render() const;
  int AddItem(const std::string& text);
  // Replaces the text of row index; an index outside the rows is ignored.
  int ChangeItem(int index, const std::string& text);
  // The row under the window point (x, y), or -1.
  int GetMouseIndex(int x, int y) const;
  // Calls the callback when (x, y) is on a row. The event id is not used. Returns 0.
  int TestInput(int eventId, int button, int x, int y);
  // Sets the hovered row to the one under (x, y). Returns 0.
  int MouseMove(int x, int y);
  // A key pressed while the menu is enabled: Up and Down move the highlight over the rows that have text,
  // wrapping around (from none, Down goes to the first and Up to the last); Return, Space and the Right and
  // Left arrows press the highlighted row. Returns 0.
  int KeyDown(int key);
  // The function registered on EmitEventHook: mouse presses and moves and key presses reach the menu given
  // as context.
  static std::shared_ptr<TEvent> InputHook(int hookId, std::shared_ptr<TEvent> data,
                                           const std::shared_ptr<void>& context);
  int SetCallback(MenuCallback callback);
  int SetContext(const std::shared_ptr<void>& context);
  int SetPosition(float x, float y);
  int SetSpacing(int spacing);
  // Sets _Room. Returns 0.
  int SetRoom(int room);
  int IsEnabled() const { return _Enabled; }
  // The row at index, or null outside the rows.
  MenuItem GetItem(int index) const;
  // The text of row index, or "" outside the rows.
  std::string GetText(int index) const;

 private:
  // Calls the callback for a press of button on row index. Returns 0.
  int PressRow(int index, int button);
  // Moves the highlight to the next row with text in direction step (1 down, -1 up).
  void StepHighlight(int step);
  // Height of one row: the font height times the vertical scale, plus the spacing, truncated.
  int RowHeight() const;
  // Draws one row's text at (_x, y), with its shadow copy when shadow is non-zero, fitted into _Room.
  void DrawRow(const std::string& text, float y, int shadow) const;
  // Whether a context was given, so that one that has since gone can be told from none.
  bool hasContext_ = false;
};
