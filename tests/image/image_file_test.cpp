// ".xyb" files: every depth saved and read back byte for byte with its palette beside it,
// file names, and files from outside that are short, truncated or crafted.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "image/image_state.h"
#include "svga/colour/palette_edit.h"
#include "svga/colour/palette_list.h"
#include "svga/core/image_record.h"
#include "svga/files/report_log.h"
#include "svga/image/draw_image.h"
#include "svga/image/image_file.h"
#include "svga/image/image_list.h"
#include "svga/image/image_records.h"

namespace svga {
namespace {

namespace ir = image_record;
using svga_test::ReadFile;
using svga_test::WriteFile;

class ImageFileTest : public svga_test::ImageStateTest {};

// A listed image whose every record byte after the header is its position, so a byte
// that moves or goes missing shows.
ImageRecord* PatternImage(const char* name, int32_t width, int32_t height, int32_t depth,
                          const char* palette) {
  EXPECT_EQ(CreateImage(width, height, depth, name, palette), kImageDone);
  ImageRecord* image = GetImage(name);
  const int32_t size = ImageSize(width, height, depth);
  for (int32_t i = ir::kHeaderBytes; i < size; ++i)
    ir::Bytes(image)[i] = static_cast<uint8_t>(i * 7 + depth);
  return image;
}

TEST_F(ImageFileTest, EveryDepthReadsBackByteForByteUnderAnotherName) {
  std::filesystem::create_directories("art");
  for (int32_t depth : {1, 4, 8, 15, 16, 24}) {
    const ImageRecord* saved = PatternImage("orig", 13, 5, depth, depth == 1 ? nullptr : "tones");
    ASSERT_EQ(SaveImage("orig", "art"), kImageDone) << depth;
    const std::vector<uint8_t> bytes = svga_test::RecordBytes(saved);
    EXPECT_EQ(std::filesystem::file_size("art/orig.xyb"), bytes.size()) << depth;
    std::filesystem::rename("art/orig.xyb", "art/copy.xyb");
    ASSERT_EQ(SetSearchDirectory(0, "art"), 0);
    const ImageRecord* loaded = GetImage("copy");
    ASSERT_NE(loaded, nullptr) << depth;
    EXPECT_EQ(svga_test::RecordBytes(loaded), bytes) << depth;
    UnloadImages(1);
  }
}

TEST_F(ImageFileTest, ThePaletteIsSavedBesideTheImage) {
  ASSERT_EQ(CreatePalette("tones"), 0);
  SetPaletteEntry(GetPalette("tones"), 4, 1, 2, 3);
  PatternImage("pic", 4, 4, 8, "tones");
  std::filesystem::create_directories("out");
  ASSERT_EQ(SaveImage("pic", "out/"), kImageDone);
  EXPECT_TRUE(std::filesystem::exists("out/pic.xyb"));
  ASSERT_TRUE(std::filesystem::exists("out/tones.pal"));
  const std::string palette = ReadFile("out/tones.pal");
  ASSERT_EQ(palette.size(), 1024u);
  EXPECT_EQ(std::memcmp(palette.data(), GetPalette("tones"), 1024), 0);
  // An image whose palette is not listed is saved alone.
  PatternImage("other", 2, 2, 4, "absent");
  EXPECT_EQ(SaveImage("other", "out"), kImageDone);
  EXPECT_FALSE(std::filesystem::exists("out/absent.pal"));
}

TEST_F(ImageFileTest, SaveImageResults) {
  EXPECT_EQ(SaveImage(nullptr, nullptr), kImageInvalid);
  EXPECT_EQ(SaveImage("pic", nullptr), kImageInvalid);  // the list is empty
  PatternImage("pic", 2, 2, 8, nullptr);
  EXPECT_EQ(SaveImage("none", nullptr), kImageNotListed);
  EXPECT_EQ(SaveImage("pic", "no/such/dir"), kImageNoFile);
  EXPECT_EQ(SaveImage("PIC.XYB", nullptr), kImageNotListed);  // compared over the whole name
  ASSERT_EQ(RegisterImage(GetImage("pic"), "alias.xyb"), kImageDone);
  EXPECT_EQ(SaveImage("alias", nullptr), kImageDone);
  EXPECT_TRUE(std::filesystem::exists("alias.xyb"));
}

TEST_F(ImageFileTest, FileNamesKeepEightCharactersAndOneExtension) {
  struct NameCase {
    const char* name;
    const char* file;
  };
  const NameCase cases[] = {{"sunset", "sunset.xyb"},
                            {"photograph", "photogra.xyb"},
                            {"SKY.XYB", "SKY.XYB"},
                            {"longername.xyb", "longerna.xyb"}};
  for (const NameCase& c : cases) {
    char file[32];
    ASSERT_TRUE(ImageFileName(c.name, file, sizeof file));
    EXPECT_STREQ(file, c.file);
  }
  char small[6];
  EXPECT_FALSE(ImageFileName("sunset", small, sizeof small));
}

TEST_F(ImageFileTest, AListedNameInOtherCaseReadsNoFile) {
  PatternImage("pic", 2, 2, 8, nullptr);
  WriteFile("PIC.xyb", std::vector<uint8_t>(25, 0));
  EXPECT_EQ(GetImage("PIC"), GetImage("pic"));
  EXPECT_EQ(gs.image_list.count, 1);
}

// A header of width, height and depth, the palette-name bytes, and `pixels` bytes after it.
std::vector<uint8_t> Header(int16_t width_m1, int16_t height_m1, int16_t depth, const char* name,
                            size_t pixels) {
  std::vector<uint8_t> bytes(20 + pixels, 0x33);
  bytes[0] = static_cast<uint8_t>(width_m1);
  bytes[1] = static_cast<uint8_t>(static_cast<uint16_t>(width_m1) >> 8);
  bytes[2] = static_cast<uint8_t>(height_m1);
  bytes[3] = static_cast<uint8_t>(static_cast<uint16_t>(height_m1) >> 8);
  bytes[4] = static_cast<uint8_t>(depth);
  bytes[5] = static_cast<uint8_t>(static_cast<uint16_t>(depth) >> 8);
  std::memcpy(bytes.data() + 6, name, std::min<size_t>(std::strlen(name) + 1, 9));
  return bytes;
}

TEST_F(ImageFileTest, OnlyIndexedDepthsNeedATerminatedPaletteName) {
  // Depths 1, 15, 16 and 24 do not read those bytes as a name.
  WriteFile("deep.xyb", Header(1, 0, 24, "ABCDEFGHIJ", 7));
  WriteFile("bits.xyb", Header(7, 1, 1, "ABCDEFGHIJ", 2));
  EXPECT_NE(GetImage("deep"), nullptr);
  EXPECT_NE(GetImage("bits"), nullptr);
}

struct BadImageFile {
  std::string name;
  std::vector<uint8_t> bytes;
  std::string reason;  // in the report line
};

class BadImageFiles : public svga_test::ImageStateTest,
                      public ::testing::WithParamInterface<BadImageFile> {};

TEST_P(BadImageFiles, AreRefusedLoggedAndChangeNothing) {
  ASSERT_EQ(CreatePalette("kept"), 0);
  ASSERT_EQ(SelectPalette("kept"), 0);
  ConversionTable table;
  gs.current_conversion = &table;
  PatternImage("listed", 2, 2, 8, nullptr);
  const std::vector<uint8_t> listed_before = svga_test::RecordBytes(GetImage("listed"));
  WriteFile("bad.xyb", GetParam().bytes);
  gs.lib_flags |= kLibReportLog;
  ASSERT_EQ(CreateReport(), 0);

  EXPECT_EQ(GetImage("bad"), nullptr);
  EXPECT_EQ(DrawImageByName("bad", 0, 0), kDrawImageInvalid);
  EXPECT_EQ(gs.image_list.count, 1);
  EXPECT_EQ(svga_test::RecordBytes(GetImage("listed")), listed_before);
  EXPECT_EQ(gs.palette_list.count, 1);
  EXPECT_EQ(gs.current_palette, GetPalette("kept"));
  EXPECT_EQ(gs.current_conversion, &table);
  const std::string report = ReadFile(gs.report_name);
  EXPECT_NE(report.find("bad.xyb refused: " + GetParam().reason), std::string::npos) << report;
  gs.current_conversion = nullptr;
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadImageFiles,
    ::testing::Values(
        BadImageFile{"Empty", {}, "shorter than an image header"},
        BadImageFile{"HalfAHeader", std::vector<uint8_t>(10, 0), "shorter than an image header"},
        BadImageFile{"HeaderOnly", Truncated(Header(0, 0, 8, "", 2), 2),
                     "shorter than an image header"},
        BadImageFile{"TruncatedPixels", Truncated(Header(9, 9, 8, "", 101), 1),
                     "shorter than its header says"},
        BadImageFile{"TruncatedDeepPixels", Truncated(Header(99, 9, 24, "", 3001), 40),
                     "shorter than its header says"},
        BadImageFile{"TrailingBytes", Header(1, 1, 8, "", 5 + 7), "longer than its header says"},
        BadImageFile{"NegativeWidth", Header(-2, 1, 8, "", 8), "negative width or height"},
        BadImageFile{"NegativeHeight", Header(1, -32768, 8, "", 8), "negative width or height"},
        BadImageFile{"DepthZero", Header(1, 1, 0, "", 5), "not 1, 4, 8, 15, 16 or 24"},
        BadImageFile{"DepthTwo", Header(1, 1, 2, "", 5), "not 1, 4, 8, 15, 16 or 24"},
        BadImageFile{"Depth32", Header(1, 1, 32, "", 17), "not 1, 4, 8, 15, 16 or 24"},
        BadImageFile{"NegativeDepth", Header(1, 1, -8, "", 5), "not 1, 4, 8, 15, 16 or 24"},
        BadImageFile{"SizeBeyondABlock", Header(32767, 32767, 24, "", 64), "record too large"},
        BadImageFile{"HugeButShort", Header(32767, 32767, 8, "", 64),
                     "shorter than its header says"},
        BadImageFile{"UnterminatedPaletteName8", Header(1, 1, 8, "ABCDEFGHIJ", 5),
                     "palette name without terminator"},
        BadImageFile{"UnterminatedPaletteName4", Header(1, 1, 4, "ABCDEFGHIJ", 2),
                     "palette name without terminator"}),
    [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace svga

namespace svga {
namespace {

TEST_F(ImageFileTest, APaletteFileOfAnotherSizeIsRefusedAndLogged) {
  ASSERT_EQ(CreatePalette("kept"), 0);
  ASSERT_EQ(SelectPalette("kept"), 0);
  gs.lib_flags |= kLibReportLog;
  ASSERT_EQ(CreateReport(), 0);
  for (size_t size : {size_t{0}, size_t{1000}, size_t{1023}, size_t{1025}, size_t{2048}}) {
    WriteFile("tones.pal", std::vector<uint8_t>(size, 7));
    EXPECT_EQ(GetPalette("tones"), nullptr) << size;
    EXPECT_EQ(SelectPalette("tones"), 2) << size;
    EXPECT_EQ(gs.palette_list.count, 1) << size;
    EXPECT_EQ(gs.current_palette, GetPalette("kept")) << size;
    const std::string line = "tones.pal refused: " + std::to_string(size) + " bytes";
    // An empty file is no file at all to the loader.
    if (size > 0) {
      EXPECT_NE(ReadFile(gs.report_name).find(line), std::string::npos) << size;
    }
  }
}

// Every header a valid file could be corrupted into: the loader gives a record exactly as
// long as the file and as its header says, or nothing, and never reads or writes outside
// its block (the sanitizer build watches).
TEST_F(ImageFileTest, CorruptedHeadersGiveAWholeRecordOrNothing) {
  std::vector<uint8_t> valid(20 + 6 * 4 * 3 + 1, 0x21);
  const std::vector<uint8_t> header = Header(5, 3, 24, "", 6 * 4 * 3 + 1);
  std::copy(header.begin(), header.begin() + 20, valid.begin());
  uint64_t state = 0x1234567;
  const auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  };
  int loaded = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> bytes = valid;
    for (int flips = 1 + next() % 3; flips > 0; --flips)
      bytes[next() % 20] = static_cast<uint8_t>(next());
    if (next() % 4 == 0) bytes.resize(next() % bytes.size());
    WriteFile("fuzz.xyb", bytes);
    const ImageRecord* image = GetImage("fuzz");
    if (image != nullptr) {
      ++loaded;
      ASSERT_EQ(RecordSizeOf(image), static_cast<int32_t>(bytes.size())) << round;
      ASSERT_EQ(svga_test::RecordBytes(image), bytes) << round;
      UnloadImage("fuzz");
    }
    ASSERT_EQ(gs.image_list.count, 0) << round;
  }
  EXPECT_GT(loaded, 0);  // some corruptions (the unused header bytes) still make an image
}

}  // namespace
}  // namespace svga
