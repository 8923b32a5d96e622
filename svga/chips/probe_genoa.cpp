// Genoa Systems boards, by the signature of Genoa's BIOS.
#include "svga/chips/bios_rom.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"

namespace svga {
namespace {

constexpr uint32_t kRomSignaturePointer = 0x37;
constexpr uint8_t kSignatureFirst = 0x77;
// The boards from ID 33h on carry Tseng chips, which the Tseng probe names.
constexpr uint8_t kFirstTsengBoard = 0x33;

}  // namespace

int ProbeGenoa() {
  // A signed pointer from the start of the ROM.
  const int16_t pointer = static_cast<int16_t>(VideoRomWord(kRomSignaturePointer));
  const uint32_t at = static_cast<uint32_t>(int32_t{pointer});
  const uint16_t tail = VideoRomWord(at + 2);
  if (VideoRomByte(at) != kSignatureFirst || (tail != 0x6699 && tail != 0x9966)) return 0;

  ChipIdentity& chip = chip_identity;
  const uint8_t board = VideoRomByte(at + 1);
  switch (board) {
    case 0x00: chip.ChipId = 304; break;
    case 0x11:
      chip.ChipId = 305;
      chip.VideoMemoryKb = 512;
      break;
    case 0x22: chip.ChipId = 303; break;
    default: break;
  }
  if (board >= kFirstTsengBoard) return 0;
  chip.ChipFamily = kFamilyGenoa;
  chip.chipSetup = GenoaSetup;
  chip.ChipFlags |= kChipProbeBits0F;
  return 1;
}

}  // namespace svga
