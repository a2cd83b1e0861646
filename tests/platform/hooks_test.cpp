// The EmitEventHook chain and the input queries that deliver events through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/headless.h"

namespace {

namespace hl = platform::headless;

// What the test hooks saw, and what they do to the chain while they run.
struct Probe {
  std::string name;
  // Not owned: it points at the test's log, which has to outlive deliveries to this probe.
  std::vector<std::string>* log = nullptr;
  std::shared_ptr<Probe> addOnDelivery;     // registered from inside this hook
  std::shared_ptr<Probe> removeOnDelivery;  // removed from inside this hook
  bool swallow = false;                     // returns null: later hooks get nothing
};

// One function serves all probes, and the context tells the registrations apart. It logs first and
// changes the chain second, so an entry shows that the hook ran even when it then removes itself.
std::shared_ptr<TEvent> Record(int /*hookId*/, std::shared_ptr<TEvent> event,
                               const std::shared_ptr<void>& context) {
  auto* probe = static_cast<Probe*>(context.get());
  probe->log->push_back(probe->name + ':' + (event ? std::to_string(event->id) : std::string("null")));
  if (probe->addOnDelivery) {
    AddHook(EmitEventHook, Record, probe->addOnDelivery, 0);
    // Cleared so that the hook is added once; otherwise the next delivery would register it again.
    probe->addOnDelivery.reset();
  }
  if (probe->removeOnDelivery) {
    RemoveHook(EmitEventHook, Record, probe->removeOnDelivery);
    // Clearing also breaks the ownership cycle of a probe that was told to remove itself.
    probe->removeOnDelivery.reset();
  }
  return probe->swallow ? nullptr : event;
}

std::shared_ptr<Probe> MakeProbe(const std::string& name, std::vector<std::string>& log) {
  auto probe = std::make_shared<Probe>();
  probe->name = name;
  probe->log = &log;
  return probe;
}

class HookChain : public ::testing::Test {
 protected:
  void SetUp() override { hl::Start(); }
  // One mouse move makes one event, so each hook that runs logs one entry per call.
  void Deliver() { hl::MoveMouse(1, 1), PollSystem(); }
  std::vector<std::string> log;
};

// c is added last but has priority 5, so it runs before a and b, which share priority 0 and keep
// their order.
TEST_F(HookChain, RunsInOrderOfAddingWithinAPriorityAndHigherPrioritiesFirst) {
  const auto a = MakeProbe("a", log), b = MakeProbe("b", log), c = MakeProbe("c", log);
  AddHook(EmitEventHook, Record, a, 0);
  AddHook(EmitEventHook, Record, b, 0);
  AddHook(EmitEventHook, Record, c, 5);
  Deliver();
  EXPECT_EQ(log, (std::vector<std::string>{"c:1027", "a:1027", "b:1027"}));
}

// The first delivery must log a alone although late is registered by then; the second reaches
// both, with late after a.
TEST_F(HookChain, AHookAddedDuringDeliveryMissesThatEventButGetsTheNext) {
  const auto a = MakeProbe("a", log), late = MakeProbe("late", log);
  a->addOnDelivery = late;
  AddHook(EmitEventHook, Record, a, 0);
  Deliver();
  EXPECT_EQ(log, (std::vector<std::string>{"a:1027"}));
  log.clear();
  Deliver();
  EXPECT_EQ(log, (std::vector<std::string>{"a:1027", "late:1027"}));
}

// Removing the running hook must not lose the way to b. The second delivery shows that the removal
// did take effect.
TEST_F(HookChain, AHookRemovingItselfStillLeadsOnToTheNext) {
  const auto a = MakeProbe("a", log), b = MakeProbe("b", log);
  a->removeOnDelivery = a;
  AddHook(EmitEventHook, Record, a, 0);
  AddHook(EmitEventHook, Record, b, 0);
  Deliver();
  EXPECT_EQ(log, (std::vector<std::string>{"a:1027", "b:1027"}));
  log.clear();
  Deliver();
  EXPECT_EQ(log, (std::vector<std::string>{"b:1027"}));
}

// a takes b out while the event is on its way, so b must not run even in this delivery, and c must
// still get its turn.
TEST_F(HookChain, AHookRemovedBeforeItsTurnIsSkipped) {
  const auto a = MakeProbe("a", log), b = MakeProbe("b", log), c = MakeProbe("c", log);
  a->removeOnDelivery = b;
  AddHook(EmitEventHook, Record, a, 0);
  AddHook(EmitEventHook, Record, b, 0);
  AddHook(EmitEventHook, Record, c, 0);
  Deliver();
  EXPECT_EQ(log, (std::vector<std::string>{"a:1027", "c:1027"}));
}

// A null result does not end the chain: b still runs, so every hook has to cope with a null event.
TEST_F(HookChain, NullFromAHookReachesTheNextAsNull) {
  const auto a = MakeProbe("a", log), b = MakeProbe("b", log);
  a->swallow = true;
  AddHook(EmitEventHook, Record, a, 0);
  AddHook(EmitEventHook, Record, b, 0);
  Deliver();
  EXPECT_EQ(log, (std::vector<std::string>{"a:1027", "b:null"}));
}

// The stranger shares its function with a and differs only in context, so removal has to match the
// context too, and doing it twice must be harmless.
TEST_F(HookChain, RemovingAnUnknownRegistrationChangesNothing) {
  const auto a = MakeProbe("a", log), stranger = MakeProbe("x", log);
  AddHook(EmitEventHook, Record, a, 0);
  RemoveHook(EmitEventHook, Record, stranger);
  RemoveHook(EmitEventHook, Record, stranger);
  Deliver();
  EXPECT_EQ(log, (std::vector<std::string>{"a:1027"}));
}

// There is no PollSystem here: each query has to fetch the input queued just before it, or it
// would answer with old state.
TEST(InputQueries, EachQueryDeliversPendingEventsFirst) {
  hl::Start();
  hl::MoveMouse(40, 50);
  EXPECT_EQ(MouseX(), 40);
  hl::MoveMouse(41, 51);
  EXPECT_EQ(MouseY(), 51);
  hl::PressKey(KEY_ESCAPE);
  EXPECT_EQ(KeyHit(KEY_ESCAPE), 1);
  hl::RequestClose();
  EXPECT_TRUE(AppTerminate());
  EXPECT_FALSE(AppTerminate()) << "a close request is reported once";
}

TEST(InputQueries, MouseHitCountsPressesSinceLastAskedPerButton) {
  hl::Start();
  hl::Click(MOUSE_LEFT, 5, 5);
  hl::Click(MOUSE_LEFT, 6, 6);
  hl::Click(MOUSE_RIGHT, 7, 7);
  // Pressed and not released, which is why MouseDown still reports 1 below.
  hl::PressMouse(MOUSE_OTHER, 8, 8);
  EXPECT_EQ(MouseHit(MOUSE_LEFT), 2);
  EXPECT_EQ(MouseHit(MOUSE_LEFT), 0);
  EXPECT_EQ(MouseHit(MOUSE_RIGHT), 1);
  EXPECT_EQ(MouseDown(MOUSE_OTHER), 1);
  EXPECT_EQ(MouseHit(MOUSE_OTHER), 1);
  EXPECT_EQ(MouseX(), 8);
}

// Key-downs that reached the hooks, as "key" or "key+" for an auto-repeat.
std::vector<std::string> keyDownsSeen;
std::shared_ptr<TEvent> LogKeyDowns(int, std::shared_ptr<TEvent> data, const std::shared_ptr<void>&) {
  // The event may be null when an earlier hook returned null.
  if (data && data->id == EVENT_KEYDOWN)
    keyDownsSeen.push_back(std::to_string(data->data) + (data->repeat ? "+" : ""));
  return data;
}

// An arrow key held for three repeats counts 1 + 3 = 4 hits. For the other keys the repeats must
// be dropped before the hooks, leaving one key-down and one hit.
TEST(InputQueries, OnlyTheArrowKeysRepeatWhileHeld) {
  struct Case {
    int key;
    int presses;  // KeyHit after one press held for three auto-repeats
  };
  const Case cases[] = {{KEY_LEFT, 4},  {KEY_RIGHT, 4},  {KEY_UP, 4},        {KEY_DOWN, 4},   {KEY_ESCAPE, 1},
                        {KEY_SPACE, 1}, {KEY_RETURN, 1}, {KEY_BACKSPACE, 1}, {KEY_DELETE, 1}, {'a', 1}};
  hl::Start();
  const auto context = std::make_shared<int>(0);
  AddHook(EmitEventHook, &LogKeyDowns, context);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    keyDownsSeen.clear();
    hl::KeyDown(c.key);
    for (int i = 0; i < 3; ++i) hl::KeyDown(c.key, true);
    hl::KeyUp(c.key);
    // This query has to come before the check of keyDownsSeen, since it is what delivers the
    // queued key events to the hook.
    EXPECT_EQ(KeyHit(c.key), c.presses);
    const std::string key = std::to_string(c.key);
    const std::vector<std::string> held = {key, key + "+", key + "+", key + "+"};
    EXPECT_EQ(keyDownsSeen, c.presses == 1 ? std::vector<std::string>{key} : held);
  }
  RemoveHook(EmitEventHook, &LogKeyDowns, context);
}

// Nothing polls between the input and the flushes, so presses still waiting must be forgotten too,
// while the pointer position they carried is kept.
TEST(InputQueries, FlushForgetsPressesButNotThePointer) {
  hl::Start();
  hl::Click(MOUSE_LEFT, 30, 31);
  hl::PressKey(KEY_ESCAPE);
  FlushKeys();
  FlushMouse();
  EXPECT_EQ(KeyHit(KEY_ESCAPE), 0);
  EXPECT_EQ(MouseHit(MOUSE_LEFT), 0);
  EXPECT_EQ(MouseX(), 30);
}

TEST(InputQueries, ControlKeyHitCountsOnlyPressesMadeWithCtrlHeld) {
  hl::Start();
  hl::PressKey(KEY_C);
  hl::PressKey(KEY_C, MOD_CONTROL);
  // Shift as well as Ctrl still counts, giving 2 of the 3 presses; Alt alone does not.
  hl::PressKey(KEY_C, MOD_CONTROL | MOD_SHIFT);
  hl::PressKey(KEY_V, MOD_ALT);
  EXPECT_EQ(ControlKeyHit(KEY_C), 2);
  EXPECT_EQ(ControlKeyHit(KEY_C), 0) << "counted since last asked";
  EXPECT_EQ(ControlKeyHit(KEY_V), 0);
  // Reading the Ctrl count leaves the plain count untouched, so all 3 presses are still there.
  EXPECT_EQ(KeyHit(KEY_C), 3) << "every press of the key counts as one";
  hl::PressKey(KEY_V, MOD_CONTROL);
  FlushKeys();
  EXPECT_EQ(ControlKeyHit(KEY_V), 0);
}

TEST(Clipboard, HoldsTheTextLastPutThereWhileAWindowIsOpen) {
  hl::Start();
  EXPECT_EQ(GetClipboardText(), "");
  hl::SetClipboard("from another program");
  EXPECT_EQ(GetClipboardText(), "from another program");
  EXPECT_TRUE(SetClipboardText("S23456789A"));
  EXPECT_EQ(hl::Clipboard(), "S23456789A");
  EndGraphics();
  EXPECT_FALSE(SetClipboardText("no window"));
  EXPECT_EQ(GetClipboardText(), "");
}

// The setters store values as given, even out of range; limits are applied only when a shape is
// drawn, as the recorded command shows.
TEST(DrawingState, GettersReportWhatWasSetAndDrawingClamps) {
  hl::Start();
  SetColor(300, -5, 128);
  SetAlpha(1.5f);
  SetScale(2.0f, 0.5f);
  SetOrigin(10.0f, 20.0f);
  SetViewport(1, 2, 3, 4);
  SetBlend(LIGHTBLEND);
  int r = 0, g = 0, b = 0, x = 0, y = 0, w = 0, h = 0;
  float sx = 0, sy = 0, ox = 0, oy = 0;
  GetColor(r, g, b);
  GetScale(sx, sy);
  GetOrigin(ox, oy);
  GetViewport(x, y, w, h);
  EXPECT_EQ((std::vector<int>{r, g, b, x, y, w, h}), (std::vector<int>{300, -5, 128, 1, 2, 3, 4}));
  EXPECT_EQ((std::vector<float>{GetAlpha(), sx, sy, ox, oy}), (std::vector<float>{1.5f, 2, 0.5f, 10, 20}));
  EXPECT_EQ(GetBlend(), LIGHTBLEND);

  DrawRect(1, 2, 30, 40);
  const auto& cmd = hl::Recorder().Commands().back();
  EXPECT_EQ((std::vector<int>{cmd.r, cmd.g, cmd.b}), (std::vector<int>{255, 0, 128}));
  EXPECT_EQ(cmd.alpha, 1.0f);
  // The origin moves the position and the scale stretches only the size: x = 1 + 10, y = 2 + 20, w
  // = 30 * 2, h = 40 * 0.5.
  EXPECT_EQ((std::vector<float>{cmd.x, cmd.y, cmd.w, cmd.h}), (std::vector<float>{11, 22, 60, 20}));
  EXPECT_EQ(cmd.blend, LIGHTBLEND);
  EXPECT_EQ(cmd.clip, (platform::ClipRect{1, 2, 3, 4}));
}

TEST(Fonts, EmbeddedFontHasTheMetricsLayoutReliesOn) {
  hl::Start();
  const ImageFont font = LoadImageFont("incbin::ARLRDBD.TTF", 22, 4);
  ASSERT_TRUE(font);
  SetImageFont(font);
  EXPECT_EQ(TextHeight("|"), 25);
  // Widths add up letter by letter, with no kerning between a and b.
  EXPECT_EQ(TextWidth("ab"), TextWidth("a") + TextWidth("b"));
  EXPECT_GT(TextWidth("Tessaly"), 0);
  EXPECT_FALSE(LoadImageFont("incbin::missing.ttf", 22, 4));
  // A plain file path gives no font, even if the file exists.
  EXPECT_FALSE(LoadImageFont("/etc/passwd", 22, 4));
  SetImageFont(nullptr);
  EXPECT_GT(TextHeight("|"), 0) << "null selects the built-in font";
}

}  // namespace
