// pzMenu: hit testing, presses and hover delivered through the platform's event hook, enabling and lifetimes.
#include "menu/menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/platform.h"
#include "platform/testing/headless.h"

namespace {

namespace headless = platform::headless;

// Letters 10 wide, lines 20 high: with the default spacing a row is 40 high at scale 1.
void StartWithFixedFont() {
  headless::Start();
  SetImageFont(TImageFont::WithFixedMetrics(10, 5, 20));
}

// Rows 40, 80, 0 and 20 pixels wide at (30, 50): the sensitive area is x 30..110, y 50..210.
Menu MakeMenu() {
  auto menu = std::make_shared<pzMenu>();
  menu->SetPosition(30.0f, 50.0f);
  for (const char* text : {"Play", "Settings", "", "Go"}) menu->AddItem(text);
  return menu;
}

// One press as the callback saw it.
struct Press {
  int index;
  std::string text;
  int button;
  const pzMenu* menu;
  bool operator==(const Press&) const = default;
};

// What a test's owner does in its callback besides recording the press.
enum class Reaction { Record, SwitchToOther, DropOwnerSlot };

// Stands for the menu state: it owns its menus and is their callbacks' context.
struct Owner {
  Menu first = MakeMenu();
  Menu second = MakeMenu();
  std::vector<Press> presses;
  Reaction reaction = Reaction::Record;
};

// The slot that keeps the owner alive, as the current-state slot keeps the menu state.
std::shared_ptr<Owner> ownerSlot;
// Whether the owner was still alive in its callback after the slot let it go.
bool ownerAliveAfterSlotDropped = false;

int RecordPress(int index, const std::string& text, int button, const std::shared_ptr<pzMenu>& menu,
                const std::shared_ptr<void>& context) {
  const auto owner = std::static_pointer_cast<Owner>(context);
  if (!owner) return 0;
  owner->presses.push_back({index, text, button, menu.get()});
  switch (owner->reaction) {
    case Reaction::Record:
      break;
    case Reaction::SwitchToOther:
      menu->Disable();
      owner->second->Enable();
      break;
    case Reaction::DropOwnerSlot: {
      const std::weak_ptr<Owner> watch = owner;
      ownerSlot.reset();
      ownerAliveAfterSlotDropped = !watch.expired() && owner->presses.size() == 1;
      break;
    }
  }
  return 0;
}

// Presses that reach a callback without any context.
int contextFreePresses = 0;
int CountContextFree(int, const std::string&, int, const std::shared_ptr<pzMenu>&,
                     const std::shared_ptr<void>& context) {
  if (!context) ++contextFreePresses;
  return 0;
}

TEST(MenuHitTest, OneRectangleAsWideAsTheWidestRow) {
  StartWithFixedFont();
  const Menu menu = MakeMenu();
  struct Case {
    int x, y, index;
  };
  const std::vector<Case> cases = {
      {30, 50, 0},    // the top-left corner
      {29, 50, -1},   {30, 49, -1},
      {30, 89, 0},    {30, 90, 1},
      {30, 209, 3},   // one pixel above the bottom edge
      {30, 210, -1},  // on the bottom edge
      {100, 60, 0},   // right of the short "Play" but within "Settings"
      {110, 60, 0},   // on the widest row's right edge
      {111, 60, -1},  // one pixel past it
      {40, 140, 2},   // the empty row is hit like any other
  };
  for (const Case& c : cases) {
    EXPECT_EQ(menu->GetMouseIndex(c.x, c.y), c.index) << c.x << ", " << c.y;
  }
}

TEST(MenuHitTest, MeasuresFromTheUnroundedPositionAndScalesOnlyTheHeight) {
  StartWithFixedFont();
  const Menu menu = MakeMenu();
  menu->SetPosition(30.0f, 50.6f);
  EXPECT_EQ(menu->GetMouseIndex(30, 50), -1);
  EXPECT_EQ(menu->GetMouseIndex(30, 51), 0);
  EXPECT_EQ(menu->GetMouseIndex(30, 90), 0);  // 39.4 below the top
  EXPECT_EQ(menu->GetMouseIndex(30, 91), 1);

  menu->SetPosition(30.0f, 50.0f);
  SetScale(2.0f, 1.5f);  // rows 20 x 1.5 + 20 = 50 high; widths stay unscaled
  EXPECT_EQ(menu->GetMouseIndex(30, 99), 0);
  EXPECT_EQ(menu->GetMouseIndex(30, 100), 1);
  EXPECT_EQ(menu->GetMouseIndex(30, 249), 3);
  EXPECT_EQ(menu->GetMouseIndex(111, 60), -1);
}

TEST(MenuHitTest, NoRowsOrNoRowHeightHitsNothing) {
  StartWithFixedFont();
  const auto empty = std::make_shared<pzMenu>();
  const Menu flat = MakeMenu();
  flat->SetSpacing(-20);  // rows of height 0
  const Menu upsideDown = MakeMenu();
  upsideDown->SetSpacing(-30);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {30, 50}, {-5, -5}, {31, 51}}) {
    EXPECT_EQ(empty->GetMouseIndex(x, y), -1);
    EXPECT_EQ(flat->GetMouseIndex(x, y), -1);
    EXPECT_EQ(upsideDown->GetMouseIndex(x, y), -1);
  }
}

TEST(MenuItems, ChangeAndOutOfRangeIndexes) {
  const Menu menu = MakeMenu();
  menu->ChangeItem(1, "Options");
  EXPECT_EQ(menu->GetText(1), "Options");
  EXPECT_EQ(menu->GetItem(1)->GetText(), "Options");
  for (const int index : {-1, 4, 1000}) {
    menu->ChangeItem(index, "x");  // ignored
    EXPECT_EQ(menu->GetItem(index), nullptr);
    EXPECT_EQ(menu->GetText(index), "");
  }
  EXPECT_EQ(menu->_Items.size(), 4u);
}

TEST(MenuEvents, PressesReachTheCallbackWithIndexTextAndButton) {
  StartWithFixedFont();
  const auto owner = std::make_shared<Owner>();
  owner->first->Initialise(&RecordPress, owner);
  EXPECT_EQ(owner->first->IsEnabled(), 1);
  const pzMenu* menu = owner->first.get();

  headless::Click(MOUSE_LEFT, 35, 55);  // press and release: one call
  headless::PressMouse(MOUSE_RIGHT, 100, 95);
  headless::PressMouse(MOUSE_OTHER, 40, 140);  // the empty row
  headless::ReleaseMouse(MOUSE_LEFT, 35, 180);
  headless::PressMouse(MOUSE_LEFT, 111, 60);  // outside
  headless::PressMouse(MOUSE_LEFT, 35, 210);  // outside
  PollSystem();

  EXPECT_EQ(owner->presses, (std::vector<Press>{
                                {0, "Play", 1, menu}, {1, "Settings", 2, menu}, {2, "", 3, menu}}));
  owner->first->Disable();
}

TEST(MenuEvents, HoverFollowsMovesOnlyWhileEnabled) {
  StartWithFixedFont();
  const auto owner = std::make_shared<Owner>();
  const Menu& menu = owner->first;
  EXPECT_EQ(menu->_HoverItem, -1);
  menu->Initialise(&RecordPress, owner);
  headless::MoveMouse(40, 100);
  KeyHit(KEY_ESCAPE);  // any input query delivers the events
  EXPECT_EQ(menu->_HoverItem, 1);
  headless::MoveMouse(5, 5);
  PollSystem();
  EXPECT_EQ(menu->_HoverItem, -1);
  headless::MoveMouse(40, 180);
  PollSystem();
  EXPECT_EQ(menu->_HoverItem, 3);

  menu->Disable();
  headless::MoveMouse(40, 60);
  headless::PressMouse(MOUSE_LEFT, 40, 60);
  PollSystem();
  EXPECT_EQ(menu->_HoverItem, 3);  // kept while disabled, and shown again when enabled
  EXPECT_TRUE(owner->presses.empty());
  menu->Enable();
  EXPECT_EQ(menu->_HoverItem, 3);
  menu->Disable();
}

TEST(MenuEvents, DisablingADisabledMenuLeavesTheOthersRegistered) {
  StartWithFixedFont();
  const auto owner = std::make_shared<Owner>();
  owner->first->Initialise(&RecordPress, owner);
  owner->second->SetCallback(&RecordPress);
  owner->second->SetContext(owner);
  owner->second->Disable();
  owner->second->Disable();
  EXPECT_EQ(owner->second->IsEnabled(), 0);
  headless::PressMouse(MOUSE_LEFT, 35, 55);
  PollSystem();
  EXPECT_EQ(owner->presses, (std::vector<Press>{{0, "Play", 1, owner->first.get()}}));
  owner->first->Disable();
}

TEST(MenuEvents, EnablingTwiceDeliversOnce) {
  StartWithFixedFont();
  const auto owner = std::make_shared<Owner>();
  owner->first->Initialise(&RecordPress, owner);
  owner->first->Enable();
  headless::PressMouse(MOUSE_LEFT, 35, 55);
  PollSystem();
  EXPECT_EQ(owner->presses.size(), 1u);
  owner->first->Disable();
  headless::PressMouse(MOUSE_LEFT, 35, 55);
  PollSystem();
  EXPECT_EQ(owner->presses.size(), 1u);  // one Disable undoes it
}

TEST(MenuEvents, AMenuEnabledDuringAPressDoesNotGetThatPress) {
  // The press that switches menus must not also press the row of the new menu under the pointer, nor a
  // key press the row highlighted there.
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Return" : "left click");
    StartWithFixedFont();
    const auto owner = std::make_shared<Owner>();
    owner->reaction = Reaction::SwitchToOther;
    owner->first->Initialise(&RecordPress, owner);
    owner->second->SetCallback(&RecordPress);
    owner->second->SetContext(owner);
    owner->second->_HoverItem = 1;
    if (byKey) {
      headless::PressKey(KEY_DOWN);
      headless::PressKey(KEY_DOWN);
      headless::PressKey(KEY_RETURN);
    } else {
      headless::PressMouse(MOUSE_LEFT, 35, 95);
    }
    PollSystem();
    ASSERT_EQ(owner->presses, (std::vector<Press>{{1, "Settings", 1, owner->first.get()}}));
    EXPECT_EQ(owner->first->IsEnabled(), 0);
    EXPECT_EQ(owner->second->IsEnabled(), 1);

    owner->reaction = Reaction::Record;
    headless::PressMouse(MOUSE_LEFT, 35, 55);
    PollSystem();
    EXPECT_EQ(owner->presses.back(), (Press{0, "Play", 1, owner->second.get()}));
    EXPECT_EQ(owner->presses.size(), 2u);
    owner->second->Disable();
  }
}

TEST(MenuKeys, UpAndDownMoveTheHighlightOverRowsWithTextAndWrap) {
  struct Case {
    const char* what;
    int pointerRow;  // a row the pointer is moved over first, -1 for none
    std::vector<int> keys;
    int highlighted;
  };
  const int down = KEY_DOWN;
  const int up = KEY_UP;
  const std::vector<Case> cases = {
      {"first Down: the first row", -1, {down}, 0},
      {"first Up: the last row", -1, {up}, 3},
      {"Down passes over the empty row", -1, {down, down, down}, 3},
      {"Down wraps from the last row", -1, {down, down, down, down}, 0},
      {"Up wraps from the first row", -1, {down, up}, 3},
      {"Up passes over the empty row", -1, {up, up}, 1},
      {"from the pointer's row", 1, {down}, 3},
      {"from the empty row under the pointer, down", 2, {down}, 3},
      {"from the empty row under the pointer, up", 2, {up}, 1},
      {"other keys leave it", 1, {KEY_ESCAPE, KEY_BACKSPACE, 'x'}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartWithFixedFont();
    const auto owner = std::make_shared<Owner>();
    const Menu& menu = owner->first;
    menu->Initialise(&RecordPress, owner);
    if (c.pointerRow >= 0) headless::MoveMouse(40, 60 + 40 * c.pointerRow);
    for (const int key : c.keys) headless::PressKey(key);
    PollSystem();
    EXPECT_EQ(menu->_HoverItem, c.highlighted);
    EXPECT_TRUE(owner->presses.empty());
    menu->Disable();
  }
}

TEST(MenuKeys, ThePointerTakesTheHighlightBackAndKeysReachOnlyAnEnabledMenu) {
  StartWithFixedFont();
  const auto owner = std::make_shared<Owner>();
  const Menu& menu = owner->first;
  menu->Initialise(&RecordPress, owner);
  headless::PressKey(KEY_DOWN);
  headless::PressKey(KEY_DOWN);
  PollSystem();
  EXPECT_EQ(menu->_HoverItem, 1);
  headless::MoveMouse(40, 180);
  PollSystem();
  EXPECT_EQ(menu->_HoverItem, 3);
  headless::MoveMouse(5, 5);
  PollSystem();
  EXPECT_EQ(menu->_HoverItem, -1);

  menu->Disable();
  headless::PressKey(KEY_DOWN);
  headless::PressKey(KEY_RETURN);
  PollSystem();
  EXPECT_EQ(menu->_HoverItem, -1);
  EXPECT_TRUE(owner->presses.empty());
}

TEST(MenuKeys, ReturnSpaceAndTheSideArrowsPressTheHighlightedRow) {
  StartWithFixedFont();
  const auto owner = std::make_shared<Owner>();
  owner->first->Initialise(&RecordPress, owner);
  const pzMenu* menu = owner->first.get();

  headless::PressKey(KEY_RETURN);  // nothing highlighted: nothing pressed
  headless::PressKey(KEY_RIGHT);
  headless::PressKey(KEY_DOWN);
  headless::PressKey(KEY_RETURN);
  headless::PressKey(KEY_SPACE);
  headless::PressKey(KEY_UP);
  headless::PressKey(KEY_RIGHT);
  headless::PressKey(KEY_LEFT);
  headless::MoveMouse(40, 140);  // the empty row, highlighted by the pointer, is pressed like a click would
  headless::PressKey(KEY_SPACE);
  PollSystem();

  EXPECT_EQ(owner->presses, (std::vector<Press>{{0, "Play", MOUSE_LEFT, menu},
                                                {0, "Play", MOUSE_LEFT, menu},
                                                {3, "Go", MENU_KEY_RIGHT, menu},
                                                {3, "Go", MENU_KEY_LEFT, menu},
                                                {2, "", MOUSE_LEFT, menu}}));
  owner->first->Disable();
}

TEST(MenuLifetime, TheRegistrationKeepsAnEnabledMenuAlive) {
  StartWithFixedFont();
  auto menu = MakeMenu();
  const std::weak_ptr<pzMenu> watch = menu;
  menu->Enable();
  menu.reset();
  ASSERT_FALSE(watch.expired());
  headless::MoveMouse(35, 100);
  PollSystem();
  EXPECT_EQ(watch.lock()->_HoverItem, 1);  // still receiving events
  watch.lock()->Disable();
  EXPECT_TRUE(watch.expired());
}

TEST(MenuLifetime, TheContextDoesNotOwnTheOwner) {
  StartWithFixedFont();
  auto owner = std::make_shared<Owner>();
  const std::weak_ptr<Owner> watchOwner = owner;
  const std::weak_ptr<pzMenu> watchMenu = owner->first;
  owner->first->Initialise(&RecordPress, owner);
  owner->first->Disable();
  owner.reset();
  EXPECT_TRUE(watchOwner.expired());
  EXPECT_TRUE(watchMenu.expired());
}

TEST(MenuLifetime, TheOwnerLivesUntilItsCallbackReturns) {
  // A callback may drop the last other reference to its owner (as a menu click replaces the current state).
  StartWithFixedFont();
  ownerSlot = std::make_shared<Owner>();
  ownerAliveAfterSlotDropped = false;
  const std::weak_ptr<Owner> watch = ownerSlot;
  ownerSlot->reaction = Reaction::DropOwnerSlot;
  const Menu menu = ownerSlot->first;
  menu->Initialise(&RecordPress, ownerSlot);
  headless::PressMouse(MOUSE_LEFT, 35, 55);
  PollSystem();
  EXPECT_EQ(ownerSlot, nullptr);
  EXPECT_TRUE(ownerAliveAfterSlotDropped);
  EXPECT_TRUE(watch.expired());  // released once the callback returned
  menu->Disable();
}

TEST(MenuLifetime, PressesForAnOwnerThatIsGoneAreDropped) {
  StartWithFixedFont();
  contextFreePresses = 0;
  auto owner = std::make_shared<Owner>();
  const Menu menu = owner->first;
  menu->Initialise(&CountContextFree, owner);
  owner.reset();  // the owner forgot to disable its menu
  headless::PressMouse(MOUSE_LEFT, 35, 55);
  PollSystem();
  EXPECT_EQ(contextFreePresses, 0);

  menu->SetContext(nullptr);  // a menu without context still calls back
  headless::PressMouse(MOUSE_LEFT, 35, 55);
  PollSystem();
  EXPECT_EQ(contextFreePresses, 1);
  menu->Disable();
}

TEST(MenuLifetime, AMenuNotHeldBySharedPointerCannotBeEnabled) {
  StartWithFixedFont();
  pzMenu menu;
  menu.AddItem("Play");
  EXPECT_EQ(menu.Enable(), 0);
  EXPECT_EQ(menu.IsEnabled(), 0);
  EXPECT_EQ(menu.Disable(), 0);
  headless::MoveMouse(5, 25);
  PollSystem();
  EXPECT_EQ(menu._HoverItem, -1);
}

TEST(MenuEvents, PressWithoutCallbackIsHarmless) {
  StartWithFixedFont();
  const Menu menu = MakeMenu();
  menu->Enable();
  headless::PressMouse(MOUSE_LEFT, 35, 55);
  PollSystem();
  menu->Disable();
}

}  // namespace
