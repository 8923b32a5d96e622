// The identity block as the test program prints it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "svga/chips/chip_identity.h"
#include "svga/chips/identity_text.h"
#include "svga/modes/library_state.h"

namespace {

// Checks the text that FormatChipIdentity builds from the global chip_identity. SetIdentity or a
// direct assignment fills the fields, Format runs the formatter, and the result is compared as one
// string. Since chip_identity outlives a test, the fixture resets the library state on both sides
// of it. The tests rely on that reset for the fields they leave alone.
class IdentityTextTest : public ::testing::Test {
 protected:
  IdentityTextTest() { svga::ResetLibraryState(); }
  ~IdentityTextTest() override { svga::ResetLibraryState(); }
};

void SetIdentity(const char* family_name, int chip_id, int subversion, int memory_kb) {
  svga::ChipIdentity& chip = svga::chip_identity;
  // Copies at most size - 1 characters, so the last byte stays as the reset left it. A shorter
  // name is padded with zeros.
  std::strncpy(chip.ChipFamilyName, family_name, sizeof(chip.ChipFamilyName) - 1);
  chip.ChipId = chip_id;
  chip.ChipSubversion = subversion;
  chip.VideoMemoryKb = memory_kb;
}

std::string Format(const char* vesa) {
  char text[512];
  const int length = svga::FormatChipIdentity(vesa, text, sizeof(text));
  // Holds only while the whole text fits in the 512 bytes, because the return value counts the
  // uncut text.
  EXPECT_EQ(length, static_cast<int>(std::strlen(text)));
  return text;
}

TEST_F(IdentityTextTest, LinesAsTheTestProgramPrintsThem) {
  SetIdentity("WD", 140, 13111, 1024);
  EXPECT_EQ(Format("WD90C27 VBE"),
            "\nChip family    => WD"
            "\nFull Name      => Western Digital 90C27"
            "\nVersion number => 140"
            "\nSubversion nr  => 13111"
            "\nVesa string    => WD90C27 VBE "
            "\nVideo memory   => 1024");
}

TEST_F(IdentityTextTest, CodeWithoutANameAndNoVesaString) {
  SetIdentity("CL54xx", 119, 66, 512);
  // A null VESA string drops its line altogether, while the empty string in the next test still
  // prints one.
  EXPECT_EQ(Format(nullptr),
            "\nChip family    => CL54xx"
            "\nFull Name      => "
            "\nVersion number => 119"
            "\nSubversion nr  => 66"
            "\nVideo memory   => 512");
}

TEST_F(IdentityTextTest, NothingDetected) {
  svga::chip_identity.VideoMemoryKb = 256;
  EXPECT_EQ(Format(""),
            "\nChip family    => "
            "\nFull Name      => "
            "\nVersion number => 0"
            "\nSubversion nr  => 0"
            "\nVesa string    =>  "
            "\nVideo memory   => 256");
}

TEST_F(IdentityTextTest, ShortBufferIsCutAndTerminated) {
  SetIdentity("Compaq", 285, 14, 2048);
  char text[20];
  // The filler makes a missing terminator visible.
  std::memset(text, 'x', sizeof(text));
  const int length = svga::FormatChipIdentity(nullptr, text, sizeof(text));
  EXPECT_GT(length, static_cast<int>(sizeof(text)));
  EXPECT_EQ(text[sizeof(text) - 1], '\0');
  // The newline and the 18 characters of the label make 19, which with the terminator fill the 20
  // bytes exactly, so no letter of "Compaq" gets in.
  EXPECT_EQ(std::string(text), std::string("\nChip family    => "));
  // With no buffer and size 0 the call just measures, and must give the same length as the cut
  // call.
  EXPECT_EQ(svga::FormatChipIdentity(nullptr, nullptr, 0), length);
}

}  // namespace
