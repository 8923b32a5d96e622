// The probes of S3, Oak, NCR and MXIC on chips and straps the catalogue defaults do not
// show: every ID class, the straps that split one ID, and memory sizes.
#include <gtest/gtest.h>

#include "chip_fixture.h"
#include "machine/cards/iit.h"
#include "machine/cards/mxic.h"
#include "machine/cards/ncr.h"
#include "machine/cards/oak.h"
#include "machine/cards/s3.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/detect_chipset.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"

namespace chips_test {
namespace {

using svga::chip_identity;
using svga::DetectChipset;

class LateVendorProbeTest : public ChipTest {};

// CR30's high nibble names the chip; 80h is the 911 unless it is exactly 82h; the A0h
// class is the 801 on an ISA bus (CR36 bit 1 set) and the 805 on a local bus.
TEST_F(LateVendorProbeTest, S3ChipClassesAndTheBusStrap) {
  struct Case {
    uint8_t id;
    uint8_t bus_strap;  // CR36 bits 0-1
    int chip_id;
  };
  for (const Case& c :
       {Case{0x81, 3, 221}, Case{0x82, 3, 222}, Case{0x83, 3, 221}, Case{0x91, 1, 225},
        Case{0xA0, 3, 223}, Case{0xA0, 2, 223}, Case{0xA5, 1, 224}, Case{0xA2, 0, 224},
        Case{0xB0, 1, 226}, Case{0xC1, 1, 227}, Case{0xD1, 1, 228}, Case{0xE0, 1, 220},
        Case{0x70, 1, 220}}) {
    SCOPED_TRACE(c.id);
    vpc::S3Variant variant = *vpc::S3VariantOf("s3-86c805");
    variant.id = c.id;
    variant.bus_strap = c.bus_strap;
    attach(vpc::CreateS3Card(variant, 1024), 1024);
    chip_identity = {};
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    EXPECT_EQ(chip_identity.ChipSubversion, c.id);
    EXPECT_EQ(chip_identity.ChipFamily, svga::kFamilyS3);
  }
  EXPECT_STREQ(svga::ChipFullName(220), "S3 Unknown");
}

// CR36 bit 5 is 512 KB on every chip; the 911/924 (and codes without a name) have 1 MB
// otherwise, the later chips count bits 6-7 down from 4 MB.
TEST_F(LateVendorProbeTest, S3MemoryStraps) {
  struct Case {
    const char* card;
    uint32_t vram_kb;
    int memory_kb;
  };
  for (const Case& c :
       {Case{"s3-86c911", 512, 512}, Case{"s3-86c924", 1024, 1024}, Case{"s3-86c805", 512, 512},
        Case{"s3-86c805", 2048, 2048}, Case{"s3-86c928", 1024, 1024}, Case{"s3-86c928", 3072, 3072},
        Case{"s3-86c964", 4096, 4096},
        // A code the probe does not name counts as one of the first chips: 1 MB.
        Case{"s3-trio64", 2048, 1024}}) {
    SCOPED_TRACE(std::string(c.card) + " " + std::to_string(c.vram_kb));
    attach(vpc::CreateS3Card(*vpc::S3VariantOf(c.card), c.vram_kb), c.vram_kb);
    chip_identity = {};
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
  }
}

// A BIOS that left the S3 registers unlocked: the probe locks them itself before the
// test, so the chip is found, and CR38 ends with the key.
TEST_F(LateVendorProbeTest, S3AlreadyUnlockedIsStillFound) {
  attach("s3-86c928");
  svga::writeIndexed(0x3D4, 0x38, 0x48);
  chip_identity = {};
  ASSERT_EQ(DetectChipset(), 1);
  EXPECT_EQ(chip_identity.ChipId, 225);
  EXPECT_EQ(svga::readIndexed(0x3D4, 0x38), 0x48);
}

// SR08: the chip in the high nibble, bit 0 for the 77C22E+; 40h and up are unknown. The
// strap in SR1E bits 0-1 says 1 MB (1 or 3); 512 KB (2) leaves the 256 KB estimate.
TEST_F(LateVendorProbeTest, NcrVersionsAndMemory) {
  struct Case {
    uint8_t version;
    uint32_t vram_kb;
    int chip_id;
    int memory_kb;
  };
  for (const Case& c :
       {Case{0x00, 1024, 192, 1024}, Case{0x1F, 1024, 191, 1024}, Case{0x22, 512, 193, 256},
        Case{0x23, 256, 194, 256}, Case{0x3F, 1024, 195, 1024}, Case{0x40, 1024, 190, 1024},
        Case{0x91, 1024, 190, 1024}}) {
    SCOPED_TRACE(c.version);
    vpc::NcrVariant variant = *vpc::NcrVariantOf("ncr-77c22e");
    variant.version = c.version;
    attach(vpc::CreateNcrCard(variant, c.vram_kb), c.vram_kb);
    chip_identity = {};
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    EXPECT_EQ(chip_identity.ChipSubversion, c.version);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
  }
}

// SR26 bit 0 names the chip; SR C2 bits 2-3 give 512 KB or 1 MB, the other codes leave
// the 256 KB estimate.
TEST_F(LateVendorProbeTest, MxicIdAndMemory) {
  struct Case {
    uint8_t id;
    uint32_t vram_kb;
    int chip_id;
    int memory_kb;
  };
  for (const Case& c : {Case{0x01, 512, 290, 512}, Case{0xFF, 1024, 290, 1024},
                        Case{0x00, 256, 291, 256}, Case{0xFE, 1024, 291, 1024}}) {
    SCOPED_TRACE(c.id);
    attach(vpc::CreateMxicCard({"test", c.id}, c.vram_kb), c.vram_kb);
    chip_identity = {};
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
  }
}

// The older Oak chips by bits 5-7 of the index port: 1, 3, 4 and 6 name no chip (200). The
// strap in OAK 0D bits 6-7: 1 and 3 are 1 MB, 2 is 512 KB.
TEST_F(LateVendorProbeTest, OlderOakVersionsAndMemory) {
  struct Case {
    uint8_t version;
    uint32_t vram_kb;
    int chip_id;
    int memory_kb;
  };
  for (const Case& c : {Case{0, 256, 201, 256}, Case{1, 512, 200, 512}, Case{2, 1024, 203, 1024},
                        Case{3, 512, 200, 512}, Case{4, 256, 200, 256}, Case{5, 1024, 204, 1024},
                        Case{6, 1024, 200, 1024}, Case{7, 512, 202, 512}}) {
    SCOPED_TRACE(int(c.version));
    vpc::OakVariant variant = *vpc::OakVariantOf("oak-067");
    variant.id = c.version;
    attach(vpc::CreateOakCard(variant, c.vram_kb), c.vram_kb);
    chip_identity = {};
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    EXPECT_EQ(chip_identity.ChipSubversion, c.version);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
    EXPECT_EQ(chip_identity.ChipFamily, svga::kFamilyOak);
  }
  EXPECT_STREQ(svga::ChipFullName(200), "Oak Unknown");
}

// The 083/087 by OAK 00 bit 1, memory from OAK 02 bits 1-2 (256 KB leaves the estimate).
TEST_F(LateVendorProbeTest, Oak87IdAndMemory) {
  struct Case {
    uint8_t id;
    uint32_t vram_kb;
    int chip_id;
    int memory_kb;
  };
  for (const Case& c : {Case{0x02, 512, 205, 512}, Case{0xFF, 2048, 205, 2048},
                        Case{0x01, 1024, 206, 1024}, Case{0x00, 256, 206, 256}}) {
    SCOPED_TRACE(int(c.id));
    vpc::OakVariant variant = *vpc::OakVariantOf("oak-087");
    variant.id = c.id;
    attach(vpc::CreateOakCard(variant, c.vram_kb), c.vram_kb);
    chip_identity = {};
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
    EXPECT_EQ(chip_identity.ChipFamily, svga::kFamilyOak87);
  }
}

// The IIT probe by itself (the Trident probe ahead of it takes the same answer): version 2
// with the aperture index at 2168h; the register file and the adapter's addresses; the
// SR0E it tested given back.
TEST_F(LateVendorProbeTest, IitNeedsVersionTwoAndItsAperturePort) {
  struct Case {
    uint8_t version;
    int result;
  };
  for (const Case& c : {Case{0x02, 1}, Case{0x03, 0}, Case{0x12, 0}}) {
    SCOPED_TRACE(int(c.version));
    ChipBench& bench = attach(vpc::CreateIitCard({"test", c.version}, 1024), 1024);
    (void)svga::readIndexed(0x3C4, 0x0B);  // new register mode
    bench.outByte(0x3C4, 0x0E);
    bench.outByte(0x3C5, 0xA7);  // stored as A5h
    chip_identity = {};
    EXPECT_EQ(svga::ProbeIit(), c.result);
    EXPECT_EQ(chip_identity.ChipSubversion, c.version);
    EXPECT_EQ(chip_identity.ChipFamily, c.result ? svga::kFamilyIit : 0);
    EXPECT_EQ(chip_identity.ExtPort, c.result ? 0x2160 : 0);
    EXPECT_EQ(chip_identity.CoprocSegment, c.result ? 0xB1F0 : 0);
    EXPECT_EQ(chip_identity.ApertureBase, c.result ? 0xFF800000u : 0u);
    (void)svga::readIndexed(0x3C4, 0x0B);
    EXPECT_EQ(svga::readIndexed(0x3C4, 0x0E), 0xA5);
  }
}

}  // namespace
}  // namespace chips_test
