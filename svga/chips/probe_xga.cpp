// XGA adapters on the Micro Channel: the slots' POS registers, read through the system
// BIOS's adapter setup.
#include <cstdint>

#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/platform/dpmi.h"
#include "svga/platform/interrupts.h"
#include "svga/platform/ports.h"
#include "svga/platform/real_mode.h"

namespace svga {
namespace {

constexpr int kSystemInterrupt = 0x15;
constexpr uint16_t kPosBaseQuery = 0xC400;
constexpr uint16_t kSlotSetup = 0xC401;
constexpr uint16_t kSlotEnable = 0xC402;
constexpr uint16_t kNoAnswer = 0xFFFF;

// The system board's video subsystem (slot 0) is put in setup through its own port.
constexpr uint16_t kSystemBoardSetupPort = 0x94;
constexpr uint8_t kVideoSetup = 0xDF;
constexpr uint8_t kVideoEnabled = 0xFF;
constexpr int kSlots = 10;

constexpr uint16_t kFirstXgaId = 0x8FD8;
constexpr uint16_t kLastXgaId = 0x8FDB;
constexpr uint16_t kXga2Id = 0x8FDA;
constexpr uint16_t kXgaId = 0x8FDB;
constexpr int kXgaNi = 381;
constexpr int kXgaOrg = 380;

constexpr uint16_t kIoBase = 0x2100;
constexpr uint8_t kMonitorIdRegister = 0x52;
constexpr uint8_t kNoDisplay = 0x0F;

struct SlotPos {
  uint16_t id = 0;
  uint8_t pos2 = 0, pos3 = 0, pos4 = 0, pos5 = 0;
};

void SlotCall(uint16_t function, int slot) {
  RealModeRegs regs;
  regs.ax = function;
  regs.bx = static_cast<uint16_t>(slot);
  RealModeInt(kSystemInterrupt, regs, regs);
}

// The slot's POS registers, with interrupts off only while the slot is in setup mode: an
// interrupt handler that reached an adapter then would find it unconfigured.
SlotPos ReadSlot(int slot, uint16_t pos_base) {
  SlotPos pos;
  InterruptsHeld off;
  if (slot == 0) {
    OutByte(kSystemBoardSetupPort, kVideoSetup);
  } else {
    SlotCall(kSlotSetup, slot);
  }
  pos.id = InWord(pos_base);
  pos.pos2 = InByte(static_cast<uint16_t>(pos_base + 2));
  pos.pos3 = InByte(static_cast<uint16_t>(pos_base + 3));
  pos.pos4 = InByte(static_cast<uint16_t>(pos_base + 4));
  pos.pos5 = InByte(static_cast<uint16_t>(pos_base + 5));
  if (slot == 0) {
    OutByte(kSystemBoardSetupPort, kVideoEnabled);
  } else {
    SlotCall(kSlotEnable, slot);
  }
  return pos;
}

// An adapter with a display on its cable: its fields replace those of any found before.
bool TakeAdapter(const SlotPos& pos) {
  ChipIdentity& chip = chip_identity;
  const int io = (pos.pos2 & 0x0E) * 8 + kIoBase;
  chip.ExtPort = io;
  OutByte(static_cast<uint16_t>(io + 10), kMonitorIdRegister);
  const uint8_t monitor = InByte(static_cast<uint16_t>(io + 11)) & 0x0F;
  if (monitor == 0 || monitor == kNoDisplay) return false;
  chip.ChipFamily = kFamilyXga;
  OutByte(static_cast<uint16_t>(io + 4), 0x00);  // its interrupts off
  if (pos.id == kXga2Id) chip.ChipId = kXgaNi;
  if (pos.id == kXgaId) chip.ChipId = kXgaOrg;
  chip.CoprocSegment = (pos.pos2 >> 4) * 0x200 | 0xC1C0 | ((pos.pos2 >> 1) & 7) * 8;
  chip.ApertureBase = ((uint32_t(pos.pos2) & 0x0E) | (uint32_t(pos.pos4) & 0xFE) * 8) * 0x200000;
  chip.ChipFlags |= kChipProbeBits07;
  chip.chipSetup = XgaSetup;
  return true;
}

}  // namespace

int ProbeXga() {
  uint16_t segment = 0;
  uint16_t offset = 0;
  getRealModeVector(kSystemInterrupt, segment, offset);
  if (segment == 0) return 0;

  RealModeRegs regs;
  regs.ax = kPosBaseQuery;
  regs.dx = kNoAnswer;
  RealModeInt(kSystemInterrupt, regs, regs);
  if (regs.carry != 0 || regs.dx == kNoAnswer) return 0;
  const uint16_t pos_base = regs.dx;

  int found = 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    const SlotPos pos = ReadSlot(slot, pos_base);
    if (pos.id >= kFirstXgaId && pos.id <= kLastXgaId && TakeAdapter(pos)) found = 1;
  }
  return found;
}

}  // namespace svga
