// Depth conversions: the pixel rules, every pair of depths through the dispatcher, the
// chains through 8 bits, the distinct-colour reductions, the round trips that must be
// exact, and what happens to names and lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "image/image_state.h"
#include "image/pixel_access.h"
#include "svga/colour/palette_edit.h"
#include "svga/colour/palette_list.h"
#include "svga/image/image_convert.h"
#include "svga/image/image_list.h"
#include "svga/image/image_records.h"

namespace svga {
namespace {

namespace ir = image_record;
using svga_test::PixelAt;
using svga_test::SetPixel;

// Used for both source and target, this gives 36 pairs.
constexpr int32_t kDepths[] = {1, 4, 8, 15, 16, 24};
// The low four bits of these levels are zero, so cutting a component to 5 or 6 bits loses nothing
// and the cube colours survive a trip through 15 or 16 bits.
constexpr int kCubeLevels[] = {0, 80, 160, 240};

// Red sits in the low byte: Rgb(255, 128, 0) is 0x0080FF. Components must lie in 0..255, or they
// spill into the next one; the patterns in these tests keep to that.
uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16); }

// Shared ground for the conversion tests: two palettes with known colours, and helpers that build
// listed images and read them back either as raw pixel values or as the colours those values stand
// for. Comparing raw values also checks the choice of index; comparing colours allows a palette in
// a different order.
class ConvertTest : public svga_test::ImageStateTest {
 protected:
  // The override must call the base SetUp itself, and does so before the first palette is created.
  void SetUp() override {
    ImageStateTest::SetUp();
    // 64 well-separated colours (every cell of a conversion table finds its own entry),
    // the rest unset.
    ASSERT_EQ(CreatePalette("cube"), 0);
    // The index is 16 * red level + 4 * green level + blue level: 27 has levels 1, 2, 3 and so the
    // colour (80, 160, 240).
    for (int i = 0; i < 64; ++i)
      SetPaletteEntry(GetPalette("cube"), i, kCubeLevels[i >> 4], kCubeLevels[(i >> 2) & 3],
                      kCubeLevels[i & 3]);
    // Steps of 17 spread the 16 greys over the full range, since 15 * 17 = 255.
    ASSERT_EQ(CreatePalette("grey16"), 0);
    for (int i = 0; i < 16; ++i) SetPaletteEntry(GetPalette("grey16"), i, i * 17, i * 17, i * 17);
  }

  // A listed image whose pixels are value(x, y).
  ImageRecord* Make(const char* name, int32_t width, int32_t height, int32_t depth,
                    const char* palette, const std::function<uint32_t(int32_t, int32_t)>& value) {
    // EXPECT is used because gtest's ASSERT macros need a function returning void.
    EXPECT_EQ(CreateImage(width, height, depth, name, palette), kImageDone);
    // The image list holds the image under this name, so tests get rid of it with UnloadImage and
    // never free the pointer.
    ImageRecord* image = GetImage(name);
    // Clearing first gives the padding bits at the row ends of depths 1 and 4 a known value.
    std::memset(ir::Pixels(image), 0, ImageSize(width, height, depth) - ir::kHeaderBytes);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) SetPixel(image, x, y, value(x, y));
    return image;
  }
  // Sets what a 1-bit image's 0 and 1 pixels look like; the two colours are stored in the record's
  // header, laid out as Rgb packs them.
  static void SetColours(ImageRecord* image, uint32_t colour0, uint32_t colour1) {
    ir::PutDword(ir::Bytes(image) + ir::kColour0Offset, colour0);
    ir::PutDword(ir::Bytes(image) + ir::kColour1Offset, colour1);
  }
  // Collects raw pixel values row by row. Padding is left out, so two images compare equal
  // whatever their unused row bits hold.
  static std::vector<uint32_t> Pixels(const ImageRecord* image) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < ir::Height(image); ++y)
      for (int32_t x = 0; x < ir::Width(image); ++x) pixels.push_back(PixelAt(image, x, y));
    return pixels;
  }
  // The colour an image shows at (x, y) as red | green << 8 | blue << 16.
  static uint32_t Shown(const ImageRecord* image, int32_t x, int32_t y) {
    const uint32_t p = PixelAt(image, x, y);
    // Depth 1 takes its colour from the header, depths 4 and 8 from the palette the image names,
    // which must be listed. Other depths return the pixel value itself, which is a packed colour
    // for 24 bits but a plain word for 15 and 16.
    switch (ir::Depth(image)) {
      case 1:
        return ir::ReadDword(ir::Bytes(image) + (p ? ir::kColour1Offset : ir::kColour0Offset)) &
               0xFFFFFF;
      case 4:
      case 8: {
        // Nine bytes are copied into ten zeroed ones, so the name ends with a zero even if the
        // field is full.
        char name[10] = {};
        std::memcpy(name, ir::PaletteNameField(image), 9);
        return PackRgb(GetPalette(name)->entry[p]);
      }
      default: return p;
    }
  }
  static std::string PaletteName(const ImageRecord* image) {
    // strnlen stops after nine characters, so a field without a closing zero is not read past its
    // end.
    return std::string(ir::PaletteNameField(image), strnlen(ir::PaletteNameField(image), 9));
  }
  // Taken before and after a conversion, this count shows whether an intermediate image was left
  // in the list.
  static int32_t Listed() { return gs.image_list.count; }
};

TEST_F(ConvertTest, PixelRules) {
  ASSERT_EQ(CreatePalette("warm"), 0);
  SetPaletteEntry(GetPalette("warm"), 5, 255, 128, 0);
  Make("i8", 1, 1, 8, "warm", [](int32_t, int32_t) { return 5u; });
  Make("w15", 1, 1, 15, nullptr, [](int32_t, int32_t) { return 0x7FFFu; });
  Make("w16", 1, 1, 16, nullptr, [](int32_t, int32_t) { return 0xFFFFu; });
  Make("c24", 1, 1, 24, nullptr, [](int32_t, int32_t) { return Rgb(255, 128, 0); });
  struct Case {
    const char* what;
    int32_t (*convert)(const char*, const char*, const char*);
    const char* source;
    uint32_t expected;
  };
  // Narrowing drops low bits: (255, 128, 0) becomes 31, 16, 0 in 5-5-5, which is 0x7E00, and 31,
  // 32, 0 in 5-6-5, which is 0xFC00. Widening fills with zeros instead of repeating high bits: 31
  // becomes 248, a 6-bit green of 63 becomes 252, and 15-bit white becomes 0xFFDF because its
  // green gets a zero low bit.
  const Case cases[] = {
      {"8 -> 15 of (255, 128, 0)", Convert8To15, "i8", 0x7E00},
      {"8 -> 16 of (255, 128, 0)", Convert8To16, "i8", 0xFC00},
      {"8 -> 24 of (255, 128, 0)", Convert8To24, "i8", Rgb(255, 128, 0)},
      {"16 -> 15 of 0xFFFF", Convert16To15, "w16", 0x7FFF},
      {"15 -> 16 of 0x7FFF", Convert15To16, "w15", 0xFFDF},
      {"15 -> 24 of 0x7FFF", Convert15To24, "w15", Rgb(248, 248, 248)},
      {"16 -> 24 of 0xFFFF", Convert16To24, "w16", Rgb(248, 252, 248)},
      {"24 -> 15 of (255, 128, 0)", Convert24To15, "c24", 0x7E00},
      {"24 -> 16 of (255, 128, 0)", Convert24To16, "c24", 0xFC00},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.convert(c.source, "out", nullptr), kConvertDone) << c.what;
    EXPECT_EQ(PixelAt(GetImage("out"), 0, 0), c.expected) << c.what;
    // The name has to be free again, because a destination already listed for another image is
    // refused.
    UnloadImage("out");
  }
}

TEST_F(ConvertTest, EveryPairOfDepthsThroughTheDispatcher) {
  // 13 x 5: odd widths pad the rows of depths 1 and 4.
  const auto pattern = [](int32_t x, int32_t y) { return uint32_t(x * 7 + y * 3); };
  SetColours(Make("s1", 13, 5, 1, nullptr, pattern), Rgb(0, 0, 0), Rgb(240, 240, 240));
  // Masking with 15 keeps the indices within the 16 entries grey16 has set.
  Make("s4", 13, 5, 4, "grey16", [&](int32_t x, int32_t y) { return pattern(x, y) & 15; });
  Make("s8", 13, 5, 8, "grey16", [&](int32_t x, int32_t y) { return pattern(x, y) & 15; });
  Make("s15", 13, 5, 15, nullptr,
       [&](int32_t x, int32_t y) { return pattern(x, y) * 1234 & 0x7FFF; });
  Make("s16", 13, 5, 16, nullptr,
       [&](int32_t x, int32_t y) { return pattern(x, y) * 4321 & 0xFFFF; });
  // The pattern reaches at most 12 * 7 + 4 * 3 = 96, and 96 * 0x10305 still fits in 24 bits.
  Make("s24", 13, 5, 24, nullptr, [&](int32_t x, int32_t y) { return pattern(x, y) * 0x10305; });
  for (const int32_t from : kDepths) {
    for (const int32_t to : kDepths) {
      const std::string source = "s" + std::to_string(from);
      const std::string what = std::to_string(from) + " -> " + std::to_string(to);
      const int32_t before = Listed();
      const int32_t result = ConvertImage(source.c_str(), "dest", to, "cube");
      // Five pairs of equal depths are refused and leave the list alone. 8 to 8 is the exception,
      // because it can still move the pixels onto another palette, here from grey16 to cube.
      if (from == to && to != 8) {
        EXPECT_EQ(result, kConvertNoSourcePalette) << what;
        EXPECT_EQ(Listed(), before) << what;
        continue;
      }
      ASSERT_EQ(result, kConvertDone) << what;
      const ImageRecord* made = GetImage("dest");
      ASSERT_NE(made, nullptr) << what;
      EXPECT_EQ(Listed(), before + 1) << what << ": no intermediate stays listed";
      EXPECT_NE(GetImage(source.c_str()), nullptr) << what << ": the source stays";
      EXPECT_EQ(ir::Depth(made), to) << what;
      EXPECT_EQ(ir::Width(made), 13) << what;
      EXPECT_EQ(ir::Height(made), 5) << what;
      if (to == 8) {
        EXPECT_EQ(PaletteName(made), "cube") << what;
      }
      // A 4-bit result reached without a direct palette match gets a reduced palette of its own,
      // listed under the destination's name.
      if (to == 4) {
        EXPECT_EQ(PaletteName(made), "dest") << what << ": named after the destination";
      }
      if (to >= 15) {
        EXPECT_EQ(PaletteName(made), "") << what;
      }
      // Both names are cleared so that the next pair starts without a listed "dest" image or
      // palette.
      UnloadImage("dest");
      UnloadPalette("dest");
    }
  }
}

TEST_F(ConvertTest, ChainsGoThroughEightBitsUnderTheGivenPalette) {
  Make("g4", 9, 3, 4, "grey16", [](int32_t x, int32_t y) { return uint32_t(x + y * 5) & 15; });
  // Although a 15-bit image has no palette, the given one still matters: the pixels pass through 8
  // bits, where each grey is replaced by a cube colour. Doing the two steps by hand must give the
  // same words.
  ASSERT_EQ(ConvertImage("g4", "chained", 15, "cube"), kConvertDone);
  ASSERT_EQ(Convert4To8("g4", "step8", "cube"), kConvertDone);
  ASSERT_EQ(Convert8To15("step8", "by_hand", nullptr), kConvertDone);
  EXPECT_EQ(Pixels(GetImage("chained")), Pixels(GetImage("by_hand")));

  Make("c24", 9, 3, 24, nullptr, [](int32_t x, int32_t y) { return Rgb(x * 25, y * 80, 200); });
  ASSERT_EQ(ConvertImage("c24", "four", 4, "cube"), kConvertDone);
  ASSERT_EQ(Convert24To8("c24", "c8", "cube"), kConvertDone);
  ASSERT_EQ(ReduceTo4("c8", "hand4"), kConvertDone);
  // Indices are compared here, not colours, so both ways must also pick the palette entries in the
  // same order.
  EXPECT_EQ(Pixels(GetImage("four")), Pixels(GetImage("hand4")));
}

TEST_F(ConvertTest, RoundTripsThatMustBeExact) {
  // 8 -> 24 -> 8 under the same palette.
  Make("idx", 16, 4, 8, "cube", [](int32_t x, int32_t y) { return uint32_t(x + 16 * y); });
  // x + 16 * y runs over 0..63, exactly the set entries of the cube. Those colours are all
  // different, so the way back can find each original index.
  ASSERT_EQ(ConvertImage("idx", "rgb", 24, nullptr), kConvertDone);
  ASSERT_EQ(ConvertImage("rgb", "back", 8, "cube"), kConvertDone);
  EXPECT_EQ(Pixels(GetImage("back")), Pixels(GetImage("idx")));

  // 15 -> 16 -> 15 for every value; 16 -> 15 -> 16 for every value whose low green bit is 0.
  Make("all15", 256, 128, 15, nullptr, [](int32_t x, int32_t y) { return uint32_t(x + 256 * y); });
  // 256 x 128 pixels hold each of the 32768 possible 15-bit values once.
  ASSERT_EQ(ConvertImage("all15", "as16", 16, nullptr), kConvertDone);
  ASSERT_EQ(ConvertImage("as16", "again15", 15, nullptr), kConvertDone);
  EXPECT_EQ(Pixels(GetImage("again15")), Pixels(GetImage("all15")));
  Make("all16", 256, 256, 16, nullptr,
       [](int32_t x, int32_t y) { return uint32_t(x + 256 * y) & ~0x20u; });
  // Bit 0x20 is the lowest green bit in 5-6-5. The way to 15 bits drops it and the way back sets
  // it to 0, so the pattern clears it beforehand.
  ASSERT_EQ(ConvertImage("all16", "as15", 15, nullptr), kConvertDone);
  ASSERT_EQ(ConvertImage("as15", "again16", 16, nullptr), kConvertDone);
  EXPECT_EQ(Pixels(GetImage("again16")), Pixels(GetImage("all16")));

  // 1 -> 8 -> 1: the same bits (the 0 bits are the more frequent) and colours.
  ImageRecord* bits = Make("bits", 11, 3, 1, nullptr,
                           [](int32_t x, int32_t y) { return uint32_t((x * y) % 3 == 1); });
  // Both colours are cube entries (indices 1 and 56), so the 8-bit step keeps them exactly. Only 7
  // of the 33 bits are set, which makes the first colour the more frequent one and lets it return
  // as colour 0.
  SetColours(bits, Rgb(0, 0, 80), Rgb(240, 160, 0));
  ASSERT_EQ(ConvertImage("bits", "bits8", 8, "cube"), kConvertDone);
  ASSERT_EQ(ConvertImage("bits8", "bits1", 1, nullptr), kConvertDone);
  EXPECT_EQ(Pixels(GetImage("bits1")), Pixels(bits));
  EXPECT_EQ(ir::ReadDword(ir::Bytes(GetImage("bits1")) + ir::kColour0Offset), Rgb(0, 0, 80));
  EXPECT_EQ(ir::ReadDword(ir::Bytes(GetImage("bits1")) + ir::kColour1Offset), Rgb(240, 160, 0));

  // 4 -> 8 -> 4: onto the original palette the same nibbles; reduced, the same colours.
  Make("nib", 7, 3, 4, "grey16", [](int32_t x, int32_t y) { return uint32_t(x * 3 + y * 7) & 15; });
  ASSERT_EQ(ConvertImage("nib", "nib8", 8, "cube"), kConvertDone);
  Make("grey8", 16, 1, 8, "grey16", [](int32_t x, int32_t) { return uint32_t(x); });
  ASSERT_EQ(ConvertImage("grey8", "grey8c", 8, "cube"), kConvertDone);
  // Converting under grey16 itself loses nothing, so the direct way back to 4 bits must restore
  // the very same nibbles.
  ASSERT_EQ(Convert4To8("nib", "nib8g", "grey16"), kConvertDone);
  ASSERT_EQ(Convert8To4("nib8g", "nib4", "grey16"), kConvertDone);
  EXPECT_EQ(Pixels(GetImage("nib4")), Pixels(GetImage("nib")));
  // Without a target palette the image is reduced to a new one whose order may differ from grey16,
  // so the check below compares shown colours and not nibbles.
  ASSERT_EQ(ConvertImage("nib8g", "nib4r", 4, nullptr), kConvertDone);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 7; ++x)
      EXPECT_EQ(Shown(GetImage("nib4r"), x, y), Shown(GetImage("nib"), x, y)) << x << "," << y;
}

TEST_F(ConvertTest, ReductionsByTheMostDistinctColours) {
  ASSERT_EQ(CreatePalette("many"), 0);
  // 37 is odd, so the red values alone already differ for all 256 entries, and each index stands
  // for a colour of its own.
  for (int i = 0; i < 256; ++i)
    SetPaletteEntry(GetPalette("many"), i, (i * 37) & 255, (i * 91) & 255, (i * 13) & 255);
  struct Case {
    const char* what;
    int32_t colours;  // distinct indices the image uses
    int32_t depth;
  };
  const Case cases[] = {
      {"40 colours to 4 bits", 40, 4}, {"5 colours to 4 bits", 5, 4},
      {"16 colours to 4 bits", 16, 4}, {"7 colours to 1 bit", 7, 1},
      {"2 colours to 1 bit", 2, 1},
  };
  for (const Case& c : cases) {
    // Index 3 k + 1 for k < colours, the lower ones more frequent.
    Make("img", 20, 10, 8, "many", [&](int32_t x, int32_t y) {
      // The two surplus remainders are folded onto k = 0, so index 1 is used most. With 5 colours,
      // the remainders 0, 5 and 6 all give index 1.
      const int32_t k = (x * y + x) % (c.colours + 2);
      return uint32_t(3 * (k >= c.colours ? 0 : k) + 1);
    });
    ASSERT_EQ(ConvertImage("img", "red", c.depth, nullptr), kConvertDone) << c.what;
    const ImageRecord* reduced = GetImage("red");
    const int32_t limit = c.depth == 4 ? 16 : 2;
    for (int32_t y = 0; y < 10; ++y) {
      for (int32_t x = 0; x < 20; ++x) {
        const uint32_t original = Shown(GetImage("img"), x, y);
        // When the colours fit, the reduction has to be exact and no distance is involved.
        if (c.colours <= limit) {
          EXPECT_EQ(Shown(reduced, x, y), original) << c.what << ": every colour kept";
          continue;
        }
        // More colours than room: the nearest of the picked ones (integer root distance).
        const auto root = [&](uint32_t a, uint32_t b) {
          // The distance is the root of the summed squares, cut to an integer: differences of 10,
          // 20 and 5 sum to 525 and give 22.
          int32_t sum = 0;
          for (int shift = 0; shift < 24; shift += 8) {
            const int32_t d = int32_t((a >> shift) & 255) - int32_t((b >> shift) & 255);
            sum += d * d;
          }
          return static_cast<int32_t>(std::sqrt(double(sum)));
        };
        int32_t best = INT32_MAX;
        for (int32_t i = 0; i < limit; ++i) {
          const uint32_t candidate = c.depth == 4 ? PackRgb(GetPalette("red")->entry[i])
                                                  : ir::ReadDword(ir::Bytes(reduced) + 6 + 4 * i);
          best = std::min(best, root(candidate & 0xFFFFFF, original));
        }
        // Distances are compared rather than the chosen entry, since cutting the root can make two
        // candidates equally near and either is then acceptable.
        EXPECT_EQ(root(Shown(reduced, x, y), original), best) << c.what << " at " << x << "," << y;
      }
    }
    if (c.depth == 4) {
      const Palette* palette = GetPalette("red");
      ASSERT_NE(palette, nullptr) << c.what;
      // The 4-bit palette is stored as a full 256-entry one, of which the first 16 are set and the
      // rest stay marked unset.
      for (int i = 16; i < 256; ++i) EXPECT_NE(palette->entry[i].flags & PAL_UNSET, 0) << c.what;
      for (int i = 0; i < 16; ++i) EXPECT_EQ(palette->entry[i].flags, 0) << c.what;
      // With fewer colours than entries repeats are expected, so the check for sixteen different
      // ones applies from 16 colours up.
      if (c.colours >= 16) {
        std::set<uint32_t> distinct;
        for (int i = 0; i < 16; ++i) distinct.insert(PackRgb(palette->entry[i]));
        EXPECT_EQ(distinct.size(), 16u) << c.what << ": sixteen different colours picked";
      }
      EXPECT_EQ(PackRgb(palette->entry[0]), PackRgb(GetPalette("many")->entry[1]))
          << c.what << ": the most frequent colour first";
    } else {
      // A 1-bit image carries its two colours in its header and needs no listed palette.
      EXPECT_EQ(FindPalette("red"), -1) << c.what << ": the 1-bit palette is not kept";
    }
    UnloadImageAndPalette("red");
    UnloadImage("img");
  }
}

TEST_F(ConvertTest, BlackAndWhiteKeepsTheMoreFrequentColourAsColourZero) {
  ASSERT_EQ(CreatePalette("bw"), 0);
  SetPaletteEntry(GetPalette("bw"), 0, 0, 0, 0);
  SetPaletteEntry(GetPalette("bw"), 15, 255, 255, 255);
  // Black covers x + y < 3, which is 3 pixels in the first row and 2 in the second: 5 against 11
  // white ones. White therefore becomes colour 0, even though black has the lower index and comes
  // first in the image.
  Make("bw", 8, 2, 8, "bw", [](int32_t x, int32_t y) { return x + y < 3 ? 0u : 15u; });
  ASSERT_EQ(ReduceTo1("bw", "bw1"), kConvertDone);
  const ImageRecord* one = GetImage("bw1");
  EXPECT_EQ(ir::ReadDword(ir::Bytes(one) + ir::kColour0Offset), Rgb(255, 255, 255));
  EXPECT_EQ(ir::ReadDword(ir::Bytes(one) + ir::kColour1Offset), Rgb(0, 0, 0));
  EXPECT_EQ(PixelAt(one, 0, 0), 1u);
  EXPECT_EQ(PixelAt(one, 7, 1), 0u);
}

TEST_F(ConvertTest, PickDistinctColoursOfOneColourRepeatsIt) {
  const ImageRecord* flat = Make("flat", 5, 5, 8, "cube", [](int32_t, int32_t) { return 42u; });
  // The result is an allocated array that the caller frees. A single colour cannot supply 16
  // different picks, so its index fills all of them.
  uint8_t* picks = PickDistinctColours(flat, 16);
  ASSERT_NE(picks, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(picks[i], 42) << i;
  std::free(picks);
  EXPECT_EQ(
      PickDistinctColours(Make("nopal", 2, 2, 8, "absent", [](int32_t, int32_t) { return 0u; }), 2),
      nullptr);
}

TEST_F(ConvertTest, NamesAndLists) {
  // Onto its own name: replaced, one entry.
  Make("self", 4, 2, 24, nullptr, [](int32_t x, int32_t) { return Rgb(x * 80, 0, 0); });
  const int32_t listed = Listed();
  // A null destination means the source's own name.
  ASSERT_EQ(ConvertImage("self", nullptr, 8, "cube"), kConvertDone);
  // Image names are found without regard to case.
  EXPECT_EQ(ir::Depth(GetImage("SELF")), 8);
  EXPECT_EQ(Listed(), listed);

  // 8 bits already under the palette, another destination: moved, not copied.
  ImageRecord* block = GetImage("self");
  ASSERT_EQ(ConvertImage("self", "moved", 8, "CUBE"), kConvertDone);
  EXPECT_EQ(GetImage("moved"), block);
  EXPECT_EQ(FindImageName(block), std::string("moved"));
  EXPECT_EQ(Listed(), listed);

  // A destination listed for another image: refused, nothing new listed.
  Make("taken", 1, 1, 8, "cube", [](int32_t, int32_t) { return 0u; });
  Make("w15", 3, 3, 15, nullptr, [](int32_t, int32_t) { return 0x1234u; });
  const int32_t before = Listed();
  // The refusal must leave the image already listed under that name as it was, which the depth
  // check below confirms.
  EXPECT_EQ(ConvertImage("w15", "taken", 16, nullptr), kConvertNoImage);
  EXPECT_EQ(Listed(), before);
  EXPECT_EQ(ir::Depth(GetImage("taken")), 8);

  // In place to 4 bits from 24 through 8: replaced.
  Make("deep", 6, 2, 24, nullptr, [](int32_t x, int32_t) { return Rgb(x * 40, 0, 0); });
  ASSERT_EQ(ConvertImage("deep", "deep", 4, "cube"), kConvertDone);
  EXPECT_EQ(ir::Depth(GetImage("deep")), 4);
}

TEST_F(ConvertTest, ReducedPaletteNamesStayWithinEightCharacters) {
  // The name already has eight characters, and the palette created next occupies it. The reduced
  // palette then gets a name with the last character replaced by a digit, the first free one being
  // 0.
  Make("PICTURE1", 4, 4, 8, "cube", [](int32_t x, int32_t y) { return uint32_t(x + y); });
  ASSERT_EQ(CreatePalette("PICTURE1"), 0);
  ASSERT_EQ(ConvertImage("PICTURE1", "PICTURE1", 4, nullptr), kConvertDone);
  EXPECT_EQ(PaletteName(GetImage("PICTURE1")), "PICTURE0");

  // Every name taken: refused, and a replaced source is kept as it was.
  Make("PICTUREX", 4, 4, 24, nullptr, [](int32_t x, int32_t) { return Rgb(x * 60, 0, 0); });
  ASSERT_EQ(CreatePalette("PICTUREX"), 0);
  // PICTURE0 and PICTURE1 exist by now; the loop fills in the others, so no digit is left to try.
  for (int digit = 0; digit < 10; ++digit)
    CreatePalette(("PICTURE" + std::to_string(digit)).c_str());
  const int32_t before = Listed();
  // The failure comes late, when the new palette needs a name. The 24-bit source must still be
  // listed then, and the 8-bit intermediate must not be.
  EXPECT_EQ(ConvertImage("PICTUREX", "PICTUREX", 4, "cube"), kConvertNoImage);
  EXPECT_EQ(ir::Depth(GetImage("PICTUREX")), 24);
  EXPECT_EQ(Listed(), before);
}

TEST_F(ConvertTest, Failures) {
  Make("i8", 2, 2, 8, "absent", [](int32_t, int32_t) { return 1u; });
  Make("c24", 2, 2, 24, nullptr, [](int32_t, int32_t) { return 1u; });
  struct Case {
    const char* what;
    int32_t result;
    int32_t expected;
  };
  // The count is read before the table, because building the table already runs the conversions.
  const int32_t before = Listed();
  // An unsupported depth is reported as a missing target palette even though "cube" exists. A
  // missing source palette has two codes: kConvertNoSourcePalette from the dispatcher,
  // kConvertNoReducedPalette from ReduceTo4.
  const Case cases[] = {
      {"no source", ConvertImage("missing", "x", 8, "cube"), kConvertNoSource},
      {"depth 7", ConvertImage("c24", "x", 7, "cube"), kConvertNoTargetPalette},
      {"24 -> 24", ConvertImage("c24", "x", 24, nullptr), kConvertNoSourcePalette},
      {"no target palette", ConvertImage("c24", "x", 8, "absent"), kConvertNoTargetPalette},
      {"no source palette", ConvertImage("i8", "x", 16, nullptr), kConvertNoSourcePalette},
      {"wrong depth", Convert24To15("i8", "x", nullptr), kConvertWrongDepth},
      {"reduce a 24-bit image", ReduceTo1("c24", "x"), kConvertWrongDepth},
      {"reduce without its palette", ReduceTo4("i8", "x"), kConvertNoReducedPalette},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  EXPECT_EQ(Listed(), before);
  EXPECT_EQ(GetImage("x"), nullptr);
}

}  // namespace
}  // namespace svga
