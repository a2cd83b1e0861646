// The platform API's window and frame: opening and closing the window, clearing, showing frames, ending; and
// the clipboard, which the window system keeps.
#include <cstdlib>
#include <utility>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace platform {

void UseWindowSystem(std::unique_ptr<WindowSystem> system) {
  EndGraphics();
  Platform().system = std::move(system);
}

const FrameTimes& LastFrameTimes() { return Platform().pacing.Last(); }

}  // namespace platform

using platform::Platform;

void AppTitle(const std::string& title) {
  Platform().title = title;
  if (Platform().open) Platform().system->SetTitle(title);
}

bool OpenDisplay() {
  auto& s = Platform();
  s.error.clear();
  if (!s.system) s.system = platform::MakeSdlWindowSystem();
  return s.system->Connect(s.error);
}

int Graphics(int width, int height, int /*depth*/, int /*hertz*/, int /*flags*/) {
  auto& s = Platform();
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
  s.renderer = &s.system->GetRenderer();
  s.RestartGroups();
  s.width = width;
  s.height = height;
  s.drawing.viewport = {0, 0, width, height};
  s.drawStateStale = true;
  s.pacing.Restart();
  return 1;
}

const std::string& GraphicsError() { return Platform().error; }
int GraphicsWidth() { return Platform().width; }
int GraphicsHeight() { return Platform().height; }

void EndGraphics() {
  auto& s = Platform();
  if (s.open) s.system->Close();
  s.open = false;
  s.renderer = nullptr;
}

void SetClsColor(int r, int g, int b) {
  Platform().clsR = platform::ClampByte(r);
  Platform().clsG = platform::ClampByte(g);
  Platform().clsB = platform::ClampByte(b);
}

void Cls() {
  Platform().RestartGroups();
  if (auto* renderer = platform::ActiveRenderer())
    renderer->Clear(Platform().clsR, Platform().clsG, Platform().clsB);
}

void Flip(int sync) {
  auto& s = Platform();
  auto* renderer = platform::ActiveRenderer();
  if (renderer == nullptr) return;
  s.RestartGroups();
  renderer->Finish();
  if (sync == -1) {
    s.pacing.ShowPaced(s.system->GetClock(), *renderer);
  } else {
    renderer->Present();
  }
}

void EndProgram() {
  auto& s = Platform();
  if (!s.system) std::exit(0);
  EndGraphics();
  s.system->EndProgram();
}

bool SetClipboardText(const std::string& text) {
  auto& s = Platform();
  return s.open && s.system->SetClipboard(text);
}

std::string GetClipboardText() {
  auto& s = Platform();
  return s.open ? s.system->GetClipboard() : std::string();
}
