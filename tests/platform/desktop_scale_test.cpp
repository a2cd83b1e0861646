// The desktop's scale from GDK_SCALE and the X resources' Xft.dpi, whatever they hold.
#include <gtest/gtest.h>

#include <string>

#include "platform/desktop_scale.h"

namespace {

TEST(DesktopScale, ComesFromGdkScaleThenXftDpiThenIsOne) {
  struct Case {
    const char* gdkScale;  // null: not set
    std::string resources;
    float scale;
  };
  const Case cases[] = {
      {nullptr, "", 1.0f},
      {nullptr, "Xft.dpi:\t192\n", 2.0f},
      {nullptr, "Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5f},
      {nullptr, "Xft.dpi: 96", 1.0f},
      {nullptr, "Xft.dpi:\t48\n", 1.0f},  // smaller windows than the game's own are not asked for
      {nullptr, "Xft.dpi:\t120\nXft.dpi:\t192\n", 2.0f},  // the last line wins
      {nullptr, "*Xft.dpi:\t192\n", 1.0f},                // another resource
      {nullptr, "Xft.dpi:\tlots\n", 1.0f},
      {nullptr, "Xft.dpi:\t192dpi\n", 1.0f},
      {nullptr, "Xft.dpi:\t-192\n", 1.0f},
      {nullptr, "Xft.dpi:\tnan\n", 1.0f},
      {nullptr, "Xft.dpi:\t1e30\n", 1.0f},
      {"2", "", 2.0f},
      {"2", "Xft.dpi:\t96\n", 2.0f},  // GDK_SCALE first
      {"3", "", 3.0f},
      {"1.5", "Xft.dpi:\t192\n", 2.0f},  // GDK_SCALE is a whole number or nothing
      {"0", "Xft.dpi:\t144\n", 1.5f},
      {"-2", "", 1.0f},
      {"9", "", 1.0f},
      {"", "", 1.0f},
      {"2x", "", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "GDK_SCALE " << (c.gdkScale ? c.gdkScale : "(unset)")
                                    << ", resources \"" << c.resources << "\"");
    EXPECT_FLOAT_EQ(platform::DesktopScale(c.gdkScale, [&] { return c.resources; }), c.scale);
  }
}

TEST(DesktopScale, AGdkScaleThatDecidesLeavesTheXResourcesUnread) {
  // Reading them costs a connection to the display, at every start.
  bool read = false;
  const auto resources = [&] {
    read = true;
    return std::string("Xft.dpi:\t192\n");
  };
  EXPECT_FLOAT_EQ(platform::DesktopScale("3", resources), 3.0f);
  EXPECT_FALSE(read);
  EXPECT_FLOAT_EQ(platform::DesktopScale(nullptr, resources), 2.0f);
  EXPECT_TRUE(read);
}

}  // namespace
