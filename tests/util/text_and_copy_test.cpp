/*
 * Checks the conversion of 16.16 fixed-point values to decimal and hexadecimal text, and a forward
 * block copy. Each text case goes through both conversions in one buffer, refilled in between. The
 * copy checks run in order on shared arrays, so a later one starts from the bytes an earlier one
 * left.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "svga/util/copy_block.h"
#include "svga/util/fixed_text.h"

namespace svga::numeric {
namespace {

struct TextCase {
  Fixed value;
  const char* decimal;
  const char* hex;
};

TEST(FixedTextTest, DecimalAndHexadecimal) {
  const TextCase cases[] = {
      {0x18000, "1.5", "0001.8000"},
      {12 << 16, "12", "000C.0000"},
      {-32768, "-0.5", "-0000.8000"},
      {0, "0", "0000.0000"},
      {0x10000, "1", "0001.0000"},
      {10 << 16, "10", "000A.0000"},
      {(100 << 16) | 0x8000, "100.5", "0064.8000"},
      {6554, "0.1", "0000.199A"},
      {0x28F5C, "2.56", "0002.8F5C"},
      {0x7FFFFFFF, "32767.9998", "7FFF.FFFF"},
      {INT32_MIN, "-32767.9998", "-8000.0000"},  // the decimal form takes 0x7FFFFFFF
      {1, "0", "0000.0001"},                     // below the fourth fraction digit
  };
  for (const TextCase& c : cases) {
    char buffer[kDecimalTextSize + 4];
    // The non-zero fill keeps a missing terminator from being hidden by a zero already there.
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(FixToDecimal(c.value, buffer), 0);
    EXPECT_STREQ(buffer, c.decimal) << c.value;
    EXPECT_LT(std::strlen(buffer), static_cast<size_t>(kDecimalTextSize));
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(FixToHex(c.value, buffer), 0);
    EXPECT_STREQ(buffer, c.hex) << c.value;
    EXPECT_LT(std::strlen(buffer), static_cast<size_t>(kHexTextSize));
  }
  EXPECT_EQ(FixToDecimal(1, nullptr), -1);
  EXPECT_EQ(FixToHex(1, nullptr), -1);
}

TEST(CopyBlockTest, CopiesWordsThenBytesForwards) {
  char buffer[] = "ABCDEFGHIJ";
  char target[11] = "..........";
  EXPECT_EQ(CopyBlock(target, buffer, 7), target);
  EXPECT_EQ(std::string(target), "ABCDEFG...");
  EXPECT_EQ(CopyBlock(target, buffer, 0), target);
  EXPECT_EQ(std::string(target), "ABCDEFG...");
  // One place up, overlapping: each word is read after the previous one was written.
  EXPECT_EQ(CopyBlock(buffer + 1, buffer, 8), buffer + 1);
  // The first word, ABCD, lands on places 1 to 4 and replaces the E at place 4 with D. The second
  // word is then read from place 4 as DFGH, hence the doubled D.
  EXPECT_EQ(std::string(buffer), "AABCDDFGHJ");
}

}  // namespace
}  // namespace svga::numeric
