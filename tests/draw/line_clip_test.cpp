// Line clipping as a property over many random lines and views: a clipped line lights no
// pixel outside the view, and inside it exactly the pixels the unclipped line lights there,
// except that where its far end (along the major axis) is clipped on the minor axis it may
// stop one pixel short. The near end reproduces the unclipped line exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "banking/fake_card.h"
#include "draw/draw_fixture.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/lines.h"

namespace draw_test {
namespace {

using svga::gs;

// Pixels in drawing order along the major axis (ascending major coordinate).
using LitRun = std::vector<std::pair<int32_t, int32_t>>;

constexpr int32_t kSize = 1200;

class LineClipProperty : public ::testing::Test {
 protected:
  void SetUp() override { InstallImage(image_); }
  void TearDown() override { gs.lib_flags = 0; }

  // Draws the line with the current view and collects (and clears) what it lit. Only the
  // band around the exact line is searched; ExpectBlank catches anything lit elsewhere.
  LitRun DrawAndCollect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    EXPECT_EQ(svga::DrawLine(x1, y1, x2, y2, 1, svga::kLinePlain), svga::kLineDone);
    const int32_t dx = x2 - x1, dy = y2 - y1;
    const bool x_major = std::abs(dx) > std::abs(dy);
    const int32_t low = x_major ? std::min(x1, x2) : std::min(y1, y2);
    const int32_t high = x_major ? std::max(x1, x2) : std::max(y1, y2);
    LitRun run;
    for (int32_t major = low; major <= high; ++major) {
      const double t = high == low ? 0 : double(major - (x_major ? x1 : y1)) / (x_major ? dx : dy);
      const double exact = x_major ? y1 + t * dy : x1 + t * dx;
      for (int32_t minor = static_cast<int32_t>(exact) - 3; minor <= exact + 3; ++minor) {
        const int32_t x = x_major ? major : minor, y = x_major ? minor : major;
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) continue;
        uint8_t& pixel = image_.pixels[static_cast<size_t>(y) * kSize + x];
        if (pixel == 0) continue;
        run.emplace_back(x, y);
        pixel = 0;
      }
    }
    return run;
  }

  bool Blank() const {
    return std::all_of(image_.pixels.begin(), image_.pixels.end(),
                       [](uint8_t b) { return b == 0; });
  }

  ImageScreen image_{kSize, kSize};
};

bool Inside(const svga::Box& view, const std::pair<int32_t, int32_t>& p) {
  return p.first >= view.x1 && p.first <= view.x2 && p.second >= view.y1 && p.second <= view.y2;
}

std::string Describe(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const svga::Box& view) {
  std::ostringstream text;
  text << "line (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") view (" << view.x1 << ","
       << view.y1 << ")-(" << view.x2 << "," << view.y2 << ")";
  return text.str();
}

TEST_F(LineClipProperty, ClippedLinesAreTheUnclippedLineInsideTheView) {
  Random random(0xC119);
  const svga::Box whole{0, 0, kSize - 1, kSize - 1};
  int32_t shortened = 0;
  for (int i = 0; i < 12000; ++i) {
    // Views in the middle of the picture, lines from anywhere in it: many start, end or
    // pass outside the view on either axis.
    svga::Box view = random.view(600, 600);
    view = {view.x1 + 300, view.y1 + 300, view.x2 + 300, view.y2 + 300};
    const int32_t x1 = random.range(0, kSize - 1), y1 = random.range(0, kSize - 1);
    int32_t x2 = random.range(0, kSize - 1), y2 = random.range(0, kSize - 1);
    if (i % 4 == 0) y2 = y1 + (x2 - x1) * random.range(-1, 1);  // diagonals and horizontals
    if (i % 8 == 1) x2 = x1;                                    // verticals
    y2 = std::clamp(y2, 0, kSize - 1);
    const std::string what = Describe(x1, y1, x2, y2, view);

    SetViewFields(whole);
    const LitRun unclipped = DrawAndCollect(x1, y1, x2, y2);
    SetViewFields(view);
    const LitRun clipped = DrawAndCollect(x1, y1, x2, y2);

    for (const auto& p : clipped) {
      ASSERT_TRUE(Inside(view, p)) << what;
    }
    if (i % 200 == 0) {
      ASSERT_TRUE(Blank()) << "stray pixels after " << what;
    }
    LitRun expected;
    for (const auto& p : unclipped) {
      if (Inside(view, p)) expected.push_back(p);
    }
    if (clipped == expected) continue;

    // The one allowed difference: the last pixel of the visible part, when the far end
    // lies beyond the view on the minor axis.
    const bool x_major = std::abs(x2 - x1) > std::abs(y2 - y1);
    const bool first_is_far = x_major ? x1 > x2 : y1 > y2;
    const int32_t far_minor = x_major ? (first_is_far ? y1 : y2) : (first_is_far ? x1 : x2);
    const int32_t minor_low = x_major ? view.y1 : view.x1, minor_high = x_major ? view.y2 : view.x2;
    const bool far_end_clipped_on_minor = far_minor < minor_low || far_minor > minor_high;
    ASSERT_TRUE(far_end_clipped_on_minor)
        << what << ": differs although the far end is not clipped";
    ASSERT_EQ(clipped.size() + 1, expected.size()) << what;
    ASSERT_TRUE(std::equal(clipped.begin(), clipped.end(), expected.begin())) << what;
    ++shortened;
  }
  ASSERT_TRUE(Blank());
  // The allowance is an exception, not the rule.
  EXPECT_LT(shortened, 12000 / 20);
}

TEST_F(LineClipProperty, NearEndClipsAreExact) {
  // Far ends inside the view, near ends far outside on either axis and both directions.
  Random random(0xC11A);
  for (int i = 0; i < 4000; ++i) {
    const svga::Box view{400, 400, 800, 800};
    const int32_t far_x = random.range(400, 800), far_y = random.range(400, 800);
    const int32_t near_x = random.range(0, kSize - 1), near_y = random.range(0, kSize - 1);
    const bool reversed = random.range(0, 1) == 1;
    const int32_t x1 = reversed ? far_x : near_x, y1 = reversed ? far_y : near_y;
    const int32_t x2 = reversed ? near_x : far_x, y2 = reversed ? near_y : far_y;
    SetViewFields({0, 0, kSize - 1, kSize - 1});
    const LitRun unclipped = DrawAndCollect(x1, y1, x2, y2);
    SetViewFields(view);
    const LitRun clipped = DrawAndCollect(x1, y1, x2, y2);
    LitRun expected;
    for (const auto& p : unclipped) {
      if (Inside(view, p)) expected.push_back(p);
    }
    // Unless the far end counts as the near one along the major axis, nothing may differ.
    const bool x_major = std::abs(x2 - x1) > std::abs(y2 - y1);
    const int32_t far_major = x_major ? far_x : far_y, near_major = x_major ? near_x : near_y;
    if (far_major < near_major) continue;
    ASSERT_EQ(clipped, expected) << Describe(x1, y1, x2, y2, view);
  }
  ASSERT_TRUE(Blank());
}

}  // namespace
}  // namespace draw_test
