// Building a VirtualPc from the catalogue, and the state its power-on leaves.
#include <gtest/gtest.h>

#include <string>

#include "machine/bios/bios_data_area.h"
#include "machine/cards/catalogue.h"
#include "machine/cpu/callbacks.h"
#include "machine/timer/pit.h"
#include "virtual_pc_test_support.h"

namespace vpc {
namespace {

using testing::Carry;
using testing::Dpmi;
using testing::MakePc;
using testing::ProgramRegisters;

TEST(VirtualPcCreateTest, UnknownCardIsRefusedWithAHint) {
  std::string error;
  MachineConfig config;
  config.card = "nosuchcard";
  // A refusal has two parts: a null result and the reason in `error`. The full text is compared,
  // so rewording the message breaks this test.
  EXPECT_EQ(VirtualPc::Create(config, error), nullptr);
  EXPECT_EQ(error, "unknown card 'nosuchcard' (see --list-cards)");
}

TEST(VirtualPcCreateTest, VideoMemorySizeTheCardCannotHaveIsRefusedWithTheSizesItCan) {
  // Taking the first catalogue entry keeps the test free of a fixed card name; it only needs 3000
  // KB to be absent from that card's sizes.
  const CardEntry& entry = CardCatalogue().front();
  std::string sizes;
  for (uint32_t size : entry.vram_sizes_kb) sizes += std::to_string(size);
  std::string error;
  MachineConfig config;
  config.card = std::string(entry.name);
  config.vram_kb = 3000;
  EXPECT_EQ(VirtualPc::Create(config, error), nullptr);
  EXPECT_NE(error.find("cannot have 3000 KB of video memory"), std::string::npos) << error;
  // Every size the card offers must appear in the message; their order and separators are left
  // open.
  for (uint32_t size : entry.vram_sizes_kb) {
    EXPECT_NE(error.find(std::to_string(size)), std::string::npos) << error;
  }
}

TEST(VirtualPcCreateTest, EveryCatalogueCardPowersOnWithItsDefaultMemory) {
  for (const CardEntry& entry : CardCatalogue()) {
    std::string error;
    MachineConfig config;
    config.card = std::string(entry.name);
    std::unique_ptr<VirtualPc> pc = VirtualPc::Create(config, error);
    // ASSERT ends the loop at the first card that fails, since the lines below dereference `pc`;
    // the message names the card.
    ASSERT_NE(pc, nullptr) << entry.name << ": " << error;
    EXPECT_EQ(pc->cardEntry().name, entry.name);
    // vram_kb is left unset in the configuration, so the size must come from the catalogue entry.
    EXPECT_EQ(pc->videoMemoryKb(), entry.default_vram_kb);
  }
}

TEST(VirtualPcCreateTest, EmptyCardNameIsTheDefaultCard) {
  // MakePc sets only the clock mode, so the card name keeps its MachineConfig default.
  std::unique_ptr<VirtualPc> pc = MakePc();
  EXPECT_EQ(pc->cardEntry().name, DefaultCardName());
}

TEST(VirtualPcCreateTest, PowerOnFillsTheBiosDataArea) {
  std::unique_ptr<VirtualPc> pc = MakePc();
  AddressSpace& memory = pc->memory();
  // The mask keeps bits 4 and 5, the initial video mode, and leaves the other equipment bits
  // unchecked.
  EXPECT_EQ(memory.readWord(bda::kEquipment) & 0x0030, 0x0020);  // 80x25 colour
  EXPECT_EQ(memory.readWord(bda::kMemorySizeKb), 640);
  // Head equal to tail means an empty keyboard buffer. The ring runs from 1Eh up to 3Eh, 32 bytes
  // or 16 two-byte entries.
  EXPECT_EQ(memory.readWord(bda::kKeyboardHead), 0x1E);
  EXPECT_EQ(memory.readWord(bda::kKeyboardTail), 0x1E);
  EXPECT_EQ(memory.readWord(bda::kKeyboardBufferStart), 0x1E);
  EXPECT_EQ(memory.readWord(bda::kKeyboardBufferEnd), 0x3E);
  EXPECT_EQ(memory.readByte(bda::kVideoMode), 0x03);
  EXPECT_EQ(memory.readWord(bda::kVideoColumns), 80);
  EXPECT_EQ(memory.readWord(bda::kCrtcPort), 0x3D4);
  EXPECT_EQ(memory.readDword(bda::kTimerTicks), 0u);
  // Channel 0 counts the full 16-bit range, which a PIT expresses as a programmed count of 0.
  EXPECT_EQ(pc->pit().reload(0), 65536u);
  EXPECT_TRUE(pc->interruptFlag());
}

TEST(VirtualPcCreateTest, ServedVectorsPointAtCallbackStubsInTheBiosSegment) {
  std::unique_ptr<VirtualPc> pc = MakePc();
  for (uint8_t vector : {0x08, 0x10, 0x15, 0x16, 0x21, 0x33}) {
    // A real-mode vector is four bytes, offset in the low word and segment in the high word;
    // vector 10h lies at 40h.
    const uint32_t entry = pc->memory().readDword(vector * 4u);
    ASSERT_EQ(entry >> 16, 0xF000u) << int(vector);
    // Segment F000h starts at linear F0000h. The ASSERT above makes this fixed base valid for the
    // offset.
    const uint8_t* code = pc->memoryBase() + 0xF0000 + (entry & 0xFFFF);
    EXPECT_TRUE(DecodeCallback(code).has_value()) << int(vector);
  }
  // Vectors nobody serves lead to an IRET.
  const uint32_t unserved = pc->memory().readDword(0x60 * 4);
  EXPECT_EQ(unserved >> 16, 0xF000u);
  EXPECT_EQ(pc->memory().readByte(0xF0000 + (unserved & 0xFFFF)), 0xCF);
}

TEST(VirtualPcCreateTest, ProgramSelectorsAreFlatAndDistinct) {
  std::unique_ptr<VirtualPc> pc = MakePc();
  EXPECT_NE(pc->programCodeSelector(), pc->programDataSelector());
  for (uint16_t selector : {pc->programCodeSelector(), pc->programDataSelector()}) {
    // DPMI 0006h takes a selector in BX and returns its base address in CX:DX. The registers are
    // built afresh for each selector because the call's results overwrite them.
    svga::CpuRegisters regs = ProgramRegisters(*pc, 0x0006);
    regs.ebx = selector;
    regs = Dpmi(*pc, regs);
    EXPECT_FALSE(Carry(regs));
    // Both halves zero means base 0, so an offset in the program equals the linear address.
    EXPECT_EQ(regs.ecx & 0xFFFF, 0u);
    EXPECT_EQ(regs.edx & 0xFFFF, 0u);
  }
}

}  // namespace
}  // namespace vpc
