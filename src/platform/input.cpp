// The platform API's input and hooks: the EmitEventHook chain, the input recorder and the polled queries.
#include <pthread.h>
#include <semaphore.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/backend.h"
#include "platform/forced_end.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace platform {
namespace {

// Set by SIGHUP (the terminal the game was started from has closed) or SIGTERM (the session ends, or someone
// asks the game to stop) where SDL does not take it; the next input query turns it into a close request, so
// the game ends as if its window were closed: whole, at the top of the frame loop, keeping a game in play.
volatile std::sig_atomic_t hangupRequested = 0;
// The last of those signals, for the watch below.
volatile std::sig_atomic_t closeSignal = 0;
// Posted by each of them, for the watch below, once it runs.
sem_t closeAsked;
volatile std::sig_atomic_t watching = 0;

// The handlers found on SIGINT and SIGTERM, by signal number: SDL's own, which turn them into its quit event
// (a close request too), or none.
constexpr int kSignals = 65;
void (*volatile earlierHandlers[kSignals])(int) = {};

void OnHangup(int signal) {
  void (*const earlier)(int) = signal >= 0 && signal < kSignals ? earlierHandlers[signal] : nullptr;
  if (earlier != nullptr) {
    earlier(signal);
  } else {
    hangupRequested = 1;
  }
  closeSignal = signal;
  if (watching != 0) sem_post(&closeAsked);
}

// The longest the display may hold the frame loop's thread once a close request came: past it, the program
// ends without the display, so that SIGTERM and SIGHUP end it within a second whatever the display does (an
// X server that is stopped holds every call that waits for its answer, for ever).
constexpr auto kLongestHoldUp = std::chrono::milliseconds(800);

// The watch, on a thread of its own that takes no signals: once a close request came, it looks at the frame
// loop's thread every few milliseconds until the program has ended.
void WatchCloseRequests() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  // Only a stop of the whole process (SIGSTOP, a debugger) can interrupt the wait; should it fail otherwise,
  // there is no watch.
  while (sem_wait(&closeAsked) != 0) {
    if (errno != EINTR) return;
  }
  for (;;) {
    if (DisplayWaitNs() >= std::chrono::nanoseconds(kLongestHoldUp).count()) {
      const int number = closeSignal;
      const std::string signal = number == SIGHUP ? "SIGHUP" : number == SIGINT ? "SIGINT" : "SIGTERM";
      EndForced(
          "the display did not answer after " + signal + ": the game ends without it; a game in play is kept",
          1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Starts the watch once, before the first signal can come.
void StartWatch() {
  static const bool started = [] {
    if (sem_init(&closeAsked, 0, 0) != 0) return false;
    try {
      std::thread(WatchCloseRequests).detach();
    } catch (const std::system_error&) {
      return false;
    }
    watching = 1;
    return true;
  }();
  (void)started;
}

// The input recorder: the first stop of every event, keeping the counts that the input queries read.
void RecordInput(const TEvent& event) {
  PlatformState& s = Platform();
  switch (event.id) {
    case EVENT_KEYDOWN:
      ++s.keyHits[event.data];
      if ((event.mods & MOD_CONTROL) != 0) ++s.controlKeyHits[event.data];
      break;
    case EVENT_MOUSEDOWN:
      if (event.data >= 1 && event.data <= 3) {
        ++s.mouseHits[static_cast<size_t>(event.data)];
        s.mouseHeld[static_cast<size_t>(event.data)] = true;
      }
      s.mouseX = event.x;
      s.mouseY = event.y;
      break;
    case EVENT_MOUSEUP:
      if (event.data >= 1 && event.data <= 3) s.mouseHeld[static_cast<size_t>(event.data)] = false;
      s.mouseX = event.x;
      s.mouseY = event.y;
      break;
    case EVENT_MOUSEMOVE:
      s.mouseX = event.x;
      s.mouseY = event.y;
      break;
    case EVENT_APPTERMINATE:
      ++s.terminateRequests;
      break;
    case EVENT_FOCUSLOST:
      ++s.focusLosses;
      break;
    case EVENT_WINDOWSIZE:
      s.pendingWidth = event.x;
      s.pendingHeight = event.y;
      break;
    default:
      break;
  }
}

// F11 or Alt+Return: the window's own switch between a window and fullscreen, which no state sees.
bool IsFullscreenKey(const TEvent& event) {
  return event.id == EVENT_KEYDOWN &&
         (event.data == KEY_F11 || (event.data == KEY_RETURN && (event.mods & MOD_ALT) != 0));
}

// The presses of key counted in hits since last asked; the count starts again from 0.
int TakeHits(std::map<int, int>& hits, int key) {
  const auto it = hits.find(key);
  if (it == hits.end()) return 0;
  const int count = it->second;
  hits.erase(it);
  return count;
}

// Treats the signal as a close request from now on. One that is ignored (a hangup when the game was started
// with nohup) stays ignored. One that has a handler already (SDL's, on SIGINT and SIGTERM) keeps it, and is
// watched too; with `handled` only such a one is.
void HandleAsClose(int signal, bool handled = false) {
  struct sigaction current {};
  if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN ||
      current.sa_handler == OnHangup || signal >= kSignals)
    return;
  const bool chained = current.sa_handler != SIG_DFL;
  if (handled && !chained) return;
  if (chained && (current.sa_flags & SA_SIGINFO) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnHangup;
  sigemptyset(&action.sa_mask);
  action.sa_flags = chained ? current.sa_flags : SA_RESTART;
  earlierHandlers[signal] = chained ? current.sa_handler : nullptr;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void HandleHangup() {
  StartWatch();
  HandleAsClose(SIGHUP);
  HandleAsClose(SIGTERM);
  HandleAsClose(SIGINT, true);
}

}  // namespace platform

using platform::Platform;

void AddHook(int hookId, HookFunction fn, std::shared_ptr<void> context, int priority) {
  auto& s = Platform();
  auto reg = std::make_shared<platform::HookRegistration>();
  reg->fn = fn;
  reg->context = std::move(context);
  reg->priority = priority;
  reg->sequence = s.nextSequence++;
  auto& list = s.hooks[hookId];
  // After every registration of the same or a higher priority.
  const auto at =
      std::find_if(list.begin(), list.end(), [&](const auto& r) { return r->priority < priority; });
  list.insert(at, std::move(reg));
}

void RemoveHook(int hookId, HookFunction fn, const std::shared_ptr<void>& context) {
  auto& list = Platform().hooks[hookId];
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) {
    return r->fn == fn && r->context.get() == context.get();
  });
  if (it == list.end()) return;
  (*it)->removed = true;
  list.erase(it);
}

std::shared_ptr<TEvent> RunHooks(int hookId, std::shared_ptr<TEvent> data) {
  auto& s = Platform();
  // Deliver over a snapshot, so that the chain can change while it runs: a registration removed meanwhile
  // is skipped but the ones after it are still reached; one added meanwhile is newer than this delivery.
  const uint64_t newest = s.nextSequence - 1;
  const auto snapshot = s.hooks[hookId];
  for (const auto& reg : snapshot) {
    if (reg->removed || reg->sequence > newest) continue;
    const auto context = reg->context;  // keeps the context alive while its hook runs
    data = reg->fn(hookId, std::move(data), context);
  }
  return data;
}

void PollSystem() {
  auto& s = Platform();
  if (!s.open || s.polling) return;
  s.polling = true;
  if (platform::hangupRequested != 0) {
    platform::hangupRequested = 0;
    TEvent close;
    close.id = EVENT_APPTERMINATE;
    platform::RecordInput(close);
    RunHooks(EmitEventHook, std::make_shared<TEvent>(close));
  }
  platform::EventSource& events = s.system->GetEvents();
  // Only reading the events waits on the display; the hooks run the game's own code.
  const auto next = [&events] {
    const platform::TDisplayWait wait;
    return events.Next();
  };
  while (auto event = next()) {
    // A held key repeats as a new press only when it is an arrow (moving a cursor along); any other key's
    // auto-repeat reaches neither the counts nor the hooks.
    if (event->id == EVENT_KEYDOWN && event->repeat && !IsArrowKey(event->data)) continue;
    if (platform::IsFullscreenKey(*event)) {
      ToggleFullscreen();
      continue;
    }
    platform::RecordInput(*event);
    RunHooks(EmitEventHook, std::make_shared<TEvent>(*event));
    if (!s.open) break;
  }
  s.polling = false;
}

bool AppTerminate() {
  PollSystem();
  auto& s = Platform();
  if (s.terminateRequests == 0) return false;
  s.terminateRequests = 0;
  return true;
}

bool FocusLost() {
  PollSystem();
  return std::exchange(Platform().focusLosses, 0) != 0;
}

int KeyHit(int key) {
  PollSystem();
  return platform::TakeHits(Platform().keyHits, key);
}

int ControlKeyHit(int key) {
  PollSystem();
  return platform::TakeHits(Platform().controlKeyHits, key);
}

int MouseHit(int button) {
  PollSystem();
  if (button < 1 || button > 3) return 0;
  return std::exchange(Platform().mouseHits[static_cast<size_t>(button)], 0);
}

int MouseDown(int button) {
  PollSystem();
  if (button < 1 || button > 3) return 0;
  return Platform().mouseHeld[static_cast<size_t>(button)] ? 1 : 0;
}

int MouseX() {
  PollSystem();
  return Platform().mouseX;
}

int MouseY() {
  PollSystem();
  return Platform().mouseY;
}

void FlushKeys() {
  PollSystem();
  Platform().keyHits.clear();
  Platform().controlKeyHits.clear();
}

void FlushMouse() {
  PollSystem();
  Platform().mouseHits.fill(0);
}
