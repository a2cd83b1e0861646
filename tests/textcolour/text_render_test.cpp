// Shadowed, centred and markup text, checked through the recording renderer with a fixed-metrics font.
#include "textcolour/text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/platform.h"
#include "platform/testing/headless.h"

namespace {

using platform::DrawCommand;

// Letters 10 pixels wide, a space 5, lines 20 high: one line step of the markup is 21.
constexpr int kLineHeight = 20;
constexpr float kLineStep = kLineHeight + 1;

void StartWithFixedFont(int spaceAdvance = 5) {
  platform::headless::Start();
  SetImageFont(TImageFont::WithFixedMetrics(10, spaceAdvance, kLineHeight));
  SetColor(10, 20, 30);
  SetAlpha(1.0f);
}

std::vector<DrawCommand> TextCommands() {
  std::vector<DrawCommand> texts;
  for (const DrawCommand& c : platform::headless::Recorder().Commands()) {
    if (c.kind == DrawCommand::Kind::Text) texts.push_back(c);
  }
  return texts;
}

// A drawn piece as the tests compare it.
struct Piece {
  std::string text;
  float x;
  float y;
  bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& p) {
  return out << '"' << p.text << "\" at (" << p.x << ", " << p.y << ")";
}

// The pieces with text, in drawing order (empty pieces are invisible and left out).
std::vector<Piece> VisiblePieces() {
  std::vector<Piece> pieces;
  for (const DrawCommand& c : TextCommands()) {
    if (!c.text.empty()) pieces.push_back({c.text, c.x, c.y});
  }
  return pieces;
}

void ExpectDrawingColour(int r, int g, int b, float a) {
  int cr = 0, cg = 0, cb = 0;
  GetColor(cr, cg, cb);
  EXPECT_EQ(cr, r);
  EXPECT_EQ(cg, g);
  EXPECT_EQ(cb, b);
  EXPECT_EQ(GetAlpha(), a);
}

TEST(TextShadow, WithoutShadowDrawsOnce) {
  StartWithFixedFont();
  EXPECT_EQ(DrawTextShadow("Play", 12.0f, 30.0f, 3.0f, 3.0f, 0), 0);
  EXPECT_EQ(VisiblePieces(), (std::vector<Piece>{{"Play", 12, 30}}));
}

TEST(TextShadow, CopyIsLighterFainterOffsetAndStateIsRestored) {
  struct Case {
    int r, g, b;
    float a;
    int copyR, copyG, copyB;  // as drawn, clamped
    float copyAlpha;
  };
  const std::vector<Case> cases = {
      {250, 100, 0, 1.0f, 255, 120, 20, 0.2f},
      {0, 0, 0, 0.5f, 20, 20, 20, 0.1f},
      // Values beyond the drawable range are kept as set and restored unchanged.
      {std::numeric_limits<int>::max(), -30, 300, 2.0f, 255, 0, 255, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    StartWithFixedFont();
    SetColor(c.r, c.g, c.b);
    SetAlpha(c.a);
    DrawTextShadow("Play", 12.0f, 30.0f, 3.0f, 3.0f, 1);
    const auto texts = TextCommands();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].x, 12.0f);
    EXPECT_EQ(texts[0].y, 30.0f);
    EXPECT_EQ(texts[1].x, 15.0f);
    EXPECT_EQ(texts[1].y, 33.0f);
    EXPECT_EQ(texts[1].r, c.copyR);
    EXPECT_EQ(texts[1].g, c.copyG);
    EXPECT_EQ(texts[1].b, c.copyB);
    EXPECT_FLOAT_EQ(texts[1].alpha, c.copyAlpha);
    ExpectDrawingColour(c.r, c.g, c.b, c.a);
  }
}

TEST(TextCentred, MovesByTruncatedHalfSizes) {
  struct Case {
    int horizontal, vertical;
    float x, y;
  };
  // "aaaaaaaaaa " is 105 wide (half 52), the line 20 high (half 10); centred on (100, 50).
  const std::vector<Case> cases = {{0, 0, 100, 50}, {1, 0, 48, 50}, {0, 7, 100, 40}, {-1, 1, 48, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.horizontal << "," << c.vertical);
    StartWithFixedFont();
    EXPECT_EQ(DrawTextCentred("aaaaaaaaaa ", 100.0f, 50.0f, c.horizontal, c.vertical), 0);
    EXPECT_EQ(VisiblePieces(), (std::vector<Piece>{{"aaaaaaaaaa ", c.x, c.y}}));
  }
}

TEST(TextCentred, ShadowVariantAlwaysOffsetsTheCopyByThree) {
  StartWithFixedFont();
  EXPECT_EQ(DrawTextCentredShadow("aaaaaaaaaa ", 100.0f, 50.0f, 40.0f, -9.0f, 1, 1), 0);
  EXPECT_EQ(VisiblePieces(), (std::vector<Piece>{{"aaaaaaaaaa ", 48, 40}, {"aaaaaaaaaa ", 51, 43}}));
  ExpectDrawingColour(10, 20, 30, 1.0f);
}

TEST(ParsedText, PlainTextIsOnePieceOneLineHigh) {
  StartWithFixedFont();
  EXPECT_EQ(DrawParsedText("Hello there", 7.0f, 9.0f, 0), kLineHeight + 1);
  EXPECT_EQ(VisiblePieces(), (std::vector<Piece>{{"Hello there", 7, 9}}));
}

TEST(ParsedText, WrapsAfterTheLastSpaceThatFits) {
  struct Case {
    int width;
    std::vector<Piece> pieces;
    int height;
  };
  const std::vector<Case> cases = {
      {50, {{"aaaa ", 0, 0}, {"bbbb ", 0, kLineStep}, {"cccc", 0, 2 * kLineStep}}, 3 * (kLineHeight + 1)},
      // "aaaa bbbb c" measures exactly 100 and fits; the break goes back to the space before the c.
      {100, {{"aaaa bbbb ", 0, 0}, {"cccc", 0, kLineStep}}, 2 * (kLineHeight + 1)},
      {130, {{"aaaa bbbb ", 0, 0}, {"cccc", 0, kLineStep}}, 2 * (kLineHeight + 1)},  // not strictly less
      {131, {{"aaaa bbbb cccc", 0, 0}}, kLineHeight + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    StartWithFixedFont();
    EXPECT_EQ(DrawParsedText("aaaa bbbb cccc", 0.0f, 0.0f, c.width), c.height);
    EXPECT_EQ(VisiblePieces(), c.pieces);
  }
}

TEST(ParsedText, PenStaysAfterTheLastPieceOfARun) {
  // The pen after "cccc" is 40 right of the left edge: the next run continues there.
  StartWithFixedFont();
  DrawParsedText("aaaa bbbb cccc<red>d", 5.0f, 0.0f, 50);
  const auto pieces = VisiblePieces();
  ASSERT_FALSE(pieces.empty());
  EXPECT_EQ(pieces.back(), (Piece{"d", 45, 2 * kLineStep}));
}

TEST(ParsedText, WordLongerThanTheLineBreaksBetweenCharacters) {
  StartWithFixedFont();
  DrawParsedText("abcdefghij", 0.0f, 0.0f, 35);
  EXPECT_EQ(VisiblePieces(), (std::vector<Piece>{{"abc", 0, 0},
                                                  {"def", 0, kLineStep},
                                                  {"ghi", 0, 2 * kLineStep},
                                                  {"j", 0, 3 * kLineStep}}));
}

TEST(ParsedText, RunThatCannotStartOnTheLineMovesDown) {
  // After a tag the pen is at 40 of 45: the b does not fit, an empty piece ends the line.
  StartWithFixedFont();
  DrawParsedText("aaaa<red>b", 0.0f, 0.0f, 45);
  const auto texts = TextCommands();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1].text, "");
  EXPECT_EQ(texts[1].x, 40.0f);
  EXPECT_EQ(VisiblePieces(), (std::vector<Piece>{{"aaaa", 0, 0}, {"b", 0, kLineStep}}));
}

TEST(ParsedText, CharacterWiderThanTheWidthGetsALineOfItsOwn) {
  StartWithFixedFont();
  // An empty line, the character alone, and the pen at the start of the line after it.
  EXPECT_EQ(DrawParsedText("W", 0.0f, 0.0f, 5), 3 * (kLineHeight + 1));
  EXPECT_EQ(VisiblePieces(), (std::vector<Piece>{{"W", 0, kLineStep}}));
}

TEST(ParsedText, EscapesAndLineBreaks) {
  struct Case {
    std::string text;
    std::vector<Piece> pieces;
  };
  const std::vector<Case> cases = {
      {"a\\<b", {{"a<b", 0, 0}}},
      {"a\\nb", {{"a", 0, 0}, {"b", 0, kLineStep}}},
      {"a\\qb", {{"aqb", 0, 0}}},
      {"a\\>b", {{"a>b", 0, 0}}},
      {"a>b", {{"a>b", 0, 0}}},
      {"a\\\\nb", {{"a\\", 0, 0}, {"b", 0, kLineStep}}},  // two backslashes, then a break
      {"ab\\", {{"ab", 0, 0}}},
      {"a<br>b", {{"a", 0, 0}, {"b", 0, kLineStep}}},
      {"a<BR>b", {{"a", 0, 0}, {"b", 0, kLineStep}}},
      {"a\nb", {{"a", 0, 0}, {"b", 0, kLineStep}}},
      {"a\rb", {{"a", 0, 0}, {"b", 0, kLineStep}}},
      {"a\r\nb", {{"a", 0, 0}, {"b", 0, 2 * kLineStep}}},
      {"a<br/>b", {{"a", 0, 0}, {"b", 10, 0}}},
      {"x<abc", {{"x", 0, 0}, {"abc", 10, 0}}},  // an unclosed tag is drawn as text, without its "<"
      {"x<a\\>b", {{"x", 0, 0}, {"b", 10, 0}}},  // no escapes inside a tag
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StartWithFixedFont();
    DrawParsedText(c.text, 0.0f, 0.0f, 0);
    EXPECT_EQ(VisiblePieces(), c.pieces);
  }
}

TEST(ParsedText, ColourTags) {
  struct Case {
    std::string text;
    int r, g, b;  // the colour the final "x" is drawn in
  };
  const std::vector<Case> cases = {
      {"<red>x", 255, 0, 0},
      {"<colour=RED>x", 255, 0, 0},
      {"<Color=orange>x", 255, 165, 0},
      {"<colour= red>x", 10, 20, 30},
      {"<colour=silver>x", 10, 20, 30},
      {"<sliver>x", 191, 191, 191},
      {"<nonsense=red>x", 10, 20, 30},
      {"<red><colour=default>x", 10, 20, 30},
      {"<red><colour=pink>x", 255, 192, 203},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StartWithFixedFont();
    DrawParsedText(c.text, 0.0f, 0.0f, 0);
    const auto texts = TextCommands();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, "x");
    EXPECT_EQ(texts.back().r, c.r);
    EXPECT_EQ(texts.back().g, c.g);
    EXPECT_EQ(texts.back().b, c.b);
    ExpectDrawingColour(10, 20, 30, 1.0f);  // the start colour is back after the call
  }
}

TEST(ParsedText, ShadowTags) {
  struct Case {
    std::string text;
    size_t copies;  // how many times "x" is drawn
  };
  const std::vector<Case> cases = {
      {"x", 1},
      {"<shadow=on>x", 2},
      {"<SHADOW>x", 2},
      {"<shadow><shadow=off>x", 1},
      {"<shadow><shadow=default>x", 2},
      {"<shadow=default>x", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StartWithFixedFont();
    DrawParsedText(c.text, 0.0f, 0.0f, 0);
    size_t copies = 0;
    for (const auto& t : TextCommands()) copies += t.text == "x" ? 1 : 0;
    EXPECT_EQ(copies, c.copies);
  }
}

TEST(ParsedText, ShadowCopyFollowsEveryWrappedPiece) {
  StartWithFixedFont();
  DrawParsedText("<shadow>aaaa bbbb", 0.0f, 0.0f, 50);
  EXPECT_EQ(VisiblePieces(), (std::vector<Piece>{{"aaaa ", 0, 0},
                                                  {"aaaa ", 3, 3},
                                                  {"bbbb", 0, kLineStep},
                                                  {"bbbb", 3, kLineStep + 3}}));
}

TEST(ParsedText, AlphaTagsScaleTheStartAlphaAndColourTagsKeepTheAlpha) {
  struct Case {
    std::string text;
    float startAlpha;
    float alpha;  // the alpha the final "x" is drawn with
  };
  const std::vector<Case> cases = {
      {"<alpha=0.5>x", 0.8f, 0.4f},
      {"<alpha= 0.5xyz>x", 0.8f, 0.4f},
      {"<alpha=abc>x", 0.8f, 0.0f},
      {"<alpha=2e-1>x", 1.0f, 0.2f},
      {"<alpha=.25>x", 1.0f, 0.25f},
      {"<alpha=0x10>x", 1.0f, 0.0f},  // decimal only: the 0 before the x
      {"<alpha=1e999>x", 0.5f, 1.0f},  // drawn clamped
      {"<red>x", 0.5f, 0.5f},
      {"<red><blue>x", 0.5f, 0.5f},
      {"<alpha=0.5><red>x", 0.8f, 0.4f},
      {"<alpha=0.5><colour=default>x", 0.8f, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StartWithFixedFont();
    SetAlpha(c.startAlpha);
    DrawParsedText(c.text, 0.0f, 0.0f, 0);
    const auto texts = TextCommands();
    ASSERT_FALSE(texts.empty());
    EXPECT_FLOAT_EQ(texts.back().alpha, c.alpha);
    ExpectDrawingColour(10, 20, 30, c.startAlpha);  // colour and alpha are back after the call
  }
}

TEST(ParsedText, WrappingNeverLosesOrInventsCharacters) {
  const std::vector<std::string> texts = {
      "aaaa bbbb cccc", "  leading and trailing  ", "a b c d e f g", "longwordwithoutanyspace then more",
      "x", " ",
  };
  for (const int width : {1, 5, 10, 14, 15, 25, 50, 99}) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(testing::Message() << width << " '" << text << "'");
      StartWithFixedFont();
      DrawParsedText(text, 0.0f, 0.0f, width);
      std::string drawn;
      for (const Piece& p : VisiblePieces()) {
        drawn += p.text;
        // Only a single character may stick out of the width.
        if (p.text.size() > 1) {
          EXPECT_LE(TextWidth(p.text), width) << p;
        }
      }
      EXPECT_EQ(drawn, text);
    }
  }
}

TEST(ParsedText, FontWithoutSpaceWidthStillDrawsEverything) {
  StartWithFixedFont(0);
  DrawParsedText("aaaaa", 0.0f, 0.0f, 50);
  std::string drawn;
  for (const Piece& p : VisiblePieces()) drawn += p.text;
  EXPECT_EQ(drawn, "aaaaa");
}

TEST(ParsedText, PathologicalInputsFinish) {
  StartWithFixedFont();
  platform::headless::Recorder().SetRecording(false);
  std::string words;
  for (int i = 0; i < 100000; ++i) words += "word ";
  const std::string run(200000, 'a');
  // Each finishes and counts its lines: one per character at width 1 (after an empty first line, and with
  // the pen on the line after the last), five words per line at width 225 (the pen again on a fresh line).
  EXPECT_EQ(DrawParsedText(run, 0.0f, 0.0f, 1), (200000 + 2) * (kLineHeight + 1));
  EXPECT_EQ(DrawParsedText(words, 0.0f, 0.0f, 225), (20000 + 1) * (kLineHeight + 1));
  EXPECT_EQ(DrawParsedText(std::string(100000, '<'), 0.0f, 0.0f, 0), kLineHeight + 1);
  EXPECT_EQ(DrawParsedText(std::string(50000, '\n'), 0.0f, 0.0f, 0), (50000 + 1) * (kLineHeight + 1));
}

}  // namespace
