// The platform API's drawing state, primitives and text: state kept as set, clamped only when drawn.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/font.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace platform {
namespace {

// The drawing state clamped to what a display can show, made again only when a setter changed it.
const DrawState& CurrentDrawState(PlatformState& s) {
  if (s.drawStateStale) {
    DrawState& d = s.drawState;
    d.r = ClampByte(s.drawing.colorR);
    d.g = ClampByte(s.drawing.colorG);
    d.b = ClampByte(s.drawing.colorB);
    // std::clamp passes a NaN through, so NaN is caught first and draws as fully transparent; an
    // alpha of 1.5 draws as 1, though GetAlpha still returns 1.5.
    d.alpha = std::isnan(s.drawing.alpha) ? 0.0f : std::clamp(s.drawing.alpha, 0.0f, 1.0f);
    d.blend = s.drawing.blend;
    d.clip = s.drawing.viewport;
    s.drawStateStale = false;
  }
  return s.drawState;
}

const ImageFont& CurrentFont() {
  PlatformState& s = Platform();
  if (s.font) {
    // A stand-in made while the window was dragged becomes the exact font once the size holds.
    if (s.font->IsStandIn() && !s.dragged) s.font->Rasterise();
    return s.font;
  }
  if (!s.builtinFont) {
    const IncbinData data = EmbeddedFontData();
    s.builtinFont = TImageFont::FromTrueType(data.data, data.size, 14, true);
  }
  return s.builtinFont;
}

}  // namespace
}  // namespace platform

using platform::Platform;

// Values beyond a byte are stored as given, so GetColor returns what was set; the stale flag has
// the next primitive clamp them afresh.
void SetColor(int r, int g, int b) {
  auto& s = Platform();
  s.drawing.colorR = r;
  s.drawing.colorG = g;
  s.drawing.colorB = b;
  s.drawStateStale = true;
}

void GetColor(int& r, int& g, int& b) {
  r = Platform().drawing.colorR;
  g = Platform().drawing.colorG;
  b = Platform().drawing.colorB;
}

void SetAlpha(float alpha) {
  auto& s = Platform();
  s.drawing.alpha = alpha;
  s.drawStateStale = true;
}
float GetAlpha() { return Platform().drawing.alpha; }

// Scale and origin are not part of DrawState: primitives read them at each call, so nothing goes
// stale here.
void SetScale(float sx, float sy) {
  Platform().drawing.scaleX = sx;
  Platform().drawing.scaleY = sy;
}

void GetScale(float& sx, float& sy) {
  sx = Platform().drawing.scaleX;
  sy = Platform().drawing.scaleY;
}

void SetOrigin(float x, float y) {
  Platform().drawing.originX = x;
  Platform().drawing.originY = y;
}

void GetOrigin(float& x, float& y) {
  x = Platform().drawing.originX;
  y = Platform().drawing.originY;
}

// Neither the origin nor the scale is applied to the clip.
void SetViewport(int x, int y, int w, int h) {
  auto& s = Platform();
  s.drawing.viewport = {x, y, w, h};
  s.drawStateStale = true;
}

void GetViewport(int& x, int& y, int& w, int& h) {
  const auto& v = Platform().drawing.viewport;
  x = v.x;
  y = v.y;
  w = v.w;
  h = v.h;
}

void SetBlend(int mode) {
  auto& s = Platform();
  s.drawing.blend = mode;
  s.drawStateStale = true;
}
int GetBlend() { return Platform().drawing.blend; }

void DrawRect(float x, float y, float w, float h) {
  auto& s = Platform();
  if (s.renderer == nullptr) return;
  // The scale stretches the size but not the position: with origin 100 and scale 2, x = 10 and w =
  // 30 cover 110 to 170.
  s.renderer->FillRect(x + s.drawing.originX, y + s.drawing.originY, w * s.drawing.scaleX,
                       h * s.drawing.scaleY, platform::CurrentDrawState(s));
}

void DrawOval(float x, float y, float w, float h) {
  auto& s = Platform();
  if (s.renderer == nullptr) return;
  s.renderer->FillOval(x + s.drawing.originX, y + s.drawing.originY, w * s.drawing.scaleX,
                       h * s.drawing.scaleY, platform::CurrentDrawState(s));
}

// --- groups kept from frame to frame ---------------------------------------------------------------------

namespace platform {
namespace {

// The key of a group as it starts: the caller's key and the drawing state that its calls start from.
uint64_t GroupKey(const PlatformState::Drawing& d, uint64_t key) {
  // State that changes how primitives look or where they land has to be mixed in here, or a group
  // would be repeated with its old look.
  uint64_t k = MixKey(key, KeyPair(d.colorR, d.colorG));
  k = MixKey(k, KeyPair(d.colorB, d.blend));
  k = MixKey(k, KeyPair(d.alpha, d.scaleX));
  k = MixKey(k, KeyPair(d.scaleY, d.originX));
  k = MixKey(k, KeyPair(d.originY, 0.0f));
  k = MixKey(k, KeyPair(d.viewport.x, d.viewport.y));
  k = MixKey(k, KeyPair(d.viewport.w, d.viewport.h));
  // Zero is left to a caller's key of 0, which RepeatGroup passes on unmixed, so a mixed key that
  // comes out as 0 becomes 1.
  return k == 0 ? 1 : k;
}

}  // namespace
}  // namespace platform

bool RepeatGroup(uint64_t key) {
  auto& s = Platform();
  if (s.renderer == nullptr) return false;
  // The depth rises for a nested call too, so that its EndGroup only brings 2 back to 1 and the
  // outer group stays open.
  if (s.groupDepth++ > 0) return false;  // no nesting: the outer group holds these calls
  const size_t slot = s.nextGroup++;
  if (s.groupEnds.size() <= slot) s.groupEnds.resize(slot + 1);
  if (!s.renderer->RepeatGroup(slot, key == 0 ? 0 : platform::GroupKey(s.drawing, key))) {
    s.openGroup = slot;
    return false;
  }
  // A repeated group is already complete: with the depth back at 0, the next RepeatGroup starts an
  // outer group without an EndGroup in between.
  s.groupDepth = 0;
  // The caller's skipped calls may have changed colour, origin or scale; restoring the state saved
  // by EndGroup lets later drawing go on as if they had run.
  s.drawing = s.groupEnds[slot];
  s.drawStateStale = true;
  return true;
}

void EndGroup() {
  auto& s = Platform();
  // Does nothing when no group is open, as after a repeated one or a RepeatGroup without a
  // renderer.
  if (s.groupDepth == 0 || --s.groupDepth > 0) return;
  if (s.renderer == nullptr) return;
  s.groupEnds[s.openGroup] = s.drawing;
  s.renderer->EndGroup();
}

// --- fonts and text ---------------------------------------------------------------------------------------

namespace platform {
namespace {

// Of the fonts made from these bytes that still exist (and are not stand-ins themselves), the one nearest
// in size, the larger of two as near; null when there is none.
ImageFont NearestFontMade(PlatformState& s, const unsigned char* data, bool smooth, int size) {
  ImageFont nearest;
  for (const std::weak_ptr<TImageFont>& made : s.fontsMade) {
    ImageFont font = made.lock();
    if (!font || font->IsStandIn() || !font->MadeFrom(data, smooth)) continue;
    const int off = std::abs(font->PixelSize() - size);
    const int best = nearest ? std::abs(nearest->PixelSize() - size) : 0;
    if (!nearest || off < best || (off == best && font->PixelSize() > nearest->PixelSize())) nearest = font;
  }
  return nearest;
}

}  // namespace
}  // namespace platform

ImageFont LoadImageFont(const std::string& locator, int size, int style) {
  static const std::string kIncbin = "incbin::";
  if (locator.rfind(kIncbin, 0) != 0) return nullptr;  // only embedded fonts are ever loaded
  const IncbinData data = FindIncbin(locator.substr(kIncbin.size()));
  if (data.data == nullptr || data.size == 0) return nullptr;
  auto& s = Platform();
  const bool smooth = (style & 4) != 0;
  // While the window is dragged through sizes, a new one every frame, rasterising a font for each would
  // hold frames up: the nearest font made stands in, scaled, until it is drawn once the size holds.
  ImageFont font;
  if (s.dragged) {
    if (const ImageFont nearest = platform::NearestFontMade(s, data.data, smooth, size))
      font = TImageFont::StandIn(nearest, size);
  }
  if (!font) font = TImageFont::FromTrueType(data.data, data.size, size, smooth);
  if (font) {
    std::erase_if(s.fontsMade, [](const std::weak_ptr<TImageFont>& made) { return made.expired(); });
    s.fontsMade.push_back(font);
  }
  return font;
}

// A null font brings back the embedded one for drawing; GetImageFont then returns null, not the
// embedded font.
void SetImageFont(const ImageFont& font) { Platform().font = font; }
ImageFont GetImageFont() { return Platform().font; }

void DrawText(const std::string& t, float x, float y) {
  auto* renderer = platform::ActiveRenderer();
  if (renderer == nullptr) return;
  const auto& font = platform::CurrentFont();
  if (!font) return;
  auto& s = Platform();
  renderer->DrawGlyphs(*font, t, x + s.drawing.originX, y + s.drawing.originY, s.drawing.scaleX,
                       s.drawing.scaleY, platform::CurrentDrawState(s));
}

// Unscaled: a text 40 wide is reported as 40 even when SetScale(2, 2) draws it 80 wide.
int TextWidth(const std::string& t) {
  const auto& font = platform::CurrentFont();
  return font ? font->Width(t) : 0;
}

int TextHeight(const std::string& /*t*/) {
  const auto& font = platform::CurrentFont();
  return font ? font->LineHeight() : 0;
}
