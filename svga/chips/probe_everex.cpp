// Everex: the board answers its own video BIOS call.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/video_bios.h"

namespace svga {
namespace {

constexpr int kEverexQuery = 0x7000;
constexpr uint32_t kEverexAnswer = 0x70;  // AL

// Boards built on another vendor's chip, whose own probe knows them better: the board
// number in bits 4-15 of DX.
constexpr uint32_t kOtherVendorsBoards[] = {0x678, 0x236, 0x620, 0x673, 0x629};

constexpr int kEverex = 430;

}  // namespace

int ProbeEverex() {
  VideoRegsIn.bx = 0;
  videoBiosCall(kEverexQuery);
  if ((VideoRegsOut.ax & 0xFF) != kEverexAnswer) return 0;
  const uint32_t board = (VideoRegsOut.dx & 0xFFFF) >> 4;
  for (uint32_t other : kOtherVendorsBoards) {
    if (board == other) return 0;
  }
  ChipIdentity& chip = chip_identity;
  switch ((VideoRegsOut.cx >> 14) & 3) {
    case 1: chip.VideoMemoryKb = 512; break;
    case 2: chip.VideoMemoryKb = 1024; break;
    case 3: chip.VideoMemoryKb = 2048; break;
    default: break;
  }
  chip.ChipId = kEverex;
  chip.ChipFamily = kFamilyEverex;
  chip.chipSetup = EverexSetup;
  chip.ChipFlags |= kChipProbeBits0F;
  return 1;
}

}  // namespace svga
