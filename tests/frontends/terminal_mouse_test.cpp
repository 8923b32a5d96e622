// The terminal's mouse: SGR reports among the keys, the buttons they leave held, and the
// frame pixel under a cell of the half-block picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/key_codes.h"
#include "frontends/terminal_keys.h"
#include "frontends/terminal_mouse.h"

namespace frontends {
namespace {

std::string Describe(const std::vector<TerminalMouseReport>& reports) {
  std::string text;
  for (const TerminalMouseReport& report : reports) {
    text += std::to_string(report.code) + "@" + std::to_string(report.column) + "," +
            std::to_string(report.row) + (report.release ? "m " : "M ");
  }
  return text;
}

std::string DescribeKeys(const std::vector<vpc::KeyStroke>& keys) {
  std::string text;
  for (const vpc::KeyStroke& key : keys) text += std::to_string(key.ascii) + " ";
  return text;
}

TEST(TerminalMouse, DecodesSgrReportsBetweenKeys) {
  const struct {
    const char* name;
    std::vector<std::string> chunks;
    std::string reports;
    std::string keys;
  } cases[] = {
      {"press and release", {"\x1b[<0;10;5M\x1b[<0;10;5m"}, "0@10,5M 0@10,5m ", ""},
      {"right button drag",
       {"\x1b[<2;1;1M\x1b[<34;2;1M\x1b[<2;3;1m"},
       "2@1,1M 34@2,1M 2@3,1m ",
       ""},
      {"keys around a report", {"a\x1b[<0;200;60Mb"}, "0@200,60M ", "97 98 "},
      {"split across reads", {"\x1b[", "<3", "5;7", "0;2", "M"}, "35@70,2M ", ""},
      {"wheel", {"\x1b[<64;5;5M"}, "64@5,5M ", ""},
      // Broken reports are dropped up to where they break; what follows still counts.
      {"letter in a field", {"\x1b[<0;1x;1Mq"}, "", "120 59 49 77 113 "},
      {"missing field", {"\x1b[<0;1Mq"}, "", "77 113 "},
      {"empty field", {"\x1b[<;1;1Mq"}, "", "59 49 59 49 77 113 "},
      {"overlong number", {"\x1b[<0;123456;1Mz"}, "", "54 59 49 77 122 "},
  };
  for (const auto& test : cases) {
    TerminalKeyDecoder decoder;
    std::vector<vpc::KeyStroke> keys;
    for (const std::string& chunk : test.chunks) decoder.feed(chunk, keys);
    std::vector<TerminalMouseReport> reports;
    decoder.takeMouse(reports);
    EXPECT_EQ(Describe(reports), test.reports) << test.name;
    EXPECT_EQ(DescribeKeys(keys), test.keys) << test.name;
    EXPECT_FALSE(decoder.pending()) << test.name;
  }
}

TEST(TerminalMouse, KeepsOnlyTheNewestReports) {
  TerminalKeyDecoder decoder;
  std::vector<vpc::KeyStroke> keys;
  for (size_t i = 0; i < TerminalKeyDecoder::kMouseReportLimit + 10; ++i) {
    decoder.feed("\x1b[<32;" + std::to_string(i + 1) + ";1M", keys);
  }
  std::vector<TerminalMouseReport> reports;
  decoder.takeMouse(reports);
  ASSERT_EQ(reports.size(), TerminalKeyDecoder::kMouseReportLimit);
  EXPECT_EQ(reports.front().column, 11);
  EXPECT_EQ(reports.back().column, int(TerminalKeyDecoder::kMouseReportLimit) + 10);
}

TEST(TerminalMouse, ButtonsFollowPressesReleasesAndMotions) {
  const auto report = [](int code, bool release) {
    TerminalMouseReport r;
    r.code = code;
    r.release = release;
    return r;
  };
  const struct {
    uint8_t held;
    TerminalMouseReport report;
    uint8_t after;
  } cases[] = {
      {0, report(0, false), 1},       // left pressed
      {1, report(2, false), 3},       // right pressed too
      {3, report(0, true), 2},        // left released
      {2, report(2, true), 0},        // right released
      {0, report(1, false), 4},       // middle
      {1, report(32, false), 1},      // motion with the left held
      {3, report(35, false), 0},      // motion with nothing held: a release was missed
      {1, report(64, false), 1},      // wheel up
      {2, report(65, false), 2},      // wheel down
      {0, report(16 | 0, false), 1},  // Ctrl+press is a press
  };
  for (const auto& test : cases) {
    EXPECT_EQ(ButtonsAfter(test.held, test.report), test.after)
        << "held " << int(test.held) << " code " << test.report.code;
  }
}

TEST(TerminalMouse, CellsMapToTheFramePixelUnderTheirMiddle) {
  // 640x480 in a 120x40 terminal: 106x80 picture pixels, 106 columns and 40 rows of cells.
  const PictureGeometry scaled{640, 480, FitToTerminal(640, 480, {120, 40})};
  ASSERT_EQ(scaled.picture, (PictureSize{106, 80}));
  // 320x200 fits a 400x150 terminal unscaled: a cell is pixel column c - 1, rows 2r - 2
  // and 2r - 1.
  const PictureGeometry unscaled{320, 200, FitToTerminal(320, 200, {400, 150})};
  const struct {
    const char* name;
    const PictureGeometry& geometry;
    int column, row, x, y;
  } cases[] = {
      {"top left", scaled, 1, 1, 3, 6},
      {"bottom right", scaled, 106, 40, 636, 474},
      {"middle", scaled, 53, 20, 316, 234},
      {"beyond the picture", scaled, 120, 40, 636, 474},
      {"far beyond", scaled, 99999, 99999, 636, 474},
      {"column and row 0", scaled, 0, 0, 3, 6},
      {"unscaled top left", unscaled, 1, 1, 0, 1},
      {"unscaled", unscaled, 11, 6, 10, 11},
      {"unscaled bottom right", unscaled, 320, 100, 319, 199},
  };
  for (const auto& test : cases) {
    int x = -1, y = -1;
    ASSERT_TRUE(CellToFramePixel(test.geometry, test.column, test.row, x, y)) << test.name;
    EXPECT_EQ(x, test.x) << test.name;
    EXPECT_EQ(y, test.y) << test.name;
  }
  int x = 0, y = 0;
  EXPECT_FALSE(CellToFramePixel(PictureGeometry{}, 1, 1, x, y)) << "no picture shown";
}

}  // namespace
}  // namespace frontends
