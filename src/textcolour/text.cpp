// Shadowed, centred and markup text drawing on top of the platform's DrawText.
#include "textcolour/text.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "textcolour/colour.h"
#include "textcolour/integers.h"

namespace {

// How far the shadow copy is lighter than the text, per channel.
constexpr int kShadowLighten = 20;
// The shadow copy's alpha is the text's alpha divided by this.
constexpr float kShadowAlphaDivisor = 5.0f;
// Every piece of markup text is drawn with the shadow copy at this offset (when the shadow is on).
constexpr float kShadowOffset = 3.0f;

// The height a markup block reports is held within +-2147483520, the largest float below 2^31: the ends it
// has always had, a little inside those of int.
constexpr int kMostBlockHeight = 2147483520;

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Widths of slices of one run of text. TextWidth is the sum of the glyph advances, so the width of any
// slice is a difference of prefix sums; measuring each slice anew would make wrapping quadratic.
// Positions past the end of the text read as spaces, which is how the wrapping below pads its slices.
class RunMetrics {
 public:
  explicit RunMetrics(const std::string& text) : text_(text), prefix_(text.size() + 1, 0) {
    std::array<int, 256> advance{};
    std::array<bool, 256> known{};
    for (size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (!known[byte]) {
        advance[byte] = TextWidth(std::string(1, text[i]));
        known[byte] = true;
      }
      prefix_[i + 1] = prefix_[i] + advance[byte];
    }
    spaceWidth_ = TextWidth(" ");
  }

  size_t Length() const { return text_.size(); }

  // Width of text[a..b).
  int64_t Width(size_t a, size_t b) const {
    if (b <= a) return 0;
    const size_t n = text_.size();
    const int64_t inside = prefix_[std::min(b, n)] - prefix_[std::min(a, n)];
    const size_t padding = b > n ? b - std::max(a, n) : 0;
    return inside + static_cast<int64_t>(padding) * spaceWidth_;
  }

  bool IsSpace(size_t index) const { return index >= text_.size() || text_[index] == ' '; }

  // text[a..b), padded with spaces past the end.
  std::string Slice(size_t a, size_t b) const {
    if (b <= a) return {};
    const size_t n = text_.size();
    std::string piece = a < n ? text_.substr(a, std::min(b, n) - a) : std::string();
    if (b > n) piece.append(b - std::max(a, n), ' ');
    return piece;
  }

 private:
  const std::string& text_;
  std::vector<int64_t> prefix_;
  int64_t spaceWidth_ = 0;
};

// One piece of wrapped text, drawn at the pen with the markup's shadow setting.
void DrawPiece(const std::string& piece, float penX, float penY, int shadow) {
  DrawTextShadow(piece, penX, penY, kShadowOffset, kShadowOffset, shadow);
}

// Draws one run of plain text from the pen, wrapping at width pixels from left. Lines break after the last
// space that still fits (the space stays at the end of its line) or, in a word longer than the line, between
// characters. The pen is left just after the last character drawn.
void DrawTextWrapped(const std::string& text, float left, float& penX, float& penY, int width, int shadow) {
  const RunMetrics metrics(text);
  const size_t n = metrics.Length();
  // Whether a width drawn from the pen ends inside the wrap width (strictly or touching its edge).
  const auto endsBefore = [&](int64_t w) {
    return static_cast<double>(w) - left + static_cast<double>(penX) < static_cast<double>(width);
  };
  const auto endsAtOrBefore = [&](int64_t w) {
    return static_cast<double>(w) - left + static_cast<double>(penX) <= static_cast<double>(width);
  };
  const auto drawRest = [&](size_t from) {
    DrawPiece(metrics.Slice(from, n), penX, penY, shadow);
    penX += static_cast<float>(metrics.Width(from, n));
  };

  if (width <= 0 || endsBefore(metrics.Width(0, n))) {
    drawRest(0);
    return;
  }

  size_t start = 0;
  size_t limit = n;
  size_t i = 0;
  while (i <= limit) {
    if (endsAtOrBefore(metrics.Width(start, i + 1))) {
      ++i;  // the run from start through character i still fits
      continue;
    }
    // Break after the last space of text[start..i) unless it has none past its first character.
    size_t lastSpace = i;
    while (lastSpace > start && !metrics.IsSpace(lastSpace - 1)) --lastSpace;
    if (lastSpace > start + 1) {  // a space at index k > 0 of the slice sits at lastSpace - 1
      limit += i - lastSpace;
      i = lastSpace;
    }
    const std::string line = metrics.Slice(start, i);
    DrawPiece(line, penX, penY, shadow);
    start = i;
    penX = left;
    penY += static_cast<float>(TextHeight(line) + 1);
    if (endsBefore(metrics.Width(start, n))) {
      drawRest(start);
      return;
    }
    ++i;
  }
  // Reached only in fonts whose space has no width: whatever was not drawn yet still goes on the line.
  if (start < n) drawRest(start);
}

// The longest decimal floating-point number at the start of text after leading white space; 0 when there is
// none. Read by hand so that neither the locale nor hexadecimal, "inf" or "nan" forms can get in.
double LeadingNumber(const std::string& text) {
  size_t pos = 0;
  const auto isDigit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) ++pos;
  const size_t begin = pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  size_t digits = 0;
  while (isDigit(pos)) ++pos, ++digits;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (isDigit(pos)) ++pos, ++digits;
  }
  if (digits == 0) return 0.0;
  size_t end = pos;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    size_t exp = pos + 1;
    if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
    if (isDigit(exp)) {
      while (isDigit(exp)) ++exp;
      end = exp;
    }
  }
  const std::string number = text.substr(begin, end - begin);
  const double value = std::strtod(number.c_str(), nullptr);
  // A huge number is as good as the largest float; it keeps the alpha product finite.
  return std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX));
}

// The state of one DrawParsedText call: the pen, the pending text and the settings the tags change.
class MarkupWriter {
 public:
  MarkupWriter(const std::string& text, float x, float y, int width)
      : text_(text), x_(x), y_(y), width_(width), penX_(x), penY_(y), startAlpha_(GetAlpha()) {
    GetColor(startR_, startG_, startB_);
  }

  int Run() {
    for (const char c : text_) {
      if (inTag_) {
        ReadTagCharacter(c);
      } else {
        ReadTextCharacter(c);
      }
    }
    Flush();  // an unclosed tag's text is drawn as plain text
    RestoreStartState();
    const int height = TruncateSaturating(penY_ + static_cast<float>(TextHeight("|") + 1) - y_);
    return std::clamp(height, -kMostBlockHeight, kMostBlockHeight);
  }

 private:
  void ReadTextCharacter(char c) {
    switch (c) {
      case '<':
        if (escape_) {
          buffer_ += '<';
          escape_ = false;
        } else {
          Flush();
          inTag_ = true;
        }
        break;
      case '\\':
        // A doubled backslash gives one backslash and still escapes the character after it.
        if (escape_) buffer_ += '\\';
        escape_ = true;
        break;
      case 'n':
        if (escape_) {
          Flush();
          NewLine();
        } else {
          buffer_ += 'n';
        }
        escape_ = false;
        break;
      case '\n':
      case '\r':
        Flush();
        NewLine();
        escape_ = false;
        break;
      default:
        buffer_ += c;  // a backslash before any other character is dropped
        escape_ = false;
        break;
    }
  }

  void ReadTagCharacter(char c) {
    if (c != '>') {
      buffer_ += c;  // no escapes inside a tag
      return;
    }
    inTag_ = false;
    CarryOutTag(buffer_);
    buffer_.clear();
  }

  void CarryOutTag(const std::string& tag) {
    const size_t equals = tag.find('=');
    if (equals == std::string::npos) {
      const std::string name = LowerAscii(tag);
      if (name == "br") {
        NewLine();
      } else if (name == "shadow") {
        shadow_ = 1;
      } else {
        ApplyNamedColour(name);
      }
      return;
    }
    const std::string name = LowerAscii(tag.substr(0, equals));
    const std::string value = LowerAscii(tag.substr(equals + 1));
    if (name == "color" || name == "colour") {
      if (value == "default") {
        SetColor(startR_, startG_, startB_);
      } else {
        ApplyNamedColour(value);
      }
    } else if (name == "alpha") {
      SetAlpha(static_cast<float>(LeadingNumber(value) * static_cast<double>(startAlpha_)));
    } else if (name == "shadow") {
      if (value == "on") shadow_ = 1;
      if (value == "off") shadow_ = 0;
    }
  }

  // A colour tag changes the colour only. The alpha in effect (the start alpha or an alpha tag's) stays:
  // the colour is made opaque, so that applying it multiplies the drawing alpha by 1.
  static void ApplyNamedColour(const std::string& name) {
    if (const Colour colour = TColour::FromName(name, 1.0f)) colour->Set();
  }

  void Flush() {
    DrawTextWrapped(buffer_, x_, penX_, penY_, width_, shadow_);
    buffer_.clear();
  }

  void NewLine() {
    penX_ = x_;
    penY_ += static_cast<float>(TextHeight(text_) + 1);
  }

  void RestoreStartState() const {
    SetColor(startR_, startG_, startB_);
    SetAlpha(startAlpha_);
  }

  const std::string& text_;
  const float x_;
  const float y_;
  const int width_;
  float penX_;
  float penY_;
  int startR_ = 0;
  int startG_ = 0;
  int startB_ = 0;
  const float startAlpha_;
  std::string buffer_;
  bool inTag_ = false;
  bool escape_ = false;
  int shadow_ = 0;
};

}  // namespace

int DrawTextShadow(const std::string& text, float x, float y, float offsetX, float offsetY, int shadow) {
  if (shadow == 0) {
    DrawText(text, x, y);
    return 0;
  }
  int r = 0;
  int g = 0;
  int b = 0;
  GetColor(r, g, b);
  const float a = GetAlpha();
  DrawText(text, x, y);
  // The copy goes over the text, lighter and fainter.
  SetColor(SaturatingAdd(r, kShadowLighten), SaturatingAdd(g, kShadowLighten),
           SaturatingAdd(b, kShadowLighten));
  SetAlpha(a / kShadowAlphaDivisor);
  DrawText(text, x + offsetX, y + offsetY);
  SetColor(r, g, b);
  SetAlpha(a);
  return 0;
}

int DrawTextCentred(const std::string& text, float x, float y, int centreHorizontally, int centreVertically) {
  // Half sizes are whole pixels, truncated: a text 101 pixels wide moves left by 50.
  if (centreHorizontally != 0) x -= static_cast<float>(TextWidth(text) / 2);
  if (centreVertically != 0) y -= static_cast<float>(TextHeight(text) / 2);
  DrawText(text, x, y);
  return 0;
}

int DrawTextCentredWithin(const std::string& text, float x, float y, int room) {
  const int width = TextWidth(text);
  if (width <= room || room <= 0) return DrawTextCentred(text, x, y, 1, 0);
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  GetScale(scaleX, scaleY);
  const float fit = static_cast<float>(room) / static_cast<float>(width);
  SetScale(fit, fit);
  // Drawn `room` pixels wide and centred as DrawTextCentred centres: on whole pixels, half the width
  // truncated.
  DrawText(text, x - static_cast<float>(room / 2), y);
  SetScale(scaleX, scaleY);
  return 0;
}

int DrawTextCentredShadow(const std::string& text, float x, float y, float /*unusedOffsetX*/,
                          float /*unusedOffsetY*/, int centreHorizontally, int centreVertically) {
  if (centreHorizontally != 0) x -= static_cast<float>(TextWidth(text) / 2);
  if (centreVertically != 0) y -= static_cast<float>(TextHeight(text) / 2);
  DrawTextShadow(text, x, y, kShadowOffset, kShadowOffset, 1);
  return 0;
}

int DrawParsedText(const std::string& text, float x, float y, int width) {
  return MarkupWriter(text, x, y, width).Run();
}
