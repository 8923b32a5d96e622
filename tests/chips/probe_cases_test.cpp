// The probes on chips and situations the catalogue defaults do not show: other IDs and
// memory sizes, straps a program changed, BIOS answers, other devices on the setup ports,
// monochrome addressing, and the order of the probes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "chip_fixture.h"
#include "machine/cards/chips_technologies.h"
#include "machine/cards/cirrus_54xx.h"
#include "machine/cards/cirrus_64xx.h"
#include "machine/cards/compaq.h"
#include "machine/cards/western_digital.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/detect_chipset.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"

namespace chips_test {
namespace {

using svga::chip_identity;
using svga::DetectChipset;

class ProbeCasesTest : public ChipTest {};

TEST_F(ProbeCasesTest, ProbesRunInTheirFixedPlaces) {
  const auto order = svga::ProbeOrder();
  ASSERT_EQ(order.size(), 28u);
  struct Place {
    size_t step;  // counted from 1
    svga::ChipProbe probe;
  };
  const Place places[] = {
      {6, svga::ProbeCirrus64},
      {7, svga::ProbeCirrusEarly},
      {8, svga::ProbeChipsTech},
      {9, svga::ProbeCompaq},
      {18, svga::ProbeWesternDigital},
      {28, svga::ProbeCirrus54},
      {1, svga::ProbeAvanceLogic2101},
      {2, svga::ProbeAvanceLogic2301},
      {3, svga::ProbeAhead},
      {17, svga::ProbePrimus},
      {19, svga::ProbeRealTek},
      {21, svga::ProbeTrident},
      {14, svga::ProbeMxic},
      {15, svga::ProbeNcr},
      {16, svga::ProbeOak},
      {20, svga::ProbeS3},
      {27, svga::ProbeIit},
      // ATI, Genoa, Tseng, Video7.
      {4, svga::ProbeAtiMach64},
      {5, svga::ProbeAti},
      {12, svga::ProbeGenoa},
      {22, svga::ProbeTseng},
      {23, svga::ProbeVideo7},
      {10, svga::ProbeEverex},
      {11, svga::ProbeUmc},
      {13, svga::ProbeHmc},
      {24, svga::ProbeWeitek},
      {25, svga::ProbeXga},
      {26, svga::ProbeXbe},
  };
  for (const Place& place : places)
    EXPECT_EQ(order[place.step - 1].probe, place.probe) << place.step;
  const auto present = std::count_if(order.begin(), order.end(), [](const svga::ProbeStep& step) {
    return step.probe != nullptr;
  });
  EXPECT_EQ(present, std::ssize(places));
}

TEST_F(ProbeCasesTest, Cirrus54IdRanges) {
  struct Case {
    uint8_t id;
    int chip_id;
  };
  for (const Case& c :
       {Case{0x95, 109}, Case{0x97, 109}, Case{0x8F, 108}, Case{0x93, 110}, Case{0xA3, 113},
        Case{0xA4, 100}, Case{0xB3, 115}, Case{0xB4, 100}, Case{0x18, 102}, Case{0x00, 100}}) {
    SCOPED_TRACE(c.id);
    vpc::Cirrus54Variant variant = *vpc::FindVariant(vpc::Cirrus54Variants(), "cirrus-gd5424");
    variant.id = c.id;
    attach(vpc::CreateCirrus54Card(variant, 1024), 1024);
    chip_identity = {};
    EXPECT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    EXPECT_EQ(chip_identity.ChipSubversion, c.id);
  }
  EXPECT_STREQ(svga::ChipFullName(109), "Cirrus Logic GD-5424");
}

TEST_F(ProbeCasesTest, Cirrus54MemoryEstimates) {
  struct Case {
    std::string_view chip;
    uint32_t vram_kb;
    int memory_kb;
  };
  for (const Case& c : {Case{"cirrus-gd5402", 256, 256}, Case{"cirrus-gd5422", 512, 512},
                        Case{"cirrus-gd5429", 2048, 2048}, Case{"cirrus-gd5430", 2048, 2048},
                        Case{"cirrus-gd5434", 1024, 1024}, Case{"cirrus-gd5434", 4096, 4096},
                        // The BIOS code tops out at 2 MB and the probe reads no straps here.
                        Case{"cirrus-gd5436", 4096, 2048}}) {
    SCOPED_TRACE(c.vram_kb);
    attach(vpc::CreateCirrus54Card(*vpc::FindVariant(vpc::Cirrus54Variants(), c.chip), c.vram_kb),
           c.vram_kb);
    chip_identity = {};
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
  }
}

// The chips without offset register 1 keep the BIOS memory code in SR0A bits 0-1; codes 0
// and 3 leave what bits 3-4 gave.
TEST_F(ProbeCasesTest, OldestCirrusMemoryCode) {
  struct Case {
    uint8_t scratch;  // SR0A as a program left it
    int memory_kb;
  };
  for (const Case& c : {Case{0x00, 256}, Case{0x01, 512}, Case{0x02, 1024}, Case{0x03, 256},
                        Case{0x13, 1024}, Case{0x0B, 512}, Case{0x0A, 1024}}) {
    SCOPED_TRACE(c.scratch);
    attach("cirrus-avga2");
    svga::writeIndexed(0x3C4, 0x06, 0x12);
    svga::writeIndexed(0x3C4, 0x0A, c.scratch);
    svga::writeIndexed(0x3C4, 0x06, 0x00);
    chip_identity = {};
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.ChipId, 102);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
  }
}

TEST_F(ProbeCasesTest, RejectedCirrus64LeavesItsCodeAndTheNextProbesRun) {
  vpc::Cirrus64Variant variant = *vpc::FindVariant(vpc::Cirrus64Variants(), "cirrus-gd6410");
  variant.id = 0x85;
  ChipBench& bench = attach(vpc::CreateCirrus64Card(variant, 256), 256);
  EXPECT_EQ(DetectChipset(), 0);
  EXPECT_EQ(chip_identity.ChipId, 126);
  EXPECT_EQ(chip_identity.VideoMemoryKb, 256);
  EXPECT_EQ(chip_identity.ChipFamily, 0);
  EXPECT_EQ(chip_identity.chipSetup, nullptr);
  EXPECT_EQ(chip_identity.ChipFamilyName[0], '\0');
  const bool asked_chips_bios = std::any_of(
      bench.video_calls.begin(), bench.video_calls.end(),
      [](const svga::RealModeCallStruct& call) { return (call.eax & 0xFFFF) == 0x5F00; });
  EXPECT_TRUE(asked_chips_bios) << "the Chips & Technologies probe asked its BIOS";
  // The last probe of all (Cirrus Logic 54xx) wrote SR06 := 00h.
  const bool last_probe_ran =
      std::any_of(bench.log.begin(), bench.log.end(), [](const PortAccess& a) {
        return a.access == Access::write && a.port == 0x3C4 && a.word && a.word_value == 0x0006;
      });
  EXPECT_TRUE(last_probe_ran);
}

TEST_F(ProbeCasesTest, Cirrus64IdsAndMemory) {
  struct Case {
    uint8_t id;
    uint32_t vram_kb;
    int result, chip_id, memory_kb;
  };
  for (const Case& c :
       {Case{0x47, 256, 1, 129, 256}, Case{0x5F, 512, 1, 127, 512}, Case{0x61, 1024, 1, 125, 1024},
        Case{0x3F, 512, 0, 124, 512}, Case{0x90, 512, 0, 124, 512}, Case{0x8F, 512, 0, 126, 512}}) {
    SCOPED_TRACE(c.id);
    vpc::Cirrus64Variant variant{{}, "test", c.id};
    attach(vpc::CreateCirrus64Card(variant, c.vram_kb), c.vram_kb);
    chip_identity = {};
    EXPECT_EQ(DetectChipset(), c.result);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
  }
}

TEST_F(ProbeCasesTest, WesternDigitalUnknownDigitsKeepTheCodeAndAccept) {
  vpc::WdVariant variant = *vpc::FindVariant(vpc::WdVariants(), "wd-90c31");
  variant.id_digits[0] = '9';
  variant.id_digits[1] = '9';
  attach(vpc::CreateWdCard(variant, 1024), 1024);
  chip_identity.ChipId = 77;
  EXPECT_EQ(DetectChipset(), 1);
  EXPECT_EQ(chip_identity.ChipId, 77);
  EXPECT_EQ(chip_identity.ChipSubversion, 0x3939);
  EXPECT_EQ(chip_identity.ChipFamily, 5);
}

TEST_F(ProbeCasesTest, WesternDigitalMemoryAndPanelUnlock) {
  struct Case {
    std::string_view chip;
    uint32_t vram_kb;
    int memory_kb;
  };
  for (const Case& c :
       {Case{"wd-pvga1a", 256, 256}, Case{"wd-90c33", 2048, 2048}, Case{"wd-90c31", 512, 512}}) {
    attach(vpc::CreateWdCard(*vpc::FindVariant(vpc::WdVariants(), c.chip), c.vram_kb), c.vram_kb);
    chip_identity = {};
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb) << c.chip;
  }
  // A panel status with bit 5 set makes the probe lock the flat-panel registers again.
  attach("wd-90c22");
  svga::writeIndexed(0x3D4, 0x29, 0x85);
  svga::writeIndexed(0x3D4, 0x32, 0x20);
  svga::writeIndexed(0x3D4, 0x29, 0x00);
  ASSERT_EQ(DetectChipset(), 1);
  EXPECT_EQ(chip_identity.ChipId, 137);
  EXPECT_EQ(svga::readIndexed(0x3D4, 0x34), 0x00);
}

TEST_F(ProbeCasesTest, ChipsTechTriesEachSetupPortAndGivesItBack) {
  struct Case {
    uint16_t chip_port;
    int probed_ports;  // how many of 46E8h, 94h, 3C3h the probe touched
  };
  for (const Case& c : {Case{0x46E8, 1}, Case{0x94, 2}, Case{0x3C3, 3}}) {
    SCOPED_TRACE(c.chip_port);
    vpc::ChipsVariant variant = *vpc::FindVariant(vpc::ChipsVariants(), "ct-65545");
    variant.setup_port = c.chip_port;
    ChipBench& bench = attach(vpc::CreateChipsCard(variant, 1024), 1024);
    // Other adapters' registers on the ports this chip does not use.
    for (uint16_t port : {uint16_t(0x46E8), uint16_t(0x94)}) {
      if (port != c.chip_port) bench.addOtherDevice(port, 0x0E);
    }
    chip_identity = {};
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.SetupPort, c.chip_port);
    EXPECT_EQ(chip_identity.ExtPort, 0x3D6);
    EXPECT_EQ(chip_identity.ChipId, 172);
    for (uint16_t port : {uint16_t(0x46E8), uint16_t(0x94)}) {
      if (port == c.chip_port) continue;
      EXPECT_EQ(bench.other().registers[port], 0x0E) << port;
    }
    int probed = 0;
    for (uint16_t port : {uint16_t(0x46E8), uint16_t(0x94), uint16_t(0x3C3)}) {
      probed += std::any_of(bench.log.begin(), bench.log.end(), [port](const PortAccess& a) {
        return a.access == Access::write && a.port == port;
      });
    }
    EXPECT_EQ(probed, c.probed_ports);
  }
}

TEST_F(ProbeCasesTest, ChipsTechXrRegistersAtTheMonochromePorts) {
  ChipBench& bench = attach("ct-82c453");
  bench.outByte(0x46E8, 0x18);
  bench.outByte(0x103, 0x40);
  bench.outByte(0x46E8, 0x08);
  ASSERT_EQ(DetectChipset(), 1);
  EXPECT_EQ(chip_identity.ExtPort, 0x3B6);
  EXPECT_EQ(chip_identity.ChipId, 164);
  EXPECT_EQ(chip_identity.VideoMemoryKb, 1024);
}

TEST_F(ProbeCasesTest, ChipsTechNeedsItsBiosAnswer) {
  struct Case {
    uint32_t ax, bx;
    int result;
  };
  for (const Case& c : {Case{0x005F, 0x0700, 1}, Case{0x005F, 0x0800, 0}, Case{0x005E, 0x0200, 0},
                        Case{0x5F00, 0x0000, 0}}) {
    SCOPED_TRACE(c.bx);
    ChipBench& bench = attach("ct-65545");
    bench.on_video_interrupt = [ax = c.ax, bx = c.bx](svga::RealModeCallStruct& call) {
      call.eax = ax;
      call.ebx = bx;
    };
    chip_identity = {};
    EXPECT_EQ(DetectChipset(), c.result);
    EXPECT_EQ(chip_identity.ChipId, c.result ? 172 : 0);
  }
}

TEST_F(ProbeCasesTest, CompaqIdsAndMemory) {
  struct Case {
    vpc::CompaqVariant variant;
    uint32_t vram_kb;
    int result, chip_id, memory_kb;
  };
  const Case cases[] = {
      {{{}, "Orion 1024", 0x70, true, false}, 1024, 1, 284, 1024},
      {{{}, "QVision 1024", 0x30, true, false}, 512, 1, 284, 512},
      {{{}, "QVision 1280", 0x70, true, true}, 1024, 1, 285, 1024},
      {{{}, "unknown", 0x48, false, false}, 512, 0, 280, 512},
      {{{}, "IVGS", 0x1F, false, false}, 256, 0, 281, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant.name);
    attach(vpc::CreateCompaqCard(c.variant, c.vram_kb), c.vram_kb);
    chip_identity = {};
    EXPECT_EQ(DetectChipset(), c.result);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    // A rejected chip keeps the subversion of the last probe that read one: the Trident and
    // IIT probes' SR0B read (00h here).
    EXPECT_EQ(chip_identity.ChipSubversion, c.result ? c.variant.id >> 3 : 0);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
    EXPECT_EQ(chip_identity.ChipFamily, 34);
  }
}

// With Misc Output bit 0 clear the CRTC answers at 3B4h/3B5h only: detection must find
// every chip the same way and never touch the colour CRTC ports.
TEST_F(ProbeCasesTest, MonochromeAddressing) {
  struct Case {
    const char* card;
    int chip_id;
  };
  for (const Case& c : {Case{"wd-90c31", 142}, Case{"wd-90c22", 137}, Case{"cirrus-gd5434", 114},
                        Case{"cirrus-gd520", 182}, Case{"ct-65545", 172},
                        Case{"compaq-qv1280", 285}, Case{"al-2228", 271}, Case{"al-2301", 272},
                        Case{"ahead-b", 261}, Case{"primus-2000", 310}, Case{"rt-3103", 211},
                        Case{"tr-8900cl", 246}, Case{"s3-86c805", 224}, Case{"ncr-77c22e", 193},
                        Case{"mxic-86010", 291}, Case{"oak-077", 204}, Case{"oak-087", 206}}) {
    SCOPED_TRACE(c.card);
    ChipBench& bench = attach(c.card);
    bench.outByte(0x3C2, bench.inByte(0x3CC) & ~0x01);
    // Something for the probes to find only at the monochrome port.
    bench.outByte(0x3B4, 0x0C);
    bench.outByte(0x3B5, 0x5A);
    bench.log.clear();
    chip_identity = {};
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.CrtcPort, 0x3B4);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    for (const PortAccess& access : bench.log) {
      EXPECT_TRUE(access.port != 0x3D4 && access.port != 0x3D5 && access.port != 0x3DA)
          << std::hex << access.port;
    }
    EXPECT_EQ(svga::readIndexed(0x3B4, 0x0C), 0x5A);
  }
}

TEST_F(ProbeCasesTest, FamilyNameDescribesTheLatestDetection) {
  attach("cirrus-gd5426");
  ASSERT_EQ(DetectChipset(), 1);
  EXPECT_STREQ(chip_identity.ChipFamilyName, "CL54xx");
  attach("vga");
  EXPECT_EQ(DetectChipset(), 0);
  EXPECT_STREQ(chip_identity.ChipFamilyName, "");
}

// --- Everex, UMC, HMC, Weitek ---------------------------------------------------------

// The Everex board answers 7000h with its board number in DX bits 4-15; boards on other
// vendors' chips are left to their probes, whatever the revision nibble says.
TEST_F(ProbeCasesTest, EverexBoardNumbersAndMemoryCodes) {
  struct Case {
    uint32_t al, ch, dx;
    int result, memory_kb;
  };
  for (const Case& c : {Case{0x70, 0x00, 0x6570, 1, 256}, Case{0x70, 0x40, 0x6571, 1, 512},
                        Case{0x70, 0x80, 0x1230, 1, 1024}, Case{0x70, 0xC0, 0x6570, 1, 2048},
                        Case{0x70, 0x3F, 0x6570, 1, 256}, Case{0x71, 0x40, 0x6570, 0, 256},
                        Case{0x70, 0x40, 0x6290, 0, 256}, Case{0x70, 0x40, 0x629F, 0, 256},
                        Case{0x70, 0x40, 0x6780, 0, 256}, Case{0x70, 0x40, 0x2360, 0, 256},
                        Case{0x70, 0x40, 0x6200, 0, 256}, Case{0x70, 0x40, 0x6735, 0, 256}}) {
    SCOPED_TRACE(c.dx);
    ChipBench& bench = attach("everex-ev657");
    bench.on_video_interrupt = [c](svga::RealModeCallStruct& call) {
      if ((call.eax & 0xFFFF) != 0x7000 || (call.ebx & 0xFFFF) != 0) return;
      call.eax = 0x7000 | c.al;
      call.ecx = c.ch << 8;
      call.edx = c.dx;
    };
    chip_identity = {};
    EXPECT_EQ(DetectChipset(), c.result);
    EXPECT_EQ(chip_identity.ChipId, c.result ? 430 : 0);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
  }
}

// The memory strap, and the key latch given back what reading it gave.
TEST_F(ProbeCasesTest, UmcMemoryAndTheKeyLatch) {
  struct Case {
    uint32_t vram_kb;
    int memory_kb;
  };
  for (const Case& c : {Case{256, 256}, Case{512, 512}, Case{1024, 1024}}) {
    ChipBench& bench = attach(vpc::FindCard("umc-85c408")->create(c.vram_kb), c.vram_kb);
    chip_identity.VideoMemoryKb = 256;
    EXPECT_EQ(svga::ProbeUmc(), 1);
    EXPECT_EQ(chip_identity.VideoMemoryKb, c.memory_kb);
    ASSERT_FALSE(bench.log.empty());
    const PortAccess& last = bench.log.back();
    EXPECT_TRUE(last.access == Access::write && last.port == 0x3BF && last.value == 0xFF)
        << "the latch got back what reading it gave";
  }
}

TEST_F(ProbeCasesTest, HmcMemoryFromTheConfigurationBit) {
  for (uint32_t vram_kb : {256u, 512u}) {
    attach(vpc::FindCard("hmc-86304")->create(vram_kb), vram_kb);
    ASSERT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.ChipId, 420);
    EXPECT_EQ(chip_identity.VideoMemoryKb, int(vram_kb));
  }
}

// The UMC and HMC probes run before the Tseng probe: the Tseng chips' SR06, writable with
// 03h at 3BFh, sends the UMC probe away, and the ET3000's SR07 (which SR E7h reaches
// through its 3-bit index) keeps bit 4 at 0, so the HMC test of SR E7h and SR EEh fails.
TEST_F(ProbeCasesTest, UmcAndHmcLeaveTheTsengChips) {
  for (const char* card : {"tseng-et3000", "genoa-5300", "tseng-et4000", "tseng-et4000w32p"}) {
    SCOPED_TRACE(card);
    attach(card);
    chip_identity = {};
    EXPECT_EQ(svga::ProbeUmc(), 0);
    EXPECT_EQ(svga::ProbeHmc(), 0);
    EXPECT_EQ(chip_identity.ChipFamily, 0);
  }
}

// With the extension key left open (the Tseng set-up opens it), detection still finds the
// Tseng chip.
TEST_F(ProbeCasesTest, TsengKeyLeftOpen) {
  for (const char* card : {"tseng-et4000", "tseng-et4000w32p"}) {
    SCOPED_TRACE(card);
    attach(card);
    bench().outByte(0x3BF, 0x03);
    bench().outByte(0x3D8, 0xA0);
    chip_identity = {};
    EXPECT_EQ(DetectChipset(), 1);
    EXPECT_EQ(chip_identity.ChipFamily, std::string_view(card) == "tseng-et4000" ? 8 : 36);
  }
}

// A chip that fails the Weitek test gets the unlock sequence and SR10 &= 0Fh once more, and
// SR11 back as it was.
TEST_F(ProbeCasesTest, WeitekRejectionTouchesSr10AndSr11Only) {
  ChipBench& bench = attach("vga");
  bench.log.clear();
  EXPECT_EQ(svga::ProbeWeitek(), 0);
  std::vector<uint16_t> words;
  for (const PortAccess& access : bench.log) {
    if (access.access == Access::write && access.word) words.push_back(access.word_value & 0xFF);
  }
  for (uint16_t index : words)
    EXPECT_TRUE(index == 0x10 || index == 0x11 || index == 0x12) << index;
  EXPECT_EQ(chip_identity.ChipFamily, 0);
  EXPECT_EQ(chip_identity.chipSetup, nullptr);
}

TEST_F(ProbeCasesTest, WeitekViperTextAndBoardCall) {
  struct Case {
    const char* card;
    uint32_t ah;  // the 1DAAh answer, or none
    bool answer;
    int result, family, chip_id;
  };
  for (const Case& c :
       {Case{"weitek-p9000", 0x04, true, 1, 32, 365}, Case{"weitek-p9000", 0x14, true, 0, 0, 362},
        Case{"weitek-p9000", 0xEF, true, 1, 32, 365},
        // No answer: AX stays 1DAAh, whose AH has bit 4 set.
        Case{"weitek-p9000", 0, false, 0, 0, 362}, Case{"weitek-5186", 0x04, true, 1, 31, 362}}) {
    SCOPED_TRACE(::testing::Message() << c.card << " " << c.ah);
    ChipBench& bench = attach(c.card);
    bench.on_video_interrupt = [c](svga::RealModeCallStruct& call) {
      if ((call.eax & 0xFFFF) == 0x1DAA && (call.ebx & 0xFFFF) == 0xFDEC && c.answer) {
        call.eax = c.ah << 8;
      }
    };
    chip_identity = {};
    EXPECT_EQ(svga::ProbeWeitek(), c.result);
    EXPECT_EQ(chip_identity.ChipFamily, c.family);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    const bool asked = std::any_of(
        bench.video_calls.begin(), bench.video_calls.end(),
        [](const svga::RealModeCallStruct& call) { return (call.eax & 0xFFFF) == 0x1DAA; });
    EXPECT_EQ(asked, std::string(c.card) == "weitek-p9000") << "only a BIOS with the text";
  }
}

}  // namespace
}  // namespace chips_test
