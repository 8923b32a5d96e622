// PNG snapshots and the half-block picture of the terminal.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontends/half_blocks.h"
#include "frontends/png_file.h"
#include "frontends/snapshot_writer.h"

namespace frontends {
namespace {

namespace fs = std::filesystem;

// Checks the ways a frame leaves the program: as a PNG file, as a numbered snapshot and as
// coloured half blocks on a terminal. Frames are built by hand with three bytes per pixel, row by
// row from the top, and the size of the buffer is up to the caller. Files are written to a
// temporary directory and read back, while terminal output is compared byte for byte with the
// expected escape sequences.
vpc::Frame MakeFrame(int width, int height, std::vector<uint8_t> rgb) {
  vpc::Frame frame;
  frame.width = width;
  frame.height = height;
  frame.rgb = std::move(rgb);
  frame.graphics = true;
  return frame;
}

// Every pixel different, so a swapped channel, row or column shows.
vpc::Frame PatternFrame(int width, int height) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Red tells the column and green the row: pixel (2,1) is 81, 62, 246. Red stays within a
      // byte up to x = 6 and green up to y = 4; larger frames wrap and lose the simple pattern.
      rgb.push_back(static_cast<uint8_t>(x * 40 + 1));
      rgb.push_back(static_cast<uint8_t>(y * 60 + 2));
      rgb.push_back(static_cast<uint8_t>(255 - x - 7 * y));
    }
  }
  return MakeFrame(width, height, rgb);
}

// Gives a test its own directory and removes it with all its contents when the object goes out of
// scope, which includes the early return of a failed assertion.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    // This must be a writable array, because mkdtemp replaces the X characters in place. The
    // pointer it returns refers to this local array, so the path is copied into the member before
    // the constructor ends.
    char name[] = "/tmp/frontends_test_XXXXXX";
    path_ = mkdtemp(name);
  }
  ~TemporaryDirectory() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Decodes with libpng's own reader, independent of ReadPng, and insists on 8-bit RGB.
bool DecodeRgbPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // With no handlers given, libpng reports an error by its default means and then jumps to the
  // point set with setjmp below.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool decoded = false;
  // The first pass returns 0 and enters the block. An error in a libpng call inside comes back
  // here with another value, skips the block and still reaches the cleanup below.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    // The rows are read without any conversion, so the file's own format decides how many bytes a
    // row needs. Any other format could overrun a buffer made for three bytes per pixel.
    if (png_get_bit_depth(png, info) == 8 && png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB) {
      rgb.assign(size_t(width) * height * 3, 0);
      // Each row goes to its own part of the buffer: in a picture 5 pixels wide, row 2 starts at
      // byte 30.
      for (int y = 0; y < height; ++y) png_read_row(png, &rgb[size_t(y) * width * 3], nullptr);
      // Set after the last call that can jump back, because a local changed between setjmp and the
      // jump would have no reliable value.
      decoded = true;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return decoded;
}

TEST(PngFile, WrittenFrameDecodesToTheSamePixels) {
  TemporaryDirectory directory;
  const std::string path = (directory.path() / "frame.png").string();
  // Width and height differ, so a mix-up of the two cannot pass.
  const vpc::Frame frame = PatternFrame(5, 3);
  std::string error;
  ASSERT_TRUE(WritePng(frame, path, error)) << error;

  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // The independent decoder comes first: if WritePng and ReadPng swapped channels in the same way,
  // a round trip through both would hide it.
  ASSERT_TRUE(DecodeRgbPng(path, width, height, rgb));
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 3);
  EXPECT_EQ(rgb, frame.rgb);

  vpc::Frame read;
  ASSERT_TRUE(ReadPng(path, read, error)) << error;
  EXPECT_EQ(read.width, 5);
  EXPECT_EQ(read.height, 3);
  EXPECT_EQ(read.rgb, frame.rgb);
}

TEST(PngFile, RefusesWhatItCannotWrite) {
  TemporaryDirectory directory;
  std::string error;
  EXPECT_FALSE(WritePng(vpc::Frame{}, (directory.path() / "empty.png").string(), error));
  EXPECT_NE(error.find("no picture"), std::string::npos) << error;

  vpc::Frame short_frame = PatternFrame(4, 4);
  // A 4x4 frame needs 48 bytes. With 10 the writer must refuse instead of reading past the end,
  // and no file may be left behind.
  short_frame.rgb.resize(10);
  EXPECT_FALSE(WritePng(short_frame, (directory.path() / "short.png").string(), error));
  EXPECT_FALSE(fs::exists(directory.path() / "short.png"));

  // WritePng does not create missing directories; it fails and names the path in its message.
  const std::string missing = (directory.path() / "no" / "such" / "a.png").string();
  EXPECT_FALSE(WritePng(PatternFrame(2, 2), missing, error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;

  vpc::Frame read;
  EXPECT_FALSE(ReadPng(missing, read, error));
}

TEST(SnapshotWriter, CreatesTheDirectoryAndNumbersTheFiles) {
  TemporaryDirectory directory;
  // Two levels are missing, and Create has to make both.
  const fs::path snapshots = directory.path() / "deep" / "snaps";
  std::string error;
  std::unique_ptr<SnapshotWriter> writer = SnapshotWriter::Create(snapshots.string(), error);
  ASSERT_TRUE(writer) << error;
  EXPECT_TRUE(fs::is_directory(snapshots));
  // The two frames differ in width, which later shows which file holds which frame.
  ASSERT_TRUE(writer->write(PatternFrame(2, 2), error)) << error;
  ASSERT_TRUE(writer->write(PatternFrame(3, 1), error)) << error;
  EXPECT_EQ(writer->written(), 2);

  vpc::Frame first, second;
  ASSERT_TRUE(ReadPng((snapshots / "0001.png").string(), first, error)) << error;
  ASSERT_TRUE(ReadPng((snapshots / "0002.png").string(), second, error)) << error;
  EXPECT_EQ(first.width, 2);
  EXPECT_EQ(second.width, 3);
  // Numbers start at 1 and are padded to four digits; after two writes the next name is 0003.
  EXPECT_EQ(writer->nextPath(), (snapshots / "0003.png").string());
}

TEST(SnapshotWriter, ExplainsADirectoryItCannotHave) {
  TemporaryDirectory directory;
  const fs::path file = directory.path() / "plain-file";
  // The temporary stream closes at the end of this statement, so the file exists before Create
  // meets it.
  std::ofstream(file) << "x";
  std::string error;
  EXPECT_FALSE(SnapshotWriter::Create(file.string(), error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_FALSE(SnapshotWriter::Create((file / "below").string(), error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  EXPECT_FALSE(SnapshotWriter::Create("", error));
}

TEST(HalfBlocks, FitKeepsProportionsAndNeverEnlarges) {
  // A terminal row shows two pixels, so 120x40 cells offer 120x80 pixels. For 320x200 the width
  // gives the smaller scale, 120/320, and 200 * 0.375 is 75.
  const struct {
    int width, height, columns, rows;
    PictureSize expected;
  } cases[] = {
      {2, 2, 80, 24, {2, 2}},          // small pictures stay as they are
      {80, 48, 80, 24, {80, 48}},      // exactly fits
      {320, 200, 120, 40, {120, 75}},  // width limits
      {320, 200, 200, 20, {64, 40}},   // height limits (two pixels per row)
      {640, 480, 80, 24, {64, 48}},   {1, 1000, 80, 24, {1, 48}},  // never narrower than one pixel
      {0, 10, 80, 24, {0, 0}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(FitToTerminal(test.width, test.height, {test.columns, test.rows}), test.expected)
        << test.width << "x" << test.height << " in " << test.columns << "x" << test.rows;
  }
}

TEST(HalfBlocks, ScaleDownAveragesShadingThatHasNothingStandingOut) {
  // 4x2 to 2x1: each target pixel covers a 2x2 block of near colours.
  const vpc::Frame frame = MakeFrame(4, 2, {10, 10, 10, 20, 10, 0, 200, 0, 0, 210, 0, 0,
                                            0,  0,  30, 20, 30, 0, 190, 5, 0, 200, 0, 1});
  const vpc::Frame scaled = ScaleDown(frame, {2, 1});
  ASSERT_EQ(scaled.width, 2);
  ASSERT_EQ(scaled.height, 1);
  // Each channel is averaged on its own and rounded to nearest. In the left block red is 10 + 20 +
  // 0 + 20 = 50, and 12.5 becomes 13; in the right block green is 5 / 4, which becomes 1.
  EXPECT_EQ(scaled.rgb, (std::vector<uint8_t>{13, 13, 10, 200, 1, 0}));
}

TEST(HalfBlocks, ScaleDownKeepsOnePixelLinesInTheirColour) {
  // 8x8 to 2x2: a bright line on black and a black line on white, one pixel wide; an
  // average would show each as a quarter-strength smear.
  const struct { uint8_t background, line; } cases[] = {{0, 255}, {255, 0}};
  for (const auto& test : cases) {
    std::vector<uint8_t> rgb(8 * 8 * 3, test.background);
    for (int x = 0; x < 8; ++x) {
      // Row 3 is the last of the four source rows under the upper target row, so the line belongs
      // to the upper two pixels and the lower two stay background.
      for (int channel = 0; channel < 3; ++channel) rgb[(3 * 8 + x) * 3 + channel] = test.line;
    }
    const vpc::Frame scaled = ScaleDown(MakeFrame(8, 8, rgb), {2, 2});
    const std::vector<uint8_t> line(3, test.line), background(3, test.background);
    for (int x = 0; x < 2; ++x) {
      EXPECT_EQ(std::vector<uint8_t>(scaled.rgb.begin() + x * 3, scaled.rgb.begin() + x * 3 + 3),
                line);
      EXPECT_EQ(std::vector<uint8_t>(scaled.rgb.begin() + (2 + x) * 3,
                                     scaled.rgb.begin() + (2 + x) * 3 + 3),
                background);
    }
  }
}

TEST(HalfBlocks, TerminalsWithoutTrueColourGetThePaletteOf256) {
  const struct {
    const char* colorterm;
    const char* term;
    TerminalColours colours;
  } terminals[] = {
      {"truecolor", "xterm-256color", TerminalColours::true_colour},
      {"24bit", nullptr, TerminalColours::true_colour},
      {nullptr, "xterm-direct", TerminalColours::true_colour},
      {nullptr, "xterm-256color", TerminalColours::palette_256},
      {"", "screen", TerminalColours::palette_256},
      {nullptr, nullptr, TerminalColours::palette_256},
  };
  for (const auto& test : terminals) {
    // A null name is printed as "-", since streaming a null character pointer is undefined.
    EXPECT_EQ(DetectTerminalColours(test.colorterm, test.term), test.colours)
        << (test.colorterm ? test.colorterm : "-") << " " << (test.term ? test.term : "-");
  }
  // The colour cube starts at 16 with steps of 36, 6 and 1: 95, 135, 175 are levels 1, 2 and 3, so
  // 16 + 36 + 12 + 3 = 67. Greys start at 232 with value 8 and rise by 10, which puts 128 at 244.
  // 170, 85, 0 is not in the palette and goes to its nearest entry, 175, 95, 0.
  const struct {
    uint8_t red, green, blue;
    int index;
  } colours[] = {
      {0, 0, 0, 16},   {255, 255, 255, 231}, {255, 0, 0, 196},
      {0, 0, 255, 21}, {95, 135, 175, 67},   {128, 128, 128, 244},
      {8, 8, 8, 232},  {238, 238, 238, 255}, {170, 85, 0, 130},
  };
  for (const auto& test : colours) {
    EXPECT_EQ(Palette256Index(test.red, test.green, test.blue), test.index)
        << int(test.red) << "," << int(test.green) << "," << int(test.blue);
  }
  const std::string block = "\xE2\x96\x80";
  const vpc::Frame red_over_blue = MakeFrame(1, 2, {255, 0, 0, 0, 0, 255});
  // The colours are reset before the rest of the line and the screen below are erased, because
  // many terminals erase with the current background colour.
  EXPECT_EQ(EncodeHalfBlocks(red_over_blue, {80, 24}, TerminalColours::palette_256),
            "\x1b[1;1H\x1b[38;5;196;48;5;21m" + block + "\x1b[0m\x1b[K\x1b[J");
}

TEST(HalfBlocks, EncodesUpperAndLowerPixelsAsForegroundAndBackground) {
  const std::string block = "\xE2\x96\x80";
  // Red, green over blue, white.
  const vpc::Frame two_by_two = MakeFrame(2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
  // Two pixel rows make one row of text: the left cell is red over blue, the right one green over
  // white. Without a third argument the output is true colour.
  EXPECT_EQ(EncodeHalfBlocks(two_by_two, {80, 24}),
            "\x1b[1;1H"
            "\x1b[38;2;255;0;0;48;2;0;0;255m" +
                block + "\x1b[38;2;0;255;0;48;2;255;255;255m" + block + "\x1b[0m\x1b[K\x1b[J");

  // Unchanged colours are not sent again; an odd last row has no lower pixel and shows
  // the terminal's own background.
  const vpc::Frame three_by_three =
      MakeFrame(3, 3,
                {
                    9, 9, 9, 9, 9, 9, 9, 9, 9, 1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7,
                });
  // The third cell changes just its lower pixel, so only a background is sent. The reset at the
  // end of a row forgets both colours, and the next row has to send them again.
  EXPECT_EQ(EncodeHalfBlocks(three_by_three, {80, 24}),
            "\x1b[1;1H"
            "\x1b[38;2;9;9;9;48;2;1;2;3m" +
                block + block + "\x1b[48;2;4;5;6m" + block +
                "\x1b[0m\x1b[K"
                "\x1b[2;1H"
                "\x1b[38;2;7;7;7;49m" +
                block + block + block + "\x1b[0m\x1b[K\x1b[J");
}

TEST(HalfBlocks, ScalesToTheTerminal) {
  // 4x4 of one colour in a 2x1 terminal: two cells of that colour, one row.
  const vpc::Frame frame = MakeFrame(4, 4, std::vector<uint8_t>(4 * 4 * 3, 200));
  const std::string block = "\xE2\x96\x80";
  // One text row holds two pixel rows, so the frame shrinks to 2x2 pixels; the second cell repeats
  // the first one's colours and sends none.
  EXPECT_EQ(EncodeHalfBlocks(frame, {2, 1}), "\x1b[1;1H\x1b[38;2;200;200;200;48;2;200;200;200m" +
                                                 block + block + "\x1b[0m\x1b[K\x1b[J");
}

}  // namespace
}  // namespace frontends
