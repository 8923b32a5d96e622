// The ATI, Tseng, Video Seven and Genoa probes on IDs, straps and memory sizes the
// catalogue defaults do not show, and the fields they leave for the set-up.
#include <gtest/gtest.h>

#include <string_view>

#include "chip_fixture.h"
#include "machine/cards/ati.h"
#include "machine/cards/genoa.h"
#include "machine/cards/tseng.h"
#include "machine/cards/video7.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/detect_chipset.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"
#include "svga/platform/ports.h"

namespace chips_test {
namespace {

using svga::chip_identity;
using svga::DetectChipset;

// The chip of the catalogue row `name`.
template <typename Variant>
Variant VariantNamed(std::span<const vpc::CardRow<Variant>> rows, std::string_view name) {
  // Returns a copy of the row's chip, so a test can change its ID or revision without touching the
  // catalogue.
  for (const vpc::CardRow<Variant>& row : rows) {
    if (row.name == name) return row.chip;
  }
  // ADD_FAILURE marks the test as failed but does not stop it, so a value must still be returned.
  // The first row serves, which requires a catalogue that is not empty.
  ADD_FAILURE() << name;
  return rows.front().chip;
}

// A fresh identity for a probe called on its own, with the CRTC where the bench has it.
void ClearIdentity() {
  chip_identity = {};
  // This is the colour address. A probe called directly finds it here, while DetectChipset sets
  // the port itself, as the monochrome ET4000 test shows by ending with 3B4h.
  chip_identity.CrtcPort = 0x3D4;
}

class ProbeCasesThirdVendorsTest : public ChipTest {};

TEST_F(ProbeCasesThirdVendorsTest, AtiMemoryFromTheChipsStraps) {
  struct Case {
    const char* card;
    uint32_t vram_kb;
    int memory_kb;
  };
  for (const Case& c : {// BB bit 5 on the 18800 family, B0 bits 3-4 on the 28800, 36EEh bits 2-3 on
                        // the Mach32, 52ECh bits 0-2 on the Mach64.
                        Case{"ati-18800", 256, 256}, Case{"ati-18800-1", 512, 512},
                        Case{"ati-28800-2", 256, 256}, Case{"ati-28800-4", 512, 512},
                        Case{"ati-28800-5", 256, 256}, Case{"ati-28800-5", 1024, 1024},
                        // The 28800-6 and unlisted revisions keep the starting estimate.
                        Case{"ati-28800-6", 512, 256}, Case{"ati-mach32", 2048, 2048},
                        Case{"ati-mach32-lx", 1024, 1024}, Case{"ati-mach64", 1024, 1024},
                        Case{"ati-mach64", 4096, 4096}}) {
    SCOPED_TRACE(std::string(c.card) + " " + std::to_string(c.vram_kb));
    attach(vpc::CreateAtiCard(VariantNamed(vpc::AtiRows(), c.card), c.vram_kb), c.vram_kb);
    ClearIdentity();
    // Runs the whole detection rather than one probe, because the rows reach from the 18800 to the
    // Mach64, which has a probe function of its own.
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
    EXPECT_EQ(chip_identity.ExtPort, 0x1CE);
  }
}

TEST_F(ProbeCasesThirdVendorsTest, Mach32IdsByTheLowTenBits) {
  struct Case {
    uint16_t chip_id;
    int expected;
    int memory_kb;  // an unnamed ID keeps the starting estimate
  };
  // FEF7h masked with 3FFh is 2F7h, so the first two cases name the same chip. 0400h masks to 0
  // and gives 409, whereas 0123h matches no name and gives 408.
  for (const Case& c : {Case{0x02F7, 410, 2048}, Case{0xFEF7, 410, 2048}, Case{0x0017, 411, 2048},
                        Case{0x0177, 412, 2048}, Case{0x0400, 409, 2048}, Case{0x0123, 408, 256}}) {
    SCOPED_TRACE(c.chip_id);
    vpc::AtiVariant variant = VariantNamed(vpc::AtiRows(), "ati-mach32");
    variant.chip_id = c.chip_id;
    attach(vpc::CreateAtiCard(variant, 2048), 2048);
    ClearIdentity();
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.ChipFamily, svga::kFamilyMach32);
    EXPECT_EQ(chip_identity.ChipId, c.expected);
    // The subversion keeps the full 16 bits, including those the name lookup ignores: FEF7h stays
    // FEF7h.
    EXPECT_EQ(chip_identity.ChipSubversion, c.chip_id);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
  }
}

TEST_F(ProbeCasesThirdVendorsTest, AtiRevisionBytes) {
  struct Case {
    char revision;
    int family;
    int chip_id;
  };
  // Of these bytes '1' alone selects family 13. '7', 'b' and the zero byte have no name of their
  // own and fall back to 400, still within family 14.
  for (const Case& c : {Case{'1', 13, 402}, Case{'3', 14, 404}, Case{'6', 14, 407},
                        Case{'7', 14, 400}, Case{'b', 14, 400}, Case{'\0', 14, 400}}) {
    SCOPED_TRACE(int(c.revision));
    vpc::AtiVariant variant = VariantNamed(vpc::AtiRows(), "ati-28800-6");
    variant.revision = c.revision;
    attach(vpc::CreateAtiCard(variant, 1024), 1024);
    ClearIdentity();
    ASSERT_EQ(svga::ProbeAti(), 1) << "every board with the signature is taken";
    EXPECT_EQ(chip_identity.ChipFamily, c.family);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    // The subversion is the character code, not the digit: '1' is stored as 31h. The cast keeps
    // the comparison unsigned where char is signed.
    EXPECT_EQ(chip_identity.ChipSubversion, uint8_t(c.revision));
    EXPECT_EQ(chip_identity.chipSetup, svga::AtiSetup);
  }
}

TEST_F(ProbeCasesThirdVendorsTest, Mach64ProbeRestoresTheScratchRegisterAndEnablesTheFile) {
  attach("ati-mach64");
  // A recognisable value goes in first, so that the read after the probe can tell a restored
  // register from one left holding a test pattern.
  svga::OutDword(0x42EC, 0xDEADBEEF);
  EXPECT_EQ(svga::InByte(0x1CE), 0xFF) << "not decoded before GR50/GR51 enable it";
  ASSERT_EQ(svga::ProbeAtiMach64(), 1);
  EXPECT_EQ(svga::InDword(0x42EC), 0xDEADBEEFu);
  // CEh is the low byte of the port 1CEh, the same address that ExtPort must hold below.
  EXPECT_EQ(svga::readIndexed(0x3CE, 0x50), 0xCE);
  EXPECT_EQ(svga::readIndexed(0x3CE, 0x51), 0x81);
  EXPECT_EQ(chip_identity.ExtPort, 0x1CE);
  svga::writeIndexed(0x1CE, 0xB2, 0x5A);
  EXPECT_EQ(svga::readIndexed(0x1CE, 0xB2), 0x5A) << "the extended registers answer now";

  // Other cards' ports float: the scratch test fails and nothing is written.
  attach("ati-mach32");
  // The first half left the Mach64's identity behind. Without this the ChipId check below would
  // see the old number instead of what the failed probe leaves.
  ClearIdentity();
  EXPECT_EQ(svga::ProbeAtiMach64(), 0);
  EXPECT_EQ(chip_identity.ChipId, 0);
}

TEST_F(ProbeCasesThirdVendorsTest, W32IdsAndInterleavedMemory) {
  struct Case {
    const char* card;
    uint8_t ima_id;
    uint32_t vram_kb;
    int chip_id;
    int memory_kb;
  };
  // The high nibble of the ID picks the chip: 0 gives 333, 1, 3 and 4 give 334, 2, 6 and 7 give
  // 335, and 8 is unknown. Low nibbles such as the Fh of 4Fh do not matter.
  for (const Case& c : {
           Case{"tseng-et4000w32", 0x00, 1024, 333, 1024},
           Case{"tseng-et4000w32i", 0x10, 1024, 334, 1024},
           Case{"tseng-et4000w32i", 0x30, 2048, 334, 2048},
           Case{"tseng-et4000w32i", 0x4F, 512, 334, 512},
           Case{"tseng-et4000w32p", 0x25, 2048, 335, 2048},
           Case{"tseng-et4000w32p", 0x60, 1024, 335, 1024},
           Case{"tseng-et4000w32p", 0x75, 2048, 335, 2048},
           // An unknown chip is not doubled even where the straps say interleaved.
           Case{"tseng-et4000w32p", 0x85, 2048, 332, 1024},
           // The W32 itself has no interleaved configuration.
           Case{"tseng-et4000w32", 0x00, 512, 333, 512},
       }) {
    SCOPED_TRACE(std::string(c.card) + " " + std::to_string(c.ima_id));
    vpc::TsengVariant variant = VariantNamed(vpc::TsengRows(), c.card);
    variant.ima_id = c.ima_id;
    attach(vpc::CreateTsengCard(variant, c.vram_kb), c.vram_kb);
    ClearIdentity();
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.ChipFamily, svga::kFamilyEt4W32);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    // Both nibbles are kept here, although the chip is chosen by the high one.
    EXPECT_EQ(chip_identity.ChipSubversion, c.ima_id);
    // An interleaved 2048 KB board is counted as 1024 KB and then doubled for the W32i and W32p.
    // With ID 85h the doubling is left out, so the same memory is reported as 1024.
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
  }
}

TEST_F(ProbeCasesThirdVendorsTest, Et4000MemoryStrapAndTheKey) {
  for (uint32_t vram_kb : {256u, 512u, 1024u}) {
    SCOPED_TRACE(vram_kb);
    attach(vpc::CreateTsengCard(VariantNamed(vpc::TsengRows(), "tseng-et4000"), vram_kb), vram_kb);
    ClearIdentity();
    // Without the key CR33 keeps its value: the probe applies the key itself.
    EXPECT_FALSE(svga::testIndexedBits(0x3D4, 0x33, 0x0F));
    // Values planted in both key ports before the probe writes its key there. Reading back 01h and
    // 29h afterwards proves that the probe saved and restored them.
    svga::OutByte(0x3BF, 0x01);
    svga::OutByte(0x3D8, 0x29);
    ASSERT_EQ(svga::ProbeTseng(), 1);
    EXPECT_EQ(chip_identity.ChipId, 331);
    EXPECT_EQ(chip_identity.VideoMemoryKb, int(vram_kb));
    EXPECT_EQ(svga::InByte(0x3BF), 0x01);
    EXPECT_EQ(svga::InByte(0x3D8), 0x29);
    EXPECT_FALSE(svga::testIndexedBits(0x3D4, 0x33, 0x0F)) << "the key is closed again";
  }
}

TEST_F(ProbeCasesThirdVendorsTest, Et4000WithMonochromeAddressingUsesTheKeyAt3B8h) {
  attach("tseng-et4000");
  // Clearing bit 0 of the miscellaneous output register moves the CRTC from 3D4h to 3B4h, and the
  // mode control port used by the key moves with it from 3D8h to 3B8h.
  bench().core().setMiscOutput(bench().core().miscOutput() & ~0x01);
  ClearIdentity();
  ASSERT_EQ(DetectChipset(), 1);
  EXPECT_EQ(chip_identity.CrtcPort, 0x3B4);
  EXPECT_EQ(chip_identity.ChipId, 331);
}

TEST_F(ProbeCasesThirdVendorsTest, Video7Revisions) {
  struct Case {
    uint16_t revision;
    int result;
    int chip_id;
  };
  // The cases sit at the edges of the ranges: 8000h and FFFFh give 341, 7000h and 70FFh give 342,
  // 7140h and 714Fh give 343. 7150h lies just past the last of these and has no name, so it gives
  // 340 but is still accepted.
  for (const Case& c :
       {Case{0x8000, 0, 341}, Case{0xFFFF, 0, 341}, Case{0x7000, 0, 342}, Case{0x70FF, 0, 342},
        Case{0x7140, 0, 343}, Case{0x714F, 0, 343}, Case{0x7150, 1, 340}, Case{0x7151, 1, 344},
        Case{0x7765, 1, 349}, Case{0x6000, 1, 340}}) {
    SCOPED_TRACE(c.revision);
    vpc::Video7Variant variant = VariantNamed(vpc::Video7Rows(), "video7-vram2");
    variant.revision = c.revision;
    attach(vpc::CreateVideo7Card(variant, 1024), 1024);
    ClearIdentity();
    EXPECT_EQ(svga::ProbeVideo7(), c.result);
    // The ID and the revision are written even when the probe returns 0, as 8000h shows with 341.
    // A nonzero ChipId therefore does not mean the chip was accepted; the result and ChipFamily
    // tell that.
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    EXPECT_EQ(chip_identity.ChipSubversion, c.revision);
    EXPECT_EQ(chip_identity.ChipFamily, c.result ? svga::kFamilyVideo7 : 0);
    EXPECT_EQ(svga::readIndexed(0x3C4, 0x06), 0x00) << "the extensions are disabled again";
  }
}

TEST_F(ProbeCasesThirdVendorsTest, Video7MemoryFromTheBiosQuery) {
  struct Case {
    uint32_t vram_kb;
    int memory_kb;
  };
  // AH bits 0-6 of 6F07h: 1 (256 KB) leaves the estimate as it is.
  for (const Case& c : {Case{256, 256}, Case{512, 512}, Case{1024, 1024}}) {
    SCOPED_TRACE(c.vram_kb);
    attach(vpc::CreateVideo7Card(VariantNamed(vpc::Video7Rows(), "video7-216f"), c.vram_kb),
           c.vram_kb);
    ClearIdentity();
    // The probe is called without DetectChipset, so the test supplies the starting estimate that
    // the 256 KB case expects to find unchanged.
    chip_identity.VideoMemoryKb = 256;
    ASSERT_EQ(svga::ProbeVideo7(), 1);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
    // Must be an ASSERT, since calling back() on an empty list is undefined.
    ASSERT_FALSE(bench().video_calls.empty());
    // AX of the latest video BIOS call, with the upper half of EAX masked off, shows that the size
    // came from the BIOS query.
    EXPECT_EQ(bench().video_calls.back().eax & 0xFFFF, 0x6F07u);
  }
}

TEST_F(ProbeCasesThirdVendorsTest, Video7IdIsHiddenWhileTheExtensionsAreDisabled) {
  attach("video7-vram2");
  // The ID register depends on the start address: CR1F reads as CR0C xor EAh, so 55h gives the BFh
  // expected below. A known value in CR0C makes the answer predictable.
  svga::writeIndexed(0x3D4, 0x0C, 0x55);
  EXPECT_EQ(svga::readIndexed(0x3D4, 0x1F), 0x00);
  svga::writeIndexed(0x3C4, 0x06, 0xEA);
  // SR06 does not return the EAh just written but 01h, the enabled state.
  EXPECT_EQ(svga::readIndexed(0x3C4, 0x06), 0x01);
  EXPECT_EQ(svga::readIndexed(0x3D4, 0x1F), 0xBF);
  // The early Cirrus Logic probe reads CR1F without enabling: it does not take the chip.
  svga::writeIndexed(0x3C4, 0x06, 0xAE);
  ClearIdentity();
  EXPECT_EQ(svga::ProbeCirrusEarly(), 0);
}

TEST_F(ProbeCasesThirdVendorsTest, GenoaBoardIds) {
  struct Case {
    uint8_t board_id;
    int result;
    int chip_id;
    int memory_kb;
  };
  for (const Case& c : {Case{0x00, 1, 304, 256}, Case{0x11, 1, 305, 512}, Case{0x22, 1, 303, 256},
                        // An ID without a name is accepted with ChipId as it was.
                        Case{0x05, 1, 0, 256},
                        // From 33h on the boards carry Tseng chips.
                        Case{0x33, 0, 0, 256}, Case{0x44, 0, 0, 256}, Case{0xFF, 0, 0, 256}}) {
    SCOPED_TRACE(c.board_id);
    vpc::GenoaVariant variant = VariantNamed(vpc::GenoaRows(), "genoa-6400");
    variant.board_id = c.board_id;
    // Each case has 512 KB on board. An expected 256 therefore means that the probe left the
    // estimate alone, and 11h is the one ID here that raises it to 512.
    attach(vpc::CreateGenoaCard(variant, 512), 512);
    ClearIdentity();
    chip_identity.VideoMemoryKb = 256;
    EXPECT_EQ(svga::ProbeGenoa(), c.result);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
    // ID 05h shows why the family matters: it is accepted as Genoa while ChipId stays 0.
    EXPECT_EQ(chip_identity.ChipFamily, c.result ? svga::kFamilyGenoa : 0);
  }
}

TEST_F(ProbeCasesThirdVendorsTest, RomSignatureProbesRejectOtherBios) {
  for (const char* card : {"tseng-et4000", "video7-vram2", "wd-90c31", "vga"}) {
    SCOPED_TRACE(card);
    attach(card);
    ClearIdentity();
    EXPECT_EQ(svga::ProbeAti(), 0);
    EXPECT_EQ(svga::ProbeGenoa(), 0);
    // An ATI board gets 1CEh here, so 0 shows that a rejected BIOS signature leaves the port unset
    // as well as the ID.
    EXPECT_EQ(chip_identity.ExtPort, 0);
    EXPECT_EQ(chip_identity.ChipId, 0);
  }
}

}  // namespace
}  // namespace chips_test
