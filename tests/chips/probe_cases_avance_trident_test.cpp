// The Avance Logic, RealTek and Trident probes on IDs and memory sizes the catalogue
// defaults do not show: the CR1A version bits, every Trident version code that matters,
// the RTG3103's 768 KB, and what the Trident probe leaves in SR0E.
#include <gtest/gtest.h>

#include "chip_fixture.h"
#include "machine/cards/realtek_avance.h"
#include "machine/cards/trident.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/detect_chipset.h"
#include "svga/chips/register_access.h"

namespace chips_test {
namespace {

using svga::chip_identity;
using svga::DetectChipset;

class VendorCasesTest : public ChipTest {};

TEST_F(VendorCasesTest, AvanceLogic2228OnlyByCr1AVersionTwo) {
  struct Case {
    uint8_t version;  // CR1A bits 6-7
    int chip_id;
  };
  for (const Case& c : {Case{0, 270}, Case{1, 270}, Case{2, 271}, Case{3, 270}}) {
    SCOPED_TRACE(c.version);
    const vpc::RealTekVariant variant{{},        "ALG", vpc::RealTekLine::avance_2101,
                                      c.version, 0x1F,  true};
    attach(vpc::CreateRealTekCard(variant, 1024), 1024);
    chip_identity = {};
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    EXPECT_EQ(chip_identity.ChipFamily, svga::kFamilyAvanceLogic);
    EXPECT_EQ(chip_identity.ChipSubversion, 0) << "the probe reads no subversion";
  }
  EXPECT_STREQ(svga::ChipFullName(271), "Avance Logic 2228");
}

TEST_F(VendorCasesTest, TridentVersions) {
  struct Case {
    uint8_t version;
    bool second_family;  // what the chip has: CR27, GR0F, 3D8h/3D9h
    int chip_id, family;
    svga::ChipSetupRoutine setup;
  };
  const svga::ChipSetupRoutine family_9 = svga::Trident8800BRSetup;
  const svga::ChipSetupRoutine family_10 = svga::Trident8800CSSetup;
  const Case cases[] = {
      {0x01, false, 241, 9, family_9},  {0x04, false, 244, 9, family_9},
      {0x13, false, 244, 9, family_9},  {0x33, true, 246, 10, family_10},
      {0x73, true, 250, 10, family_10}, {0xF3, true, 250, 10, family_10},
      {0x93, true, 253, 10, family_10}, {0xA3, true, 252, 10, family_10},
      {0xB3, true, 240, 9, family_9},   {0x00, false, 240, 9, family_9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const vpc::TridentVariant variant{{}, "test", c.version, c.second_family, true, true};
    attach(vpc::CreateTridentCard(variant, 1024), 1024);
    chip_identity = {};
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    EXPECT_EQ(chip_identity.ChipFamily, c.family);
    EXPECT_EQ(chip_identity.ChipSubversion, c.version);
    EXPECT_EQ(chip_identity.chipSetup, c.setup);
  }
  EXPECT_STREQ(svga::ChipFullName(246), "Trident  8900 CL");
  EXPECT_STREQ(svga::ChipFullName(250), "Trident  GUI-9420");
}

TEST_F(VendorCasesTest, TridentMemoryStrap) {
  struct Case {
    uint32_t vram_kb;
    int memory_kb;
  };
  for (const Case& c : {Case{256, 256}, Case{512, 512}, Case{768, 768}, Case{1024, 1024}}) {
    SCOPED_TRACE(c.vram_kb);
    const vpc::TridentVariant variant{{}, "TVGA 8900C", 0x04, false, true, false};
    attach(vpc::CreateTridentCard(variant, c.vram_kb), c.vram_kb);
    chip_identity = {};
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
  }
}

// SR0E inverts bit 1 of what is written in the new mode: the probe's last write must put
// back the value it found, whatever that was.
TEST_F(VendorCasesTest, TridentProbeLeavesSr0EAsItWas) {
  for (uint8_t value : {uint8_t(0x00), uint8_t(0x5A), uint8_t(0xA7), uint8_t(0xFF)}) {
    SCOPED_TRACE(value);
    attach("tr-8900c");
    (void)svga::readIndexed(0x3C4, 0x0B);           // new mode
    svga::writeIndexed(0x3C4, 0x0E, value ^ 0x02);  // stored as `value`
    ASSERT_EQ(svga::readIndexed(0x3C4, 0x0E), value);
    ASSERT_EQ(DetectChipset(), 1);
    (void)svga::readIndexed(0x3C4, 0x0B);
    EXPECT_EQ(svga::readIndexed(0x3C4, 0x0E), value);
  }
}

TEST_F(VendorCasesTest, RealTekMemoryCodes) {
  struct Case {
    uint8_t version;
    uint32_t vram_kb;
    int chip_id, memory_kb;
  };
  const Case cases[] = {
      // The RTG3103 counts 512 KB, 768 KB and 1 MB.
      {0, 256, 211, 256},
      {0, 512, 211, 512},
      {0, 768, 211, 768},
      {0, 1024, 211, 1024},
      // The later chips 512 KB, 1 MB and 2 MB.
      {1, 512, 212, 512},
      {2, 1024, 213, 1024},
      {2, 2048, 213, 2048},
      {3, 1024, 210, 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vram_kb);
    const vpc::RealTekVariant variant{{}, "RTG", vpc::RealTekLine::realtek, c.version, 0x1F, true};
    attach(vpc::CreateRealTekCard(variant, c.vram_kb), c.vram_kb);
    chip_identity = {};
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    EXPECT_EQ(chip_identity.ChipSubversion, c.version);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
  }
}

}  // namespace
}  // namespace chips_test
