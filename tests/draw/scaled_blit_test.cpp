// The scaled blits: nearest pixel and the two blend forms at 1x, 2x, 0.5x and odd ratios,
// with starting fractions, on every card shape, a linear framebuffer and a memory image,
// against the source positions computed by multiplication.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "banking/fake_card.h"
#include "draw/draw_fixture.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/scaled_blit.h"
#include "svga/draw/svga256.h"

namespace draw_test {
namespace {

using svga::gs;

// Source rows are packed with no padding, because the test also passes this width as the stride.
constexpr int32_t kSourceWidth = 420;
constexpr int32_t kSourceHeight = 330;

std::vector<uint8_t> SourcePixels() {
  std::vector<uint8_t> pixels(static_cast<size_t>(kSourceWidth) * kSourceHeight);
  // The multiplier makes horizontal neighbours differ by 187 or 188 modulo 256 and vertical ones
  // by 29 or 30, so a sample taken one pixel or one row off gives a different byte.
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  return pixels;
}

// CaseName uses these values as indexes into its name list, so the two orders must agree.
enum class Form { nearest, two_samples, four_samples };

// Steps are 16.16 source pixels per destination pixel: 0x8000 advances half a pixel and so doubles
// the picture, 0x20000 halves it.
struct Ratio {
  std::string name;
  uint32_t x_step;
  uint32_t y_step;
  uint32_t x_fraction;
  uint32_t y_fraction;
};

// The tables of the blend forms: a weight per index and an output per combined value.
struct BlendTables {
  std::vector<uint32_t> weight = std::vector<uint32_t>(256);
  std::vector<uint8_t> blend = std::vector<uint8_t>(0x10000);
  BlendTables() {
    // Weights stay below 1000, so two add up to at most 1998 and the index stays inside the 65536
    // entries of blend.
    for (uint32_t i = 0; i < 256; ++i) weight[i] = i * 37 % 1000;
    // v * 11 alone would repeat every 256 entries; adding the high byte tells them apart, as entry
    // 1 holds 11 and entry 257 holds 12.
    for (size_t v = 0; v < blend.size(); ++v) blend[v] = static_cast<uint8_t>(v * 11 + (v >> 8));
  }
};

// The source byte at (x, y) given as 16.16 source positions from the first pixel.
uint8_t SourceAt(const std::vector<uint8_t>& source, uint64_t x, uint64_t y) {
  return source[(y >> 16) * kSourceWidth + (x >> 16)];
}

// Each position is multiplied out from the pixel's index, so no error can build up along a row.
// With OddRatios, column 2 is 0x1234 + 2 * 0x18000 = 0x31234, source column 3. The masks drop the
// whole part of a starting fraction, which the test sets on purpose for x.
uint8_t Expected(Form form, const std::vector<uint8_t>& source, const BlendTables& tables,
                 const Ratio& ratio, int32_t i, int32_t j) {
  const uint64_t x = (ratio.x_fraction & 0xFFFF) + uint64_t{ratio.x_step} * i;
  const uint64_t y = (ratio.y_fraction & 0xFFFF) + uint64_t{ratio.y_step} * j;
  const auto w = [&](uint64_t sx, uint64_t sy) { return tables.weight[SourceAt(source, sx, sy)]; };
  switch (form) {
    case Form::nearest: return SourceAt(source, x, y);
    case Form::two_samples:
      return tables.blend[w(x, y) + w(x + (ratio.x_step >> 2), y + (ratio.y_step >> 2))];
    case Form::four_samples: {
      // Moved by the integer parts of a quarter step, then samples at (0, 0), (1/8, 3/8),
      // (3/8, 1/8) and (1/2, 1/2) of a step.
      const uint64_t bx = x + (uint64_t{(ratio.x_step >> 2) >> 16} << 16);
      const uint64_t by = y + (uint64_t{(ratio.y_step >> 2) >> 16} << 16);
      // The later offsets are sums of these truncated parts and must not be simplified: for a step
      // of 0x5555, 2 * 0xAAA + 0x1555 is 0x2AA9, while half the step is 0x2AAA.
      const uint64_t x8 = ratio.x_step >> 3;
      const uint64_t y38 = (uint64_t{ratio.y_step} * 3) >> 3;
      const uint64_t y14 = ratio.y_step >> 2;
      const uint32_t pair1 = w(bx, by) + w(bx + x8, by + y38);
      const uint32_t pair2 = w(bx + x8 + (ratio.x_step >> 2), by + y38 - y14) +
                             w(bx + 2 * x8 + (ratio.x_step >> 2), by + 2 * y38 - y14);
      // Each pair is masked before the addition, which can differ from masking the total. The
      // index is at most 3996 >> 2 = 999.
      return tables.blend[((pair1 & svga::kFourSampleMask) + (pair2 & svga::kFourSampleMask)) >> 2];
    }
  }
  return 0;
}

struct Case {
  Form form;
  Ratio ratio;
  std::string surface;
};

// The names become part of the test names, so they must be unique and alphanumeric. Starting late
// at 0xC000 with a step of 0x8000 reads columns 0, 1, 1, 2, so the first source column appears
// only once.
const std::vector<Ratio> kRatios = {
    {"Unscaled", 0x10000, 0x10000, 0, 0},
    {"TwiceWide", 0x8000, 0x10000, 0, 0},
    {"Double", 0x8000, 0x8000, 0x4000, 0xC000},
    {"DoubleFromALateFraction", 0x8000, 0x8000, 0xC000, 0},
    {"Half", 0x20000, 0x20000, 0, 0x8000},
    {"HalfWithAFraction", 0x20000, 0x10000, 0x9999, 0},
    {"OddRatios", 0x18000, 0xAAAA, 0x1234, 0xFEDC},
    {"ThirdAndSeven", 0x5555, 0x70000, 0xFFFF, 0},
};

struct SurfaceShape {
  std::string name;
  CardShape card;  // window_bytes 0: a memory image
  int32_t bpr;
};

// No pitch divides its window size evenly, so window ends fall inside rows: at 640 bytes, row 102
// starts at 65280 and has 256 bytes before 65536.
const std::vector<SurfaceShape> kSurfaces = {
    {"Single64k", {512 * 1024, 65536, 65536, WindowLayout::single}, 640},
    {"Separate32k16k", {512 * 1024, 32768, 16384, WindowLayout::separate}, 800},
    {"Single8k4k", {256 * 1024, 8192, 4096, WindowLayout::single}, 1000},
    {"LinearFramebuffer", {512 * 1024, 512 * 1024, 512 * 1024, WindowLayout::single}, 640},
    {"MemoryImage", {0, 0, 0, WindowLayout::single}, 640},
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (Form form : {Form::nearest, Form::two_samples, Form::four_samples})
    for (const Ratio& ratio : kRatios)
      for (const SurfaceShape& surface : kSurfaces) cases.push_back({form, ratio, surface.name});
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& param_info) {
  const char* forms[] = {"Nearest", "TwoSamples", "FourSamples"};
  return std::string(forms[static_cast<int>(param_info.param.form)]) + param_info.param.ratio.name +
         param_info.param.surface;
}

class ScaledBlit : public ::testing::TestWithParam<Case> {};

TEST_P(ScaledBlit, WritesTheSampleOfEveryDestinationPixelAndNothingElse) {
  const Case& c = GetParam();
  // The dereference needs a match, which holds because Cases takes its names from this same list.
  const SurfaceShape& shape = *std::find_if(kSurfaces.begin(), kSurfaces.end(),
                                            [&](const auto& s) { return s.name == c.surface; });
  // Exactly one of the two gets created; a null card later means that the target is a memory
  // image.
  std::unique_ptr<FakeCard> card;
  std::unique_ptr<ImageScreen> image;
  if (shape.card.window_bytes == 0) {
    image = std::make_unique<ImageScreen>(shape.bpr, 400);
    InstallImage(*image);
  } else {
    card = std::make_unique<FakeCard>(shape.card);
    InstallCard(*card, shape.bpr);
  }
  const std::vector<uint8_t> source = SourcePixels();
  const BlendTables tables;
  // Destination sizes that keep every sample inside the source.
  const auto fit = [](uint32_t step, int32_t source_size) {
    // The margin of 3 covers the starting fraction and the blend offsets. With HalfWithAFraction
    // the width is 417 / 2 = 208, and the last of the four samples lies near 207 * 2 + 0.6 + 1 =
    // 415.6, inside 420 columns.
    return static_cast<int32_t>(
        std::min<uint64_t>(((static_cast<uint64_t>(source_size) - 3) << 16) / step, 300));
  };
  svga::ScaleSource scale;
  scale.width = fit(c.ratio.x_step, kSourceWidth);
  const int32_t dx = 37;
  const int32_t dy = 29;
  // gs.logy belongs to the surface just installed, so this must come after the installation; it
  // keeps the rows from dy down on the screen.
  scale.height = std::min(fit(c.ratio.y_step, kSourceHeight), gs.logy - dy);
  scale.pixels = source.data();
  scale.stride = kSourceWidth;
  scale.blend_table = tables.blend.data();
  scale.weight_table = tables.weight.data();
  scale.x_fraction = c.ratio.x_fraction | 0x70000;  // only the low 16 bits count
  scale.y_fraction = c.ratio.y_fraction;
  // The destination row goes in the high 16 bits and the column in the low 16.
  const uint32_t position = (static_cast<uint32_t>(dy) << 16) | static_cast<uint32_t>(dx);
  switch (c.form) {
    case Form::nearest:
      gs.routines.stretchImage(c.ratio.x_step, c.ratio.y_step, position, &scale);
      break;
    case Form::two_samples:
      gs.routines.stretchImage2(c.ratio.x_step, c.ratio.y_step, position, &scale);
      break;
    case Form::four_samples:
      gs.routines.stretchImage4(c.ratio.x_step, c.ratio.y_step, position, &scale);
      break;
  }
  const std::vector<uint8_t> screen = card ? card->Screen() : image->pixels;
  // Everything outside the rectangle is expected to be zero, so a stray write anywhere on the
  // screen fails the comparison.
  std::vector<uint8_t> expected(screen.size(), 0);
  for (int32_t j = 0; j < scale.height; ++j)
    for (int32_t i = 0; i < scale.width; ++i)
      expected[static_cast<size_t>(dy + j) * shape.bpr + dx + i] =
          Expected(c.form, source, tables, c.ratio, i, j);
  EXPECT_TRUE(SamePicture(screen, expected, shape.bpr));
  if (card) {
    EXPECT_TRUE(card->GuardsIntact());
    EXPECT_EQ(card->refused_banks, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Ratios, ScaledBlit, ::testing::ValuesIn(Cases()), CaseName);

TEST(ScaledBlitEdges, UnscaledCopiesTheSourceAndHalfStepsWriteEachPixelTwice) {
  ImageScreen screen(64, 8);
  InstallImage(screen);
  const std::vector<uint8_t> source = {1, 2, 3, 4, 5, 6, 7, 8};
  svga::ScaleSource scale;
  scale.width = 8;
  scale.height = 1;
  scale.pixels = source.data();
  scale.stride = 8;
  gs.routines.stretchImage(0x10000, 0x10000, 0, &scale);
  EXPECT_EQ(std::vector<uint8_t>(screen.pixels.begin(), screen.pixels.begin() + 8), source);
  scale.width = 16;
  // The target is row 1, byte 64 onwards. Sixteen half steps end at 15 * 0.5 = 7.5, still source
  // byte 7.
  gs.routines.stretchImage(0x8000, 0x10000, 1u << 16, &scale);
  const std::vector<uint8_t> doubled = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8};
  EXPECT_EQ(std::vector<uint8_t>(screen.pixels.begin() + 64, screen.pixels.begin() + 80), doubled);
}

TEST(ScaledBlitEdges, AMemoryImageTargetStopsAtItsEnd) {
  ImageScreen screen(16, 4);
  InstallImage(screen);
  std::vector<uint8_t> guarded(16 * 4 + 32, 0xCC);
  // Redirected after InstallImage, so the blit writes here while the image size of 16 by 4 stays
  // in force.
  gs.w_window = gs.r_window = guarded.data() + 16;  // 16 guard bytes on each side
  const std::vector<uint8_t> source(64 * 64, 9);
  svga::ScaleSource scale;
  scale.width = 16;
  scale.height = 20;  // more rows than the image has
  scale.pixels = source.data();
  scale.stride = 64;
  gs.routines.stretchImage(0x10000, 0x10000, (2u << 16) | 0, &scale);
  // Row 2 starts at 16 guard bytes + 32 = 48, and the image ends at 80. Only two of the 20 rows
  // land; the guards and rows 0 and 1 keep 0xCC.
  for (size_t i = 0; i < guarded.size(); ++i)
    ASSERT_EQ(guarded[i], i >= 16 + 32 && i < 16 + 64 ? 9 : 0xCC) << i;
}

}  // namespace
}  // namespace draw_test
