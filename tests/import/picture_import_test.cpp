// The PNG and BMP importers and the PNG exporter: pictures the tests make at every depth
// the importers accept, read back pixel-exact; exported images imported again; broken
// files refused with nothing listed.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/virtual_pc_fixture.h"
#include "image/pixel_access.h"
#include "import/picture_fixtures.h"
#include "svga/import.h"
#include "svga/svga.h"

namespace svga {
namespace {

namespace ir = image_record;
using svga_test::EncodeBmp;
using svga_test::EncodePng;
using svga_test::PatternSamples;
using svga_test::PictureSamples;
using svga_test::PixelAt;
using svga_test::PngColour;

// A virtual PC (the data files are found through its DOS) in a fresh directory.
class PictureTest : public svga_test::VirtualPcTest {
 protected:
  // Read straight from the library's state, so a refused import that leaves something behind is
  // seen even if its name is not known.
  static int32_t ImagesListed() { return gs.image_list.count; }
  static int32_t PalettesListed() { return gs.palette_list.count; }
};

// The components wrap at 256, but the factor 37 is odd and blue counts down, so up to 256 entries
// all differ and a wrong index shows. With seed 9, entry 1 is (46, 128, 254).
std::vector<PngColour> ColourTable(int count, int seed) {
  std::vector<PngColour> colours;
  for (int i = 0; i < count; ++i)
    colours.push_back({uint8_t(i * 37 + seed), uint8_t(i * 101 + 3 * seed), uint8_t(255 - i)});
  return colours;
}

// Red is in the lowest byte, the layout in which the tests compare PackRgb and 24-bit PixelAt
// results: (0x10, 0x20, 0x30) becomes 0x302010.
uint32_t RgbOf(const PngColour& c) { return c.red | (c.green << 8) | (c.blue << 16); }

// The colour a PNG's samples show at (x, y), cut to 8 bits per component as the importer
// reads them.
uint32_t PngColourAt(const PictureSamples& picture, int colour_type, int bit_depth, int32_t x,
                     int32_t y) {
  // 16-bit samples lose their low byte. Below 8 bits the range is stretched so that the largest
  // value becomes 255: at 4 bits, 7 gives 7 * 255 / 15 = 119.
  const auto eight = [&](uint32_t v) {
    if (bit_depth == 16) return v >> 8;
    if (bit_depth == 8) return v;
    return v * 255 / ((1u << bit_depth) - 1);
  };
  // Grey pictures read channel 0 and colour pictures channels 0 to 2, so an alpha channel has no
  // influence on the expected colour.
  if ((colour_type & PNG_COLOR_MASK_COLOR) == 0) {
    const uint32_t grey = eight(picture.at(x, y, 0));
    return grey | (grey << 8) | (grey << 16);
  }
  return eight(picture.at(x, y, 0)) | (eight(picture.at(x, y, 1)) << 8) |
         (eight(picture.at(x, y, 2)) << 16);
}

TEST_F(PictureTest, PngAtEveryAcceptedKindReadsBackExactly) {
  struct Case {
    const char* what;
    int colour_type;
    int bit_depth;
    int palette_size;  // palette images
    bool interlaced;
    // Not always the file's own depth: 2-bit palette pictures are listed at 8 bits, and grey of
    // whatever depth becomes 24-bit colour.
    int32_t depth;  // of the listed image
  };
  const Case cases[] = {
      {"palette, 1 bit, 2 colours", PNG_COLOR_TYPE_PALETTE, 1, 2, false, 1},
      {"palette, 2 bits", PNG_COLOR_TYPE_PALETTE, 2, 4, false, 8},
      {"palette, 4 bits", PNG_COLOR_TYPE_PALETTE, 4, 16, false, 4},
      {"palette, 4 bits, 11 colours, interlaced", PNG_COLOR_TYPE_PALETTE, 4, 11, true, 4},
      {"palette, 8 bits, 200 colours", PNG_COLOR_TYPE_PALETTE, 8, 200, false, 8},
      {"grey, 1 bit", PNG_COLOR_TYPE_GRAY, 1, 0, false, 24},
      {"grey, 4 bits", PNG_COLOR_TYPE_GRAY, 4, 0, false, 24},
      {"grey, 8 bits", PNG_COLOR_TYPE_GRAY, 8, 0, false, 24},
      {"grey, 16 bits", PNG_COLOR_TYPE_GRAY, 16, 0, false, 24},
      {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 0, false, 24},
      {"RGB, 8 bits", PNG_COLOR_TYPE_RGB, 8, 0, false, 24},
      {"RGB, 8 bits, interlaced", PNG_COLOR_TYPE_RGB, 8, 0, true, 24},
      {"RGB, 16 bits", PNG_COLOR_TYPE_RGB, 16, 0, false, 24},
      {"RGBA, 8 bits", PNG_COLOR_TYPE_RGB_ALPHA, 8, 0, false, 24},
  };
  int seed = 1;
  for (const Case& c : cases) {
    const int channels = c.colour_type == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                         : c.colour_type == PNG_COLOR_TYPE_RGB        ? 3
                         : c.colour_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                      : 1;
    // A width of 13 leaves the last byte of a row partly filled at 1, 2 and 4 bits, which tests
    // the unpacking at the row's end. The seed moves on so that cases do not share a pattern.
    PictureSamples picture = PatternSamples(13, 7, channels, c.bit_depth, seed++);
    // Keeps the samples inside the palette: with 11 colours a sample of 14 becomes 3. Non-palette
    // cases have size 0 and must skip the modulo.
    if (c.palette_size > 0)
      for (uint32_t& index : picture.samples) index %= uint32_t(c.palette_size);
    const std::vector<PngColour> palette = ColourTable(c.palette_size, seed);
    const std::vector<uint8_t> file =
        EncodePng(picture, c.colour_type, c.bit_depth, palette, c.interlaced);
    ASSERT_FALSE(file.empty()) << c.what;
    ASSERT_EQ(ImportPngBytes(file.data(), file.size(), "pic"), kPictureDone) << c.what;
    const ImageRecord* image = GetImage("pic");
    ASSERT_NE(image, nullptr) << c.what;
    EXPECT_EQ(ir::Depth(image), c.depth) << c.what;
    ASSERT_EQ(ir::Width(image), 13) << c.what;
    ASSERT_EQ(ir::Height(image), 7) << c.what;
    const Palette* listed = nullptr;
    // An image of depth 1 has no palette to look up; its two colours are in its own header and are
    // checked after the pixels.
    if (c.depth == 4 || c.depth == 8) {
      listed = GetPalette("pic");
      ASSERT_NE(listed, nullptr) << c.what << ": the palette is listed beside the image";
      EXPECT_EQ(std::string(ir::PaletteNameField(image)), "pic") << c.what;
      for (int i = 0; i < 256; ++i) {
        if (i < c.palette_size) {
          EXPECT_EQ(PackRgb(listed->entry[i]), RgbOf(palette[i])) << c.what << " entry " << i;
        } else {
          // Entries past the file's table must be marked as unset and not merely be black. With 11
          // colours these are 11 to 255.
          EXPECT_NE(listed->entry[i].flags & PAL_UNSET, 0) << c.what << " entry " << i;
        }
      }
    }
    for (int32_t y = 0; y < 7; ++y) {
      for (int32_t x = 0; x < 13; ++x) {
        // Palette pictures are compared by index, which also proves that the importer does not
        // renumber colours. The others are compared by colour.
        if (c.palette_size > 0) {
          ASSERT_EQ(PixelAt(image, x, y), picture.at(x, y, 0)) << c.what << " at " << x << "," << y;
        } else {
          ASSERT_EQ(PixelAt(image, x, y), PngColourAt(picture, c.colour_type, c.bit_depth, x, y))
              << c.what << " at " << x << "," << y;
        }
      }
    }
    if (c.depth == 1) {
      // Index 0 must map to the header's first colour and index 1 to the second, or the picture
      // would appear inverted.
      EXPECT_EQ(ir::ReadDword(ir::Bytes(image) + ir::kColour0Offset), RgbOf(palette[0])) << c.what;
      EXPECT_EQ(ir::ReadDword(ir::Bytes(image) + ir::kColour1Offset), RgbOf(palette[1])) << c.what;
    }
    // The next case imports as "pic" again, and a name already listed is refused.
    UnloadImageAndPalette("pic");
  }
}

TEST_F(PictureTest, BmpAtEightAndTwentyFourBitsReadsBackExactly) {
  struct Case {
    const char* what;
    int32_t bits, width, colours;
    bool top_down;
  };
  // The widths choose the padding: 13 bytes are padded to 16, 6 to 8 and 15 to 16, while four
  // 24-bit pixels fill 12 bytes exactly. Both row orders occur at both depths.
  const Case cases[] = {
      {"8 bits, bottom-up, padded rows", 8, 13, 256, false},
      {"8 bits, top-down, 20 colours", 8, 6, 20, true},
      {"24 bits, bottom-up, padded rows", 24, 5, 0, false},
      {"24 bits, top-down, 4-byte rows", 24, 4, 0, true},
  };
  for (const Case& c : cases) {
    PictureSamples picture = PatternSamples(c.width, 5, c.bits == 8 ? 1 : 3, 8, uint32_t(c.width));
    // With 256 colours this changes nothing; with 20 it keeps the indices inside the short colour
    // table. 24-bit samples have no table and stay as they are.
    if (c.bits == 8)
      for (uint32_t& index : picture.samples) index %= uint32_t(c.colours);
    const std::vector<PngColour> palette = ColourTable(c.colours, 9);
    const std::vector<uint8_t> file = EncodeBmp(picture, c.bits, palette, c.top_down);
    ASSERT_EQ(ImportBmpBytes(file.data(), file.size(), "bmp"), kPictureDone) << c.what;
    const ImageRecord* image = GetImage("bmp");
    EXPECT_EQ(ir::Depth(image), c.bits) << c.what;
    for (int32_t y = 0; y < 5; ++y) {
      for (int32_t x = 0; x < c.width; ++x) {
        // The file stores blue first, yet the listed pixel is expected with red in the lowest
        // byte, so a missing swap of the components fails here.
        const uint32_t expected = c.bits == 8 ? picture.at(x, y, 0)
                                              : picture.at(x, y, 0) | (picture.at(x, y, 1) << 8) |
                                                    (picture.at(x, y, 2) << 16);
        ASSERT_EQ(PixelAt(image, x, y), expected) << c.what << " at " << x << "," << y;
      }
    }
    if (c.bits == 8) {
      const Palette* listed = GetPalette("bmp");
      ASSERT_NE(listed, nullptr) << c.what;
      for (int i = 0; i < c.colours; ++i)
        EXPECT_EQ(PackRgb(listed->entry[i]), RgbOf(palette[i])) << c.what << " entry " << i;
      // Looks at the first entry after the table. A full table of 256 leaves none to look at.
      if (c.colours < 256) {
        EXPECT_NE(listed->entry[c.colours].flags & PAL_UNSET, 0) << c.what;
      }
    }
    UnloadImageAndPalette("bmp");
  }
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is widened before its shift, because a value of 128 or more shifted by 24 would
  // not fit a signed int. Four bytes must exist from `at` on.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
// PNG numbers have their highest byte first: 40000 is written as 00 00 9C 40.
void PutBe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
}
// The IHDR chunk's CRC after a change to its fields.
void FixHeaderCrc(std::vector<uint8_t>& png) {
  // The signature takes bytes 0 to 7 and the chunk length 8 to 11. The checksum covers the type
  // and the 13 header bytes, 12 to 28, and is stored at 29. Without this step a changed field
  // would be refused for its checksum before its value is looked at.
  PutBe32(png, 29, svga_test::PngCrc(png.data() + 12, 17));
}

TEST_F(PictureTest, BrokenBmpFilesAreRefusedWithNothingListed) {
  PictureSamples picture = PatternSamples(5, 3, 1, 8, 3);
  const std::vector<uint8_t> good = EncodeBmp(picture, 8, ColourTable(256, 1), false);
  using Change = void (*)(std::vector<uint8_t>&);
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    Change change;
    int32_t result;
  };
  // The offsets used by the changes are: 10 start of the pixels, 14 header size, 18 width, 22
  // height, 26 planes, 28 bits per pixel, 30 compression, 46 number of colours. The results
  // separate files of a kind the importer does not read from damaged ones and from pictures that
  // are too large. A height of 30000 is still an accepted size and fails for its missing rows,
  // whereas 40000 is refused for the size itself.
  const Case cases[] = {
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, kPictureOtherFormat},
      {"not BM", [](std::vector<uint8_t>& b) { b[1] = 'A'; }, kPictureOtherFormat},
      {"cut in the file header", [](std::vector<uint8_t>& b) { b.resize(12); }, kPictureBroken},
      {"cut in the information header", [](std::vector<uint8_t>& b) { b.resize(40); },
       kPictureBroken},
      {"cut in the colour table", [](std::vector<uint8_t>& b) { b.resize(300); }, kPictureBroken},
      {"cut in the pixels", [](std::vector<uint8_t>& b) { b.pop_back(); }, kPictureBroken},
      {"core header (12 bytes)", [](std::vector<uint8_t>& b) { PutLe32(b, 14, 12); },
       kPictureOtherFormat},
      {"header size beyond the file", [](std::vector<uint8_t>& b) { PutLe32(b, 14, 0xFFFFFFF0u); },
       kPictureBroken},
      {"4 bits per pixel", [](std::vector<uint8_t>& b) { b[28] = 4; }, kPictureOtherFormat},
      {"32 bits per pixel", [](std::vector<uint8_t>& b) { b[28] = 32; }, kPictureOtherFormat},
      {"run-length compressed", [](std::vector<uint8_t>& b) { PutLe32(b, 30, 1); },
       kPictureOtherFormat},
      {"two planes", [](std::vector<uint8_t>& b) { b[26] = 2; }, kPictureBroken},
      {"width 0", [](std::vector<uint8_t>& b) { PutLe32(b, 18, 0); }, kPictureBroken},
      {"negative width", [](std::vector<uint8_t>& b) { PutLe32(b, 18, uint32_t(-5)); },
       kPictureBroken},
      {"height 0", [](std::vector<uint8_t>& b) { PutLe32(b, 22, 0); }, kPictureBroken},
      {"width 40000", [](std::vector<uint8_t>& b) { PutLe32(b, 18, 40000); }, kPictureTooLarge},
      {"height -40000", [](std::vector<uint8_t>& b) { PutLe32(b, 22, uint32_t(-40000)); },
       kPictureTooLarge},
      {"height of the most negative int",
       [](std::vector<uint8_t>& b) { PutLe32(b, 22, 0x80000000u); }, kPictureTooLarge},
      {"rows beyond the file", [](std::vector<uint8_t>& b) { PutLe32(b, 22, 30000); },
       kPictureBroken},
      {"300 colours", [](std::vector<uint8_t>& b) { PutLe32(b, 46, 300); }, kPictureBroken},
      {"pixels beyond the file", [](std::vector<uint8_t>& b) { PutLe32(b, 10, 0xFFFFFFF0u); },
       kPictureBroken},
      {"pixels at the very end",
       [](std::vector<uint8_t>& b) { PutLe32(b, 10, uint32_t(b.size())); }, kPictureBroken},
  };
  for (const Case& c : cases) {
    // Each change starts from the intact file, so the cases stay independent of their order.
    std::vector<uint8_t> file = good;
    c.change(file);
    // A copy of exactly the file's size, so that the sanitizers see any read past it.
    std::vector<uint8_t> exact(file.begin(), file.end());
    EXPECT_EQ(ImportBmpBytes(exact.empty() ? nullptr : exact.data(), exact.size(), "bad"), c.result)
        << c.what;
    // Compared with 0 and not with an earlier count: nothing is unloaded between the cases, so a
    // leftover from one of them would also fail those that follow.
    EXPECT_EQ(ImagesListed(), 0) << c.what;
    EXPECT_EQ(PalettesListed(), 0) << c.what;
  }
  // Confirms the layout that the cases count on: the colour table runs from byte 54 to 1077, so
  // cutting at 300 really falls inside it.
  EXPECT_EQ(Le32(good, 10), 14u + 40u + 1024u);
}

TEST_F(PictureTest, BrokenPngFilesAreRefusedWithNothingListed) {
  const std::vector<uint8_t> good =
      EncodePng(PatternSamples(9, 6, 3, 8, 4), PNG_COLOR_TYPE_RGB, 8, {}, false);
  ASSERT_FALSE(good.empty());
  const std::vector<uint8_t> bmp = EncodeBmp(PatternSamples(2, 2, 3, 8, 1), 24, {}, false);
  using Change = void (*)(std::vector<uint8_t>&);
  struct Case {
    const char* what;
    Change change;
    int32_t result;
  };
  // The header chunk has its width at 16, height at 20, bit depth at 24 and checksum at 29.
  // Changes to the fields go through FixHeaderCrc; the checksum case instead leaves the fields
  // alone and flips one bit at 29.
  const Case cases[] = {
      {"cut in the signature", [](std::vector<uint8_t>& b) { b.resize(5); }, kPictureOtherFormat},
      {"the signature alone", [](std::vector<uint8_t>& b) { b.resize(8); }, kPictureBroken},
      {"cut in the header chunk", [](std::vector<uint8_t>& b) { b.resize(20); }, kPictureBroken},
      {"cut in the pixel data", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2 + 20); },
       kPictureBroken},
      {"cut in the end chunk", [](std::vector<uint8_t>& b) { b.pop_back(); }, kPictureBroken},
      {"header checksum wrong", [](std::vector<uint8_t>& b) { b[29] ^= 1; }, kPictureBroken},
      {"width 40000",
       [](std::vector<uint8_t>& b) {
         PutBe32(b, 16, 40000);
         FixHeaderCrc(b);
       },
       kPictureTooLarge},
      {"height 0",
       [](std::vector<uint8_t>& b) {
         // The checksum is made valid again, so the refusal is due to the height of 0.
         PutBe32(b, 20, 0);
         FixHeaderCrc(b);
       },
       kPictureBroken},
      {"bit depth 3",
       [](std::vector<uint8_t>& b) {
         // PNG allows depths of 1, 2, 4, 8 and 16, so 3 is invalid even with a correct checksum.
         b[24] = 3;
         FixHeaderCrc(b);
       },
       kPictureBroken},
      {"larger than its pixel data",
       [](std::vector<uint8_t>& b) {
         // The header now promises 600 rows while the compressed data still holds 6, so reading
         // must stop with an error when the data runs out.
         PutBe32(b, 20, 600);
         FixHeaderCrc(b);
       },
       kPictureBroken},
      {"pixel data scrambled",
       [](std::vector<uint8_t>& b) {
         // The first data chunk starts at byte 33 and its contents at 41, so bytes 45 to 59 are
         // compressed pixels. The header remains valid and the fault appears while the rows are
         // being read.
         for (size_t i = 45; i < 60; ++i) b[i] ^= 0x5A;
       },
       kPictureBroken},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = good;
    c.change(file);
    std::vector<uint8_t> exact(file.begin(), file.end());
    EXPECT_EQ(ImportPngBytes(exact.data(), exact.size(), "bad"), c.result) << c.what;
    EXPECT_EQ(ImagesListed(), 0) << c.what;
    EXPECT_EQ(PalettesListed(), 0) << c.what;
  }
  // A sound file of the other kind must be reported as another format and not as broken, in both
  // directions.
  EXPECT_EQ(ImportPngBytes(bmp.data(), bmp.size(), "bad"), kPictureOtherFormat);
  EXPECT_EQ(ImportBmpBytes(good.data(), good.size(), "bad"), kPictureOtherFormat);
  EXPECT_EQ(ImagesListed(), 0);
}

TEST_F(PictureTest, ATakenNameIsRefused) {
  const std::vector<uint8_t> file =
      EncodeBmp(PatternSamples(2, 2, 1, 8, 1), 8, ColourTable(4, 1), false);
  ASSERT_EQ(CreateImage(1, 1, 8, "taken", nullptr), kImageDone);
  EXPECT_EQ(ImportBmpBytes(file.data(), file.size(), "taken"), kPictureNameTaken);
  // A null name gets the same answer as a taken one, again without listing anything.
  EXPECT_EQ(ImportBmpBytes(file.data(), file.size(), nullptr), kPictureNameTaken);
  // The one image is "taken" itself, made above; the refused imports added neither an image nor a
  // palette.
  EXPECT_EQ(ImagesListed(), 1);
  EXPECT_EQ(PalettesListed(), 0);
  // A palette of the image's name that is listed already: the picture's gets another name.
  ASSERT_EQ(CreatePalette("pic"), 0);
  ASSERT_EQ(ImportBmpBytes(file.data(), file.size(), "pic"), kPictureDone);
  // The image must refer to the name its palette was really listed under, or it would be shown
  // with the colours of the older "pic".
  EXPECT_NE(std::string(ir::PaletteNameField(GetImage("pic"))), "pic");
  EXPECT_NE(GetPalette(ir::PaletteNameField(GetImage("pic"))), GetPalette("pic"));
}

TEST_F(PictureTest, ExportedImagesImportAgain) {
  ASSERT_EQ(CreatePalette("pal"), 0);
  // Red counts up and green counts down, so the 256 entries differ and an exchanged entry or
  // component is found.
  for (int i = 0; i < 256; ++i) SetPaletteEntry(GetPalette("pal"), i, i, 255 - i, (i * 7) & 255);
  for (const int32_t depth : {1, 4, 8, 15, 16, 24}) {
    const std::string what = "depth " + std::to_string(depth);
    ASSERT_EQ(CreateImage(11, 4, depth, "src", "pal"), kImageDone);
    ImageRecord* image = GetImage("src");
    const int32_t size = ImageSize(11, 4, depth);
    // Starts after the header, which must stay intact, and fills the rest of the block. The factor
    // 29 is odd, so 256 bytes in a row differ, and adding the depth changes the pattern from round
    // to round.
    for (int32_t i = ir::kHeaderBytes; i < size; ++i) ir::Bytes(image)[i] = uint8_t(i * 29 + depth);
    if (depth == 1) {
      // The two colours differ in all their bytes and read differently backwards, so swapped
      // colours or components do not go unnoticed.
      ir::PutDword(ir::Bytes(image) + ir::kColour0Offset, 0x102030);
      ir::PutDword(ir::Bytes(image) + ir::kColour1Offset, 0xF0E0D0);
    }
    ASSERT_EQ(ExportImagePng("src", "out.png"), kPictureDone) << what;
    ASSERT_EQ(ImportPng("out", 0), kPictureDone) << what;
    const ImageRecord* back = GetImage("out");
    // PNG has no 15- or 16-bit packed colour, so these depths come back as 24 bits. Depths 1, 4
    // and 8 must survive unchanged.
    EXPECT_EQ(ir::Depth(back), depth >= 15 ? 24 : depth) << what;
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 11; ++x) {
        const Palette* palette = GetPalette("pal");
        // Up to 8 bits the indices must be the same. Deeper images changed their format on the
        // way, so the colour of the source pixel is compared instead.
        if (depth <= 8) {
          ASSERT_EQ(PixelAt(back, x, y), PixelAt(image, x, y)) << what << " at " << x << "," << y;
        } else {
          ASSERT_EQ(PixelAt(back, x, y), ImagePixelColour(image, palette, x, y)) << what;
        }
      }
    }
    if (depth == 1) {
      EXPECT_EQ(ir::ReadDword(ir::Bytes(back) + ir::kColour1Offset), 0xF0E0D0u);
    }
    if (depth == 4 || depth == 8) {
      const Palette* imported = GetPalette(ir::PaletteNameField(back));
      ASSERT_NE(imported, nullptr) << what;
      // A 4-bit picture can use 16 entries, so the comparison stops there.
      for (int i = 0; i < (depth == 4 ? 16 : 256); ++i)
        EXPECT_EQ(PackRgb(imported->entry[i]), PackRgb(GetPalette("pal")->entry[i])) << what;
      // Must come before "out" is unloaded, because the palette's name is read from that image's
      // record.
      UnloadPalette(ir::PaletteNameField(back));
    }
    UnloadImage("out");
    UnloadImage("src");
  }
  // The results tell the causes apart: 1 for an image that is not listed, 2 for a palette that is
  // not, 3 for a file that cannot be written.
  EXPECT_EQ(ExportImagePng("missing", "x.png"), 1);
  ASSERT_EQ(CreateImage(2, 2, 8, "nopal", "absent"), kImageDone);
  EXPECT_EQ(ExportImagePng("nopal", "x.png"), 2);
  ASSERT_EQ(CreateImage(2, 2, 24, "rgb", nullptr), kImageDone);
  EXPECT_EQ(ExportImagePng("rgb", "no/such/dir/x.png"), 3);
}

TEST_F(PictureTest, ImportImageFindsTheFileThroughTheRegisteredImporters) {
  // ImportImage goes through the registered importers, so this has to come first.
  ASSERT_EQ(RegisterPictureImporters(), 0);
  svga_test::WriteFile("photo.bmp", EncodeBmp(PatternSamples(3, 2, 3, 8, 5), 24, {}, false));
  svga_test::WriteFile("logo.png",
                       EncodePng(PatternSamples(4, 4, 1, 8, 6), PNG_COLOR_TYPE_GRAY, 8, {}, false));
  svga_test::WriteFile("fake.png", std::string("not a picture at all"));
  EXPECT_EQ(ImportImage("photo.bmp"), kPictureDone);
  // The extension given is not binding: logo.png is found under the name "logo.whatever".
  EXPECT_EQ(ImportImage("logo.whatever"), kPictureDone);
  EXPECT_EQ(ir::Depth(GetImage("photo")), 24);
  EXPECT_EQ(ir::Depth(GetImage("logo")), 24);
  EXPECT_EQ(ImportImage("absent.png"), kPictureNoFile) << "the BMP importer came last";
  // The PNG importer finds fake.png but refuses its text. The BMP importer, tried last, has no
  // fake.bmp to open, and its answer is the one returned.
  EXPECT_EQ(ImportImage("fake"), kPictureNoFile);
  EXPECT_EQ(ImagesListed(), 2);
}

}  // namespace
}  // namespace svga
