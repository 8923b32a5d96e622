/*
 * Checks the string helpers that build file names in caller-supplied buffers: adding a suffix,
 * cutting at a character, bounded copying, appending a number and generating hexadecimal names.
 * Most cases sit at a length limit, where the helpers must shorten the text, refuse the change or
 * stop writing. The generated names come from a counter in the global gs, so those tests run in a
 * fixture that puts the counter back afterwards.
 */
#include "svga/files/name_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "svga/core/graphics_state.h"

namespace svga {
namespace {

struct AppendCase {
  const char* text;
  const char* suffix;
  std::size_t capacity;
  int result;
  const char* expected;
};

// A result of 0 means the text now ends with the suffix, whether or not it was added; 1 means it
// was left unchanged. The capacity counts the terminator: "abc" plus ".pal" needs 7 + 1 = 8 bytes
// and fits, "abcd" needs 9 and does not.
TEST(AppendIfMissing, AddsTheSuffixOnlyWhenTheTextDoesNotEndWithIt) {
  const AppendCase cases[] = {
      {"C:\\DATA\\", "\\", 100, 0, "C:\\DATA\\"},  // already a directory name
      {"C:\\DATA", "\\", 100, 0, "C:\\DATA\\"},
      {"", "\\", 100, 0, "\\"},
      {"sunset", ".pal", 100, 0, "sunset.pal"},
      {"sunset.pal", ".pal", 100, 0, "sunset.pal"},
      {"sunset.PAL", ".pal", 100, 0, "sunset.PAL.pal"},  // exact comparison
      {"pal", ".pal", 100, 0, "pal.pal"},                // shorter than the suffix
      {"abc", ".pal", 8, 0, "abc.pal"},                  // exactly fills the room
      {"abcd", ".pal", 8, 1, "abcd"},                    // one byte short: unchanged
  };
  for (const AppendCase& c : cases) {
    char buffer[100] = {};
    std::strcpy(buffer, c.text);
    EXPECT_EQ(AppendIfMissing(buffer, c.capacity, c.suffix), c.result) << c.text;
    EXPECT_STREQ(buffer, c.expected) << c.text << " + " << c.suffix;
  }
}

TEST(AppendIfMissing, RefusesAnUnterminatedTextOrNullArguments) {
  // With no terminator within the capacity there is no end to append at, so the call must fail
  // without changing a byte.
  char full[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(AppendIfMissing(full, sizeof full, "x"), 1);
  EXPECT_EQ(std::memcmp(full, "abcd", 4), 0);
  char text[8] = "a";
  EXPECT_EQ(AppendIfMissing(text, nullptr), 1);
  EXPECT_EQ(AppendIfMissing(nullptr, 8, "x"), 1);
}

TEST(CutAt, EndsTheTextAtTheFirstOccurrence) {
  char two_dots[] = "PC_STD.bak.pal";
  CutAt(two_dots, '.');
  EXPECT_STREQ(two_dots, "PC_STD");
  char none[] = "PC_STD";
  CutAt(none, '.');
  EXPECT_STREQ(none, "PC_STD");
  char leading[] = ".pal";
  CutAt(leading, '.');
  EXPECT_STREQ(leading, "");
}

// The destination needs n + 1 bytes. A shorter source is padded with zeros through position n, so
// with n = 8 the positions 0 to 8 are all written, and a null source counts as empty.
TEST(CopyName, CopiesAtMostNCharactersAndTerminatesAtN) {
  char dest[12];
  std::memset(dest, 'x', sizeof dest);
  CopyName(dest, "LONGNAME12", 8);
  EXPECT_STREQ(dest, "LONGNAME");
  EXPECT_EQ(dest[9], 'x');  // nothing written past position n

  std::memset(dest, 'x', sizeof dest);
  CopyName(dest, "AB", 8);
  EXPECT_STREQ(dest, "AB");
  for (int i = 2; i <= 8; ++i) EXPECT_EQ(dest[i], '\0') << i;

  CopyName(dest, nullptr, 8);
  EXPECT_STREQ(dest, "");
}

struct NumberCase {
  const char* text;
  int value;
  int max_len;
  const char* expected;
};

// The number has priority over the text: the text is cut to the limit less the number's length,
// sign included. For -5 and limit 8 that leaves 6 characters. A number longer than the limit
// replaces the text and loses its own last digits.
TEST(AppendNumber, CutsTheTextSoTheWholeFitsTheLimit) {
  const NumberCase cases[] = {
      {"ABCDEFGH", 16, 8, "ABCDEF16"},  // 8 characters with limit 8: cut to 6
      {"ABC", 16, 8, "ABC16"},
      {"ABCDEF", 16, 8, "ABCDEF16"},  // exactly the limit
      {"ABCDEFG", 16, 8, "ABCDEF16"},
      {"COPY", 0, 8, "COPY0"},
      {"ABCDEFGH", -5, 8, "ABCDEF-5"},
      {"ABCDEFGHIJK", 7, 8, "ABCDEFG7"},  // text already longer than the limit
      {"ABC", 123456789, 8, "12345678"},  // the number alone is too long
  };
  for (const NumberCase& c : cases) {
    char buffer[32] = {};
    std::strcpy(buffer, c.text);
    AppendNumber(buffer, c.value, c.max_len);
    EXPECT_STREQ(buffer, c.expected) << c.text << " " << c.value;
    EXPECT_LE(std::strlen(buffer), static_cast<std::size_t>(c.max_len));
  }
}

// gs is shared by all tests in the program, so the counter is saved and restored around each one.
class UniqueNameTest : public testing::Test {
 protected:
  void SetUp() override { saved_counter_ = gs.name_counter; }
  void TearDown() override { gs.name_counter = saved_counter_; }
  uint32_t saved_counter_ = 0;
};

TEST_F(UniqueNameTest, FirstNamesOfARunCountUpFromTheInitialValue) {
  // A fresh GraphicsState supplies the initial counter, whatever names earlier tests have already
  // drawn.
  GraphicsState fresh;
  gs.name_counter = fresh.name_counter;
  char buffer[9];
  EXPECT_STREQ(UniqueName(buffer), "2127ac1f");
  EXPECT_STREQ(UniqueName(buffer), "2127ac20");
  // This call draws a name too, which is why the buffer then ends in 21.
  EXPECT_EQ(UniqueName(buffer), buffer);
  EXPECT_STREQ(buffer, "2127ac21");
}

TEST_F(UniqueNameTest, NullBufferGivesNullAndLeavesTheCounter) {
  uint32_t before = gs.name_counter;
  EXPECT_EQ(UniqueName(nullptr), nullptr);
  EXPECT_EQ(gs.name_counter, before);
}

TEST_F(UniqueNameTest, SmallValuesHaveNoLeadingZeros) {
  gs.name_counter = 0xA;
  // Eight hexadecimal digits and the terminator are the longest result a 32-bit counter can give.
  char buffer[9];
  EXPECT_STREQ(UniqueName(buffer), "a");
  gs.name_counter = 0xFFFFFFFF;
  EXPECT_STREQ(UniqueName(buffer), "ffffffff");
  EXPECT_STREQ(UniqueName(buffer), "0");  // the counter wraps
}

// Unlike the exact comparison in AppendIfMissing, upper and lower case match here. Punctuation
// must still be identical, and a text shorter than the suffix or a null text gives false.
TEST(EndsWithIgnoringCase, FoldsOnlyLetters) {
  EXPECT_TRUE(EndsWithIgnoringCase("SUNSET.PAL", ".pal"));
  EXPECT_TRUE(EndsWithIgnoringCase("x.Pal", ".pal"));
  EXPECT_FALSE(EndsWithIgnoringCase("pal", ".pal"));
  EXPECT_FALSE(EndsWithIgnoringCase("x.pa", ".pal"));
  EXPECT_FALSE(EndsWithIgnoringCase("x_pal", ".pal"));
  EXPECT_FALSE(EndsWithIgnoringCase(nullptr, ".pal"));
}

}  // namespace
}  // namespace svga
