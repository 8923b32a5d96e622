// InitGraphics on the virtual PC: what it learns from the VGA and VESA BIOS, the mode list
// it keeps, its log, and its failures.
#include "svga/modes/init_graphics.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "display/set_mode_fixture.h"
#include "machine/dpmi/dpmi_host.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/mode_tables.h"
#include "svga/util/math_tables.h"

namespace svga {

// Declared in namespace svga, beside the type, so that argument-dependent lookup finds it when
// std::vector compares its elements. In the test's own namespace it would not be seen there.
bool operator==(const ModeTableEntry& a, const ModeTableEntry& b) {
  return a.width == b.width && a.height == b.height && a.mode == b.mode;
}
// GoogleTest finds this through the argument's namespace and uses it in failure messages. The mode
// number comes out in decimal, so 0x101 reads as 640x480 (257).
void PrintTo(const ModeTableEntry& entry, std::ostream* out) {
  *out << entry.width << "x" << entry.height << " (" << entry.mode << ")";
}

}  // namespace svga

namespace svga_test {
namespace {

using svga::gs;

// Copies only the first count entries, so leftovers in the rest of the fixed array cannot affect a
// comparison, and the result stays valid if the table changes later.
std::vector<svga::ModeTableEntry> Table(int category) {
  const svga::ModeTable& table = gs.mode_tables[category];
  return {table.entry, table.entry + table.count};
}

using InitGraphicsTest = ModeSetTest;

TEST_F(InitGraphicsTest, LogsEveryStepWithTheTextsGiven) {
  // Reporting has to be on before InitGraphics runs, because the text is written as each step
  // happens. The whole log is compared, so a change in wording, blank lines or order of steps
  // fails here.
  StartReport();
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  EXPECT_EQ(Logged(),
            "\n\nEntering function InitGraphics()\n=======================================\n\n"
            "\nDos mem allocated OK\n"
            "\nVGA compatible card detected through int 10h, 01a00h\n"
            "\nSystem responds to VESA int 004fh\n\n"
            "\nVesa 2.0 compatible interface present\n"
            "Fake VESA BIOS"
            "Vendor"
            "Product"
            "\n\nThere is 1048576 bytes of Video Ram\n"
            "\n8 bit DAC out there\n"
            "\nVESA confirms VGA Compatible\n"
            "\nCurrent graph mode is 3\n"
            "\nPage locking of sensitive code areas succeeded\n");
}

TEST_F(InitGraphicsTest, RecordsTheVesaFacts) {
  // Bit 0 offers a DAC that can switch to 8 bits, and bit 1 says that the controller is not VGA
  // compatible. The VGA flag is still expected, because the VGA BIOS answer is enough to set it.
  bios().capabilities = 0x3;  // 8-bit DAC, not VGA compatible (the VGA BIOS says it is)
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  EXPECT_NE(gs.lib_flags & svga::kLibInitialised, 0u);
  EXPECT_EQ(gs.card_flags, svga::kCardVesa | svga::kCardDac8Bit | svga::kCardVgaCompatible);
  EXPECT_EQ(gs.vbe_version, 0x0200);
  EXPECT_EQ(gs.total_vram, 1048576);
  EXPECT_EQ(gs.vram_size, 1048576);
  EXPECT_EQ(gs.start_mode, 3);
  EXPECT_EQ(gs.xfer_buf_size, 4096);
  EXPECT_NE(gs.xfer_buf_seg, 0);
  EXPECT_STREQ(gs.oem_string, "Fake VESA BIOS");
  EXPECT_STREQ(gs.oem_vendor, "Vendor");
  EXPECT_STREQ(gs.oem_product, "Product");
  // A nonzero entry this far into the sine table shows that the mathematical tables are filled by
  // now.
  EXPECT_NE(svga::numeric::math_tables.sine[4095], 0);
}

TEST_F(InitGraphicsTest, VortexBiosCountsAsVersion102WithoutNames) {
  // The BIOS claims version 3.0, but the name in its OEM text makes InitGraphics record 1.02. The
  // vendor and product names are then left empty, as for any BIOS older than 2.0.
  bios().version = 0x0300;
  bios().oem = "VORTEX Graphics BIOS";
  StartReport();
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  EXPECT_EQ(gs.vbe_version, 0x0102);
  EXPECT_STREQ(gs.oem_vendor, "");
  EXPECT_STREQ(gs.oem_product, "");
  EXPECT_NE(Logged().find("\nThis is the mysterious VORTEX Bios\nVORTEX Graphics BIOS\n\n"),
            std::string::npos);
}

TEST_F(InitGraphicsTest, Version1BiosKeepsItsVersionAndNoNames) {
  // Vendor and product names only exist in the information block from VBE 2.0 on, so for 1.02 they
  // must stay empty rather than be read from it.
  bios().version = 0x0102;
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  EXPECT_EQ(gs.vbe_version, 0x0102);
  EXPECT_STREQ(gs.oem_product, "");
}

TEST_F(InitGraphicsTest, OemTextsAreCutTo63Characters) {
  // Both texts are longer than what is kept, 80 and 70 characters. Comparing them as strings also
  // proves that the cut text still has its terminator after the 63rd character.
  bios().oem = std::string(80, 'O');
  bios().vendor = std::string(70, 'V');
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  EXPECT_EQ(std::string(gs.oem_string), std::string(63, 'O'));
  EXPECT_EQ(std::string(gs.oem_vendor), std::string(63, 'V'));
}

TEST_F(InitGraphicsTest, WithoutVesaTheVgaFactsRemain) {
  // With no VESA answer, start-up still succeeds on what the VGA BIOS reports. Memory falls back
  // to 256 KB, and the start mode is -1 because there is no VESA call to ask for it.
  bios().present = false;
  StartReport();
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  EXPECT_EQ(gs.card_flags, svga::kCardVgaCompatible);
  EXPECT_EQ(gs.vram_size, 262144);
  EXPECT_EQ(gs.vbe_version, 0);
  EXPECT_EQ(gs.start_mode, -1);
  // One entry fewer than in the sorting test below, where a VESA BIOS is present and the table
  // also holds 640x400.
  EXPECT_EQ(gs.mode_tables[svga::kCategoryTweaked].count, 14);
  EXPECT_EQ(gs.mode_tables[svga::kCategory256Colours].count, 0);
  EXPECT_EQ(Logged().find("VESA"), std::string::npos);
  EXPECT_NE(Logged().find("\nCurrent graph mode is -1\n"), std::string::npos);
}

TEST_F(InitGraphicsTest, ModeTablesSortByHeightThenWidth) {
  // The list order differs from the sorted order on purpose: 640x400 comes third here but must end
  // up first. Mode 0x111 has the size of 0x101 but 16 bits, so it belongs in another table.
  bios().modes = {FakeMode{.number = 0x101, .width = 640, .height = 480},
                  FakeMode{.number = 0x103, .width = 800, .height = 600},
                  FakeMode{.number = 0x100, .width = 640, .height = 400},
                  FakeMode{.number = 0x111, .width = 640, .height = 480, .bits = 16}};
  bios().mode_list = {0x101, 0x103, 0x100, 0x111};
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  EXPECT_EQ(
      Table(svga::kCategory256Colours),
      (std::vector<svga::ModeTableEntry>{{640, 400, 0x100}, {640, 480, 0x101}, {800, 600, 0x103}}));
  EXPECT_EQ(Table(svga::kCategory64kColours),
            (std::vector<svga::ModeTableEntry>{{640, 480, 0x111}}));
  // The 640x400 entry (mode number 14) goes where its height and width put it.
  const std::vector<svga::ModeTableEntry> tweaked = {
      {320, 200, 0},  {360, 200, 2},  {320, 240, 1},  {360, 240, 3}, {376, 282, 4},
      {376, 308, 10}, {360, 360, 9},  {256, 400, 12}, {320, 400, 5}, {360, 400, 7},
      {640, 400, 14}, {256, 480, 13}, {320, 480, 6},  {360, 480, 8}, {376, 564, 11}};
  EXPECT_EQ(Table(svga::kCategoryTweaked), tweaked);
}

TEST_F(InitGraphicsTest, UnusableModesLeaveTheList) {
  // In the attribute word, bit 0 means supported, bit 3 colour and bit 4 graphics. 0x0019 has all
  // three and fails only by its 4 bits per pixel, 0x0009 lacks the graphics bit, and 0x001A lacks
  // the supported bit. Only 0x101 can remain.
  bios().modes = {FakeMode{.number = 0x101},
                  FakeMode{.number = 0x102, .attributes = 0x0019, .bits = 4},  // 4 bits
                  FakeMode{.number = 0x103, .attributes = 0x0009},             // text
                  FakeMode{.number = 0x105, .attributes = 0x001A}};            // not supported
  // 4F01h fails for 107h.
  bios().mode_list = {0x102, 0x103, 0x101, 0x105, 0x107};
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  EXPECT_EQ(Table(svga::kCategory256Colours),
            (std::vector<svga::ModeTableEntry>{{640, 480, 0x101}}));
}

// A list that never ends is taken to its 255th entry; the pointer's offset wraps within
// its segment as real-mode code would read it, so no read leaves the first megabyte.
struct UnterminatedList {
  const char* name;
  // A real-mode far pointer with the segment in the upper half. 0xD800FFF8 is D800:FFF8, where
  // four 2-byte entries fit before the offset wraps to 0 in the same segment.
  uint32_t pointer;
};

class UnterminatedListTest : public ModeSetTest,
                             public testing::WithParamInterface<UnterminatedList> {};

TEST_P(UnterminatedListTest, EndsAfter255EntriesAndTheTableFills) {
  // 300 entries are more than the 255 that are read, and no end marker follows, so only the count
  // can stop the walk. The mode is usable each time, so no entry is filtered out.
  bios().mode_list = std::vector<uint16_t>(300, 0x101);
  bios().terminate_list = false;
  bios().mode_list_pointer = GetParam().pointer;
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  // 255 entries through the filter, the same 255 again for the tables, which keep 32.
  EXPECT_EQ(bios().callsOf(0x4F01).size(), 2u * 255u);
  // Repeated modes are not merged: the same number fills the table to its capacity, and the
  // further entries are dropped without an overrun.
  EXPECT_EQ(gs.mode_tables[svga::kCategory256Colours].count, svga::kModeTableEntries);
}

// The lambda names each case after its name field, so these must be unique and contain only
// characters valid in a test name.
INSTANTIATE_TEST_SUITE_P(Lists, UnterminatedListTest,
                         testing::Values(UnterminatedList{"InTheBiosData", 0},
                                         UnterminatedList{"AtTheTopOfTheAddressSpace", 0xFFFFFFF0},
                                         UnterminatedList{"AtTheEndOfASegment", 0xD800FFF8}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(InitGraphicsTest, SecondCallReportsAlreadyDone) {
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  // An unchanged segment shows that the second call kept the existing transfer buffer and did not
  // allocate another.
  const uint16_t segment = gs.xfer_buf_seg;
  EXPECT_EQ(svga::InitGraphics(), svga::kInitAlreadyDone);
  EXPECT_EQ(gs.xfer_buf_seg, segment);
}

TEST_F(InitGraphicsTest, NoDosMemoryLeavesTheLibraryUninitialised) {
  // A limit of 0 makes the transfer buffer allocation fail. That step comes before the first VESA
  // call, so the fake BIOS must have recorded none.
  pc_->dpmi().arena().setLimit(0);
  EXPECT_EQ(svga::InitGraphics(), svga::kInitNoDosMemory);
  EXPECT_EQ(gs.lib_flags & svga::kLibInitialised, 0u);
  EXPECT_TRUE(bios().calls.empty());
}

TEST_F(InitGraphicsTest, GetModeInfoResults) {
  // The first mode keeps the default attributes and is usable. The second has only the supported
  // bit, so the BIOS answers for it but it is no graphics mode.
  bios().modes = {FakeMode{.number = 0x101}, FakeMode{.number = 0x102, .attributes = 0x0001}};
  int32_t width = -1, height = -1, bits = -1;
  // Before InitGraphics the call gives no answer, even for a mode that the BIOS knows.
  EXPECT_EQ(svga::GetModeInfo(0x101, &width, &height, &bits), svga::kModeInfoNoAnswer);
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  EXPECT_EQ(svga::GetModeInfo(0x101, &width, &height, &bits), svga::kModeInfoUsable);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(bits, 8);
  // An unusable mode sets the width and height to 0. A null pointer skips that result, which is
  // why bits still holds the 8 from the call before.
  EXPECT_EQ(svga::GetModeInfo(0x102, &width, &height, nullptr), svga::kModeInfoNotUsable);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(bits, 8);
  EXPECT_EQ(svga::GetModeInfo(0x1FF, &width, nullptr, nullptr), svga::kModeInfoNoAnswer);
}

TEST_F(InitGraphicsTest, GetCurrentModeDropsBit15) {
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  // Bit 15 only records that video memory was not cleared when the mode was set. It is not part of
  // the mode number, so 0x8101 becomes 0x101.
  bios().current_mode = 0x8101;
  EXPECT_EQ(svga::GetCurrentMode(), 0x101);
}

TEST_F(InitGraphicsTest, PrintModeTablesBreaksLinesEveryThreeEntries) {
  bios().modes = {FakeMode{.number = 0x100, .width = 640, .height = 400},
                  FakeMode{.number = 0x101, .width = 640, .height = 480},
                  FakeMode{.number = 0x103, .width = 800, .height = 600},
                  FakeMode{.number = 0x105, .width = 1024, .height = 768}};
  bios().mode_list = {0x100, 0x101, 0x103, 0x105};
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  testing::internal::CaptureStdout();
  svga::PrintModeTables(svga::kCategory256Colours);
  // The break comes after the third entry, and the next line is indented to the width of the
  // heading. Mode numbers are decimal, so 0x100 prints as 256, and the last entry keeps its
  // separator too.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nSVGA 256 Colors  : 640x400 (256) , 640x480 (257) , 800x600 (259) , "
            "\n                   1024x768 (261) , ");
  testing::internal::CaptureStdout();
  svga::PrintModeTables(svga::kAllCategories);
  const std::string all = testing::internal::GetCapturedStdout();
  // Position 0 means that the tweaked modes are printed first. The check below finds a heading for
  // a category to which this BIOS contributes no modes, so empty tables are announced as well.
  EXPECT_EQ(all.find("\nXModes (Tweaked) : 320x200 (0) , 360x200 (2) , 320x240 (1) , \n"), 0u);
  EXPECT_NE(all.find("\nSVGA 24 bit+alfa : "), std::string::npos);
}

// The product comes before the vendor here, the reverse of the log written by InitGraphics. The
// text has no line break at its end.
TEST_F(InitGraphicsTest, PrintOemInfoWritesTheThreeTexts) {
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  testing::internal::CaptureStdout();
  svga::PrintOemInfo();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nOem String       - Fake VESA BIOS\nOem Product name - Product"
            "\nOem Vendor name  - Vendor");
}

}  // namespace
}  // namespace svga_test
