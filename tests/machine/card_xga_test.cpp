// Micro Channel adapter setup and the XGA adapters: POS registers answer only in setup
// mode, the system BIOS's C400h-C402h, the adapters' I/O registers where POS 2 puts them,
// their ROM and coprocessor area, and the XGA BIOS extension of the ISA boards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "card_test_rig.h"
#include "machine/cards/catalogue.h"
#include "machine/cards/micro_channel.h"
#include "machine/memory/address_space.h"
#include "machine/virtual_pc.h"

namespace vpc::testing {
namespace {

// Exercises the XGA adapters at two levels: a CardRig drives a bare card through its ports, and a
// VirtualPc puts the card behind BIOS interrupts and a memory map. The rig tests put an adapter in
// setup through port 94h or 96h, use the POS bytes from 100h up, and then look for the I/O
// registers where POS 2 placed them. The machine tests go mostly through Call, which loads
// real-mode registers, runs the interrupt and hands back what it left. Each test builds its own
// card or machine, so no setup state carries over.
CardRig Rig(const char* card) {
  const CardEntry* entry = FindCard(card);
  EXPECT_NE(entry, nullptr) << card;
  return CardRig(entry->create(entry->default_vram_kb), entry->default_vram_kb);
}

// Low byte at 100h, high byte at 101h: DBh and 8Fh give 8FDBh. With no adapter in setup both ports
// read FFh, hence FFFFh.
uint16_t PosId(CardRig& rig) { return uint16_t(rig.in(0x100) | rig.in(0x101) << 8); }

TEST(CardXga, PosRegistersAnswerOnlyInSetupMode) {
  CardRig rig = Rig("xga-pair");
  EXPECT_EQ(PosId(rig), 0xFFFF) << "nothing in setup";
  // DFh is FFh with bit 5 clear; the cleared bit puts the system board's video in setup, and FFh
  // takes it out again.
  rig.out(0x94, 0xDF);
  EXPECT_EQ(PosId(rig), 0x8FDB) << "the system board's video";
  // 6Dh is 0110 110 1 in binary: ROM space 6 in bits 4-7, instance 6 in bits 1-3, enable in bit 0.
  EXPECT_EQ(rig.in(0x102), 0x6D) << "enabled, instance 6, ROM space 6";
  rig.out(0x94, 0xFF);
  // Bit 3 turns slot setup on and the low bits hold the slot number less one, so 3 selects slot 4
  // and 0 selects slot 1.
  rig.out(0x96, 0x08 | 3);
  EXPECT_EQ(PosId(rig), 0x8FDA) << "slot 4";
  EXPECT_EQ(rig.in(0x104), 0x04);
  rig.out(0x96, 0x08 | 0);
  EXPECT_EQ(PosId(rig), 0xFFFF) << "slot 1 is empty";
  EXPECT_EQ(rig.in(0x102), 0xFF);
  rig.out(0x96, 0x00);
  EXPECT_EQ(PosId(rig), 0xFFFF);
}

TEST(CardXga, Pos2PlacesAndEnablesTheIoRegisters) {
  CardRig rig = Rig("xga-2");
  // Selects index 52h at base + 10 and reads its data at base + 11. FFh means that no adapter
  // answers at this base, which is 2100h + 16 * instance.
  const auto monitor_at = [&rig](uint16_t io) {
    rig.out(uint16_t(io + 10), 0x52);
    return rig.in(uint16_t(io + 11));
  };
  EXPECT_EQ(monitor_at(0x2110), 0x0B);
  rig.out(0x96, 0x08 | 2);
  // 45h has bit 0 set and 2 in bits 1-3, so the registers move from 2110h to 2120h.
  rig.out(0x102, 0x45);  // enabled, instance 2
  rig.out(0x96, 0x00);
  EXPECT_EQ(monitor_at(0x2110), 0xFF) << "gone from instance 1";
  EXPECT_EQ(monitor_at(0x2120), 0x0B);
  rig.out(0x96, 0x08 | 2);
  // Only bit 0 differs from 45h. The instance stays 2, so silence at 2120h comes from the disable
  // and not from another move.
  rig.out(0x102, 0x44);  // disabled
  rig.out(0x96, 0x00);
  EXPECT_EQ(monitor_at(0x2120), 0xFF);
}

TEST(CardXga, RegisterFileAndPalette) {
  CardRig rig = Rig("xga");
  const uint16_t io = 0x2160;
  rig.out(io + 10, 0x52);
  // The low four bits are written as 0 and read back as Bh, while the high four keep the Fh
  // written.
  rig.out(io + 11, 0xF0);
  EXPECT_EQ(rig.in(io + 11), 0xFB) << "the monitor ID bits come from the cable";
  // Two entries in a row: the index steps on after blue.
  rig.out(io + 10, 0x60);
  rig.out(io + 11, 0xFF);
  rig.out(io + 10, 0x61);
  rig.out(io + 11, 0x00);
  rig.out(io + 10, 0x65);
  // Six bytes make two entries of red, green and blue. The index starts at 00FFh and steps once
  // per entry, so it ends at 0101h; the step has to carry from index register 60h into 61h.
  for (uint8_t value : {1, 2, 3, 4, 5, 6}) rig.out(io + 11, value);
  rig.out(io + 10, 0x60);
  EXPECT_EQ(rig.in(io + 11), 0x01) << "entry 100h next";
  rig.out(io + 10, 0x61);
  EXPECT_EQ(rig.in(io + 11), 0x01);
  // The aperture: 64 KB at A0000h onto video memory at the aperture index.
  rig.out(io + 1, 0x01);
  // The aperture index counts 64 KB banks: 7 * 10000h = 70000h, and offset F000h in the window
  // lands at 7F000h.
  rig.out(io + 8, 0x07);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0x70000);
  EXPECT_EQ(rig.readOffset(0xAF000), 0x7F000);
  rig.out(io + 1, 0x00);
  EXPECT_NE(rig.writeOffset(0xA0000), 0x70000) << "the VGA's own map again";
}

std::unique_ptr<VirtualPc> Pc(const char* card) {
  std::string error;
  std::unique_ptr<VirtualPc> pc = VirtualPc::Create({card}, error);
  EXPECT_NE(pc, nullptr) << error;
  return pc;
}

// Registers that the caller leaves out start at zero, so a value found in one of them afterwards,
// such as DX after C400h, was put there by the service.
svga::RealModeCallStruct Call(VirtualPc& pc, uint8_t vector, uint32_t ax, uint32_t bx = 0,
                              uint32_t cx = 0, uint16_t es = 0, uint32_t di = 0) {
  svga::RealModeCallStruct call{};
  call.eax = ax;
  call.ebx = bx;
  call.ecx = cx;
  call.es = es;
  call.edi = di;
  EXPECT_TRUE(pc.simulateRealModeInterrupt(vector, call));
  return call;
}

TEST(CardXga, SystemBiosAdapterSetup) {
  std::unique_ptr<VirtualPc> pc = Pc("xga-2");
  svga::RealModeCallStruct call = Call(*pc, 0x15, 0xC400, 0, 0);
  EXPECT_EQ(call.flags & svga::kCarryFlag, 0u);
  EXPECT_EQ(call.edx & 0xFFFF, 0x0100u);
  call = Call(*pc, 0x15, 0xC401, 3);
  EXPECT_EQ(call.flags & svga::kCarryFlag, 0u);
  // DAh is the low byte of the ID 8FDAh: slot 3 now answers at the POS ports. C402h must take it
  // out of setup again.
  EXPECT_EQ(pc->inByte(0x100), 0xDA);
  call = Call(*pc, 0x15, 0xC402, 3);
  EXPECT_EQ(call.flags & svga::kCarryFlag, 0u);
  EXPECT_EQ(pc->inByte(0x100), 0xFF);
  // 0 and 9 lie just outside the slots 1 to 8. The call must fail and also leave no slot in setup,
  // which slotInSetup reports as -1.
  for (uint32_t slot : {0u, 9u}) {
    call = Call(*pc, 0x15, 0xC401, slot);
    EXPECT_NE(call.flags & svga::kCarryFlag, 0u) << slot;
    EXPECT_EQ(pc->card().microChannel()->slotInSetup(), -1);
  }
  call = Call(*pc, 0x15, 0xC405);
  EXPECT_NE(call.flags & svga::kCarryFlag, 0u);
  EXPECT_EQ((call.eax >> 8) & 0xFF, 0x86u) << "not a function this BIOS has";

  // An ISA machine has none of them.
  std::unique_ptr<VirtualPc> isa = Pc("vga");
  call = Call(*isa, 0x15, 0xC400);
  EXPECT_NE(call.flags & svga::kCarryFlag, 0u);
  EXPECT_EQ((call.eax >> 8) & 0xFF, 0x86u);
}

TEST(CardXga, StatusBitsComeWithTheFrameAndClearWithAOne) {
  std::unique_ptr<VirtualPc> pc = Pc("xga-2");
  const uint16_t status = 0x2115;
  pc->outByte(status, 0x03);
  EXPECT_EQ(pc->inByte(status) & 0x03, 0x00);
  // The limit ends the loop should the frame never come; a count above 0 shows that the bit was
  // really clear at first.
  int reads = 0;
  while ((pc->inByte(status) & 0x01) == 0 && reads < 40000) ++reads;
  EXPECT_GT(reads, 0);
  EXPECT_LT(reads, 40000) << "a frame is 1/60 s";
  pc->outByte(status, 0x02);
  EXPECT_EQ(pc->inByte(status) & 0x01, 0x01) << "writing 1 to bit 1 leaves bit 0";
}

TEST(CardXga, AdapterRomAndCoprocessorArea) {
  std::unique_ptr<VirtualPc> pc = Pc("xga");
  AddressSpace& memory = pc->memory();
  // ROM space 6 in steps of 2000h: C0000h + 6 * 2000h = CC000h.
  const uint32_t rom = 0xCC000;
  EXPECT_EQ(memory.readByte(rom), 0x55);
  EXPECT_EQ(memory.readByte(rom + 1), 0xAA);
  // The coprocessor registers take 80h bytes per instance from offset 1C00h of the ROM area;
  // instance 6 gives CDF00h.
  const uint32_t coprocessor = rom + 0x1C00 + 6 * 0x80;
  uint8_t* host = pc->hostAddress(coprocessor + 0x18, svga::MemoryAccess::write);
  ASSERT_NE(host, nullptr);
  host[0] = 0x34;
  EXPECT_EQ(memory.readByte(coprocessor + 0x18), 0x34) << "the program can write it";
}

TEST(CardXbe, BiosExtensionDescribesTheAdapters) {
  std::unique_ptr<VirtualPc> pc = Pc("xbe-pair");
  AddressSpace& memory = pc->memory();
  const uint32_t block = 0x20000;
  svga::RealModeCallStruct call = Call(*pc, 0x10, 0x4E00, 0, 0, 0x2000, 0);
  // AL = 4Eh says the extension is there and AH = 0 that the call worked; a failure gives AH = 1,
  // thus 014Eh.
  EXPECT_EQ(call.eax & 0xFFFF, 0x004Eu);
  EXPECT_EQ(memory.readByte(block), 'V');
  EXPECT_EQ(memory.readByte(block + 3), 'A');
  EXPECT_EQ(memory.readWord(block + 0x04), 0x0100);
  EXPECT_EQ(memory.readWord(block + 0x0E), 2);

  // CX counts adapters from 0, so 1 asks for the second. DI = 10h moves its block, and the offsets
  // below add that 10h.
  call = Call(*pc, 0x10, 0x4E01, 0, 1, 0x2000, 0x10);
  EXPECT_EQ(call.eax & 0xFFFF, 0x004Eu);
  EXPECT_EQ(memory.readWord(block + 0x10 + 0x02), 0x8FDA);
  EXPECT_EQ(memory.readDword(block + 0x10 + 0x0C), 0xCBD8u);
  EXPECT_EQ(memory.readWord(block + 0x10 + 0x10), 0x2130);
  EXPECT_EQ(memory.readDword(block + 0x10 + 0x12), 0x08C00000u);
  EXPECT_EQ(memory.readWord(block + 0x10 + 0x2C), 16);

  EXPECT_EQ(Call(*pc, 0x10, 0x4E01, 0, 2, 0x2000, 0).eax & 0xFFFF, 0x014Eu) << "no third";
  EXPECT_EQ(Call(*pc, 0x10, 0x4E00, 0, 0, 0xA000, 0).eax & 0xFFFF, 0x014Eu)
      << "a block outside conventional memory";
  // The segment is below A000h, but 9FFF0h + 20h = A0010h, so the check has to use the linear
  // address.
  EXPECT_EQ(Call(*pc, 0x10, 0x4E00, 0, 0, 0x9FFF, 0x20).eax & 0xFFFF, 0x014Eu);

  std::unique_ptr<VirtualPc> plain = Pc("xga");
  EXPECT_EQ(Call(*plain, 0x10, 0x4E00, 0, 0, 0x2000, 0).eax & 0xFFFF, 0x4E00u)
      << "no extension: AX unchanged";
}

}  // namespace
}  // namespace vpc::testing
