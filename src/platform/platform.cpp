// The platform API over whichever window system is in use: drawing state, input, hooks and pacing.
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/font.h"
#include "platform/pacer.h"

namespace platform {
namespace {

// One registration on a hook.
struct Registration {
  HookFunction fn = nullptr;
  std::shared_ptr<void> context;
  int priority = 0;
  uint64_t sequence = 0;  // order of adding; a delivery only reaches registrations older than itself
  bool removed = false;
};

// Every piece of platform state, in one place.
struct State {
  std::string title;
  std::string error;
  std::unique_ptr<WindowSystem> system;
  bool open = false;
  int width = 0;
  int height = 0;

  uint8_t clsR = 0, clsG = 0, clsB = 0;

  int colorR = 255, colorG = 255, colorB = 255;
  float alpha = 1.0f;
  float scaleX = 1.0f, scaleY = 1.0f;
  float originX = 0.0f, originY = 0.0f;
  ClipRect viewport;
  int blend = ALPHABLEND;
  ImageFont font;
  ImageFont builtinFont;

  std::map<int, int> keyHits;
  std::array<int, 4> mouseHits{};
  std::array<bool, 4> mouseHeld{};
  int mouseX = 0, mouseY = 0;
  int terminateRequests = 0;
  int focusLosses = 0;

  std::map<int, std::vector<std::shared_ptr<Registration>>> hooks;
  uint64_t nextSequence = 1;
  bool polling = false;

  FramePacer pacer;
  FrameTimes lastFrame;
  int64_t presentNs = 0;  // how long presenting a frame takes, a moving average
  std::map<std::string, IncbinData> incbins;
};

State& S() {
  static State state;
  return state;
}

// Set by SIGHUP (the terminal the game was started from has closed) or SIGTERM (the session ends, or someone
// asks the game to stop); the next input query turns it into a close request, so the game ends as if its
// window were closed: whole, at the top of the frame loop, keeping a game in play.
volatile std::sig_atomic_t hangupRequested = 0;

void OnHangup(int /*signal*/) { hangupRequested = 1; }

// Treats the signal as a close request from now on. One that is ignored (a hangup when the game was started
// with nohup) stays ignored.
void HandleAsClose(int signal) {
  struct sigaction current {};
  if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = OnHangup;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

void HandleHangup() {
  HandleAsClose(SIGHUP);
  HandleAsClose(SIGTERM);
}

// The most Flip wakes early to present a frame on time.
constexpr int64_t kMostPresentNs = 2'000'000;

uint8_t ClampByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

DrawState CurrentDrawState() {
  const State& s = S();
  DrawState d;
  d.r = ClampByte(s.colorR);
  d.g = ClampByte(s.colorG);
  d.b = ClampByte(s.colorB);
  d.alpha = std::isnan(s.alpha) ? 0.0f : std::clamp(s.alpha, 0.0f, 1.0f);
  d.blend = s.blend;
  d.clip = s.viewport;
  return d;
}

Renderer* ActiveRenderer() {
  State& s = S();
  return s.open ? &s.system->GetRenderer() : nullptr;
}

const ImageFont& CurrentFont() {
  State& s = S();
  if (s.font) return s.font;
  if (!s.builtinFont) {
    const IncbinData data = EmbeddedFontData();
    s.builtinFont = TImageFont::FromTrueType(data.data, data.size, 14, true);
  }
  return s.builtinFont;
}

// The input recorder: the first stop of every event, keeping the counts that the input queries read.
void RecordInput(const TEvent& event) {
  State& s = S();
  switch (event.id) {
    case EVENT_KEYDOWN:
      ++s.keyHits[event.data];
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
    default:
      break;
  }
}

}  // namespace

void UseWindowSystem(std::unique_ptr<WindowSystem> system) {
  EndGraphics();
  S().system = std::move(system);
}

const FrameTimes& LastFrameTimes() { return S().lastFrame; }

void ResetForTesting() {
  EndGraphics();
  State& s = S();
  auto incbins = std::move(s.incbins);
  s.~State();
  new (&s) State();
  s.incbins = std::move(incbins);
}

}  // namespace platform

using platform::S;

// --- window and frame -------------------------------------------------------------------------------------

void AppTitle(const std::string& title) {
  S().title = title;
  if (S().open) S().system->SetTitle(title);
}

bool OpenDisplay() {
  auto& s = S();
  s.error.clear();
  if (!s.system) s.system = platform::MakeSdlWindowSystem();
  return s.system->Connect(s.error);
}

int Graphics(int width, int height, int /*depth*/, int /*hertz*/, int /*flags*/) {
  auto& s = S();
  EndGraphics();
  s.error.clear();
  if (!s.system) s.system = platform::MakeSdlWindowSystem();
  if (width <= 0 || height <= 0) {
    s.error = "invalid window size " + std::to_string(width) + " x " + std::to_string(height);
    return 0;
  }
  if (!s.system->Open(s.title, width, height, s.error)) return 0;
  platform::HandleHangup();
  s.open = true;
  s.width = width;
  s.height = height;
  s.viewport = {0, 0, width, height};
  s.pacer = platform::FramePacer();
  s.presentNs = 0;
  return 1;
}

const std::string& GraphicsError() { return S().error; }
int GraphicsWidth() { return S().width; }
int GraphicsHeight() { return S().height; }

void EndGraphics() {
  auto& s = S();
  if (s.open) s.system->Close();
  s.open = false;
}

void SetClsColor(int r, int g, int b) {
  S().clsR = platform::ClampByte(r);
  S().clsG = platform::ClampByte(g);
  S().clsB = platform::ClampByte(b);
}

void Cls() {
  if (auto* renderer = platform::ActiveRenderer()) renderer->Clear(S().clsR, S().clsG, S().clsB);
}

void Flip(int sync) {
  auto& s = S();
  auto* renderer = platform::ActiveRenderer();
  if (renderer == nullptr) return;
  renderer->Finish();
  if (sync == -1) {
    platform::Clock& clock = s.system->GetClock();
    const int64_t now = clock.NowNs();
    if (!s.pacer.Started()) {
      // The first frame has nothing before it to keep pace with: it is shown at once, and then its frame's
      // time is waited out as usual, so the timeline is the same.
      s.pacer.Start(now);
      renderer->Present();
      s.lastFrame = {now, now, now, clock.NowNs()};
      clock.SleepUntilNs(s.pacer.Target());
      s.pacer.Advance(now);
      return;
    }
    const int64_t due = s.pacer.Target();
    // Presenting takes time (on X11 the X server copies the frame in): aim its end, not its start, at the
    // due time, by what it has taken lately.
    const int64_t wake = due - s.presentNs;
    int64_t woke = now;
    if (now < wake) {
      clock.SleepUntilNs(wake);
      woke = clock.NowNs();
    }
    renderer->Present();
    const int64_t shown = clock.NowNs();
    s.presentNs =
        std::clamp<int64_t>(s.presentNs + (shown - woke - s.presentNs) / 16, 0, platform::kMostPresentNs);
    s.lastFrame = {due, now, woke, shown};
    s.pacer.Advance(now);
  } else {
    renderer->Present();
  }
}

void EndProgram() {
  auto& s = S();
  if (!s.system) std::exit(0);
  EndGraphics();
  s.system->EndProgram();
}

// --- hooks and input --------------------------------------------------------------------------------------

void AddHook(int hookId, HookFunction fn, std::shared_ptr<void> context, int priority) {
  auto& s = S();
  auto reg = std::make_shared<platform::Registration>();
  reg->fn = fn;
  reg->context = std::move(context);
  reg->priority = priority;
  reg->sequence = s.nextSequence++;
  auto& list = s.hooks[hookId];
  // After every registration of the same or a higher priority.
  const auto at = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r->priority < priority; });
  list.insert(at, std::move(reg));
}

void RemoveHook(int hookId, HookFunction fn, const std::shared_ptr<void>& context) {
  auto& list = S().hooks[hookId];
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) {
    return r->fn == fn && r->context.get() == context.get();
  });
  if (it == list.end()) return;
  (*it)->removed = true;
  list.erase(it);
}

std::shared_ptr<TEvent> RunHooks(int hookId, std::shared_ptr<TEvent> data) {
  auto& s = S();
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
  auto& s = S();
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
  while (auto event = events.Next()) {
    // A held key repeats as a new press only when it is an arrow (moving a cursor along); any other key's
    // auto-repeat reaches neither the counts nor the hooks.
    if (event->id == EVENT_KEYDOWN && event->repeat && !IsArrowKey(event->data)) continue;
    platform::RecordInput(*event);
    RunHooks(EmitEventHook, std::make_shared<TEvent>(*event));
    if (!s.open) break;
  }
  s.polling = false;
}

bool AppTerminate() {
  PollSystem();
  auto& s = S();
  if (s.terminateRequests == 0) return false;
  s.terminateRequests = 0;
  return true;
}

bool FocusLost() {
  PollSystem();
  return std::exchange(S().focusLosses, 0) != 0;
}

int KeyHit(int key) {
  PollSystem();
  auto& hits = S().keyHits;
  const auto it = hits.find(key);
  if (it == hits.end()) return 0;
  const int count = it->second;
  hits.erase(it);
  return count;
}

int MouseHit(int button) {
  PollSystem();
  if (button < 1 || button > 3) return 0;
  return std::exchange(S().mouseHits[static_cast<size_t>(button)], 0);
}

int MouseDown(int button) {
  PollSystem();
  if (button < 1 || button > 3) return 0;
  return S().mouseHeld[static_cast<size_t>(button)] ? 1 : 0;
}

int MouseX() {
  PollSystem();
  return S().mouseX;
}

int MouseY() {
  PollSystem();
  return S().mouseY;
}

void FlushKeys() {
  PollSystem();
  S().keyHits.clear();
}

void FlushMouse() {
  PollSystem();
  S().mouseHits.fill(0);
}

// --- drawing state ----------------------------------------------------------------------------------------

void SetColor(int r, int g, int b) {
  auto& s = S();
  s.colorR = r;
  s.colorG = g;
  s.colorB = b;
}

void GetColor(int& r, int& g, int& b) {
  r = S().colorR;
  g = S().colorG;
  b = S().colorB;
}

void SetAlpha(float alpha) { S().alpha = alpha; }
float GetAlpha() { return S().alpha; }

void SetScale(float sx, float sy) {
  S().scaleX = sx;
  S().scaleY = sy;
}

void GetScale(float& sx, float& sy) {
  sx = S().scaleX;
  sy = S().scaleY;
}

void SetOrigin(float x, float y) {
  S().originX = x;
  S().originY = y;
}

void GetOrigin(float& x, float& y) {
  x = S().originX;
  y = S().originY;
}

void SetViewport(int x, int y, int w, int h) { S().viewport = {x, y, w, h}; }

void GetViewport(int& x, int& y, int& w, int& h) {
  const auto& v = S().viewport;
  x = v.x;
  y = v.y;
  w = v.w;
  h = v.h;
}

void SetBlend(int mode) { S().blend = mode; }
int GetBlend() { return S().blend; }

void DrawRect(float x, float y, float w, float h) {
  auto* renderer = platform::ActiveRenderer();
  if (renderer == nullptr) return;
  const auto& s = S();
  renderer->FillRect(x + s.originX, y + s.originY, w * s.scaleX, h * s.scaleY, platform::CurrentDrawState());
}

void DrawOval(float x, float y, float w, float h) {
  auto* renderer = platform::ActiveRenderer();
  if (renderer == nullptr) return;
  const auto& s = S();
  renderer->FillOval(x + s.originX, y + s.originY, w * s.scaleX, h * s.scaleY, platform::CurrentDrawState());
}

// --- fonts and text ---------------------------------------------------------------------------------------

ImageFont LoadImageFont(const std::string& locator, int size, int style) {
  static const std::string kIncbin = "incbin::";
  if (locator.rfind(kIncbin, 0) != 0) return nullptr;  // only embedded fonts are ever loaded
  const IncbinData data = FindIncbin(locator.substr(kIncbin.size()));
  return TImageFont::FromTrueType(data.data, data.size, size, (style & 4) != 0);
}

void SetImageFont(const ImageFont& font) { S().font = font; }
ImageFont GetImageFont() { return S().font; }

void DrawText(const std::string& t, float x, float y) {
  auto* renderer = platform::ActiveRenderer();
  if (renderer == nullptr) return;
  const auto& font = platform::CurrentFont();
  if (!font) return;
  const auto& s = S();
  renderer->DrawGlyphs(*font, t, x + s.originX, y + s.originY, s.scaleX, s.scaleY, platform::CurrentDrawState());
}

int TextWidth(const std::string& t) {
  const auto& font = platform::CurrentFont();
  return font ? font->Width(t) : 0;
}

int TextHeight(const std::string& /*t*/) {
  const auto& font = platform::CurrentFont();
  return font ? font->LineHeight() : 0;
}

// --- resources and clock ----------------------------------------------------------------------------------

void RegisterIncbin(const std::string& name, const unsigned char* data, std::size_t size) {
  S().incbins[name] = IncbinData{data, size};
}

IncbinData FindIncbin(const std::string& name) {
  const auto& incbins = S().incbins;
  const auto it = incbins.find(name);
  return it == incbins.end() ? IncbinData{} : it->second;
}

int32_t MilliSecs() {
  auto& s = S();
  static std::unique_ptr<platform::Clock> fallback;
  platform::Clock* clock = nullptr;
  if (s.system) {
    clock = &s.system->GetClock();
  } else {
    if (!fallback) fallback = platform::MakeSystemClock();
    clock = fallback.get();
  }
  const int64_t ms = clock->NowNs() / 1'000'000;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}
