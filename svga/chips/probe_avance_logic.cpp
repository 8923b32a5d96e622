// Avance Logic 2101, 2228 and 2301.
//
// CR1A bit 4 is the lock: while it is clear the extension registers ignore writes. The
// 2101/2228 answer with CR19; the 2301 locks CR0B bits 4-5 instead, and its CR1A low bits
// are a read-only revision, which keeps the first probe off it.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"

namespace svga {
namespace {

constexpr int kCr0BCursorEnd = 0x0B;
constexpr int kCr19Extension = 0x19;
constexpr int kCr1ALock = 0x1A;
constexpr int kCr1EMemory = 0x1E;
constexpr int kUnlockBit = 0x10;
constexpr int kIdBits2228 = 2;  // CR1A bits 6-7

constexpr int kAvance2101 = 270;
constexpr int kAvance2228 = 271;
constexpr int kAvance2301 = 272;

int Crtc() { return chip_identity.CrtcPort; }

// Locked, the test register must refuse `mask`; unlocked, take it. CR1A is restored either
// way by the caller.
bool LockedThenOpen(int index, int mask, int saved_lock) {
  writeIndexed(Crtc(), kCr1ALock, saved_lock & ~kUnlockBit);
  if (testIndexedBits(Crtc(), index, mask)) return false;
  writeIndexed(Crtc(), kCr1ALock, saved_lock | kUnlockBit);
  return testIndexedBits(Crtc(), index, mask);
}

void Accept(int chip_id, ChipSetupRoutine setup) {
  ChipIdentity& chip = chip_identity;
  chip.ChipId = chip_id;
  chip.ChipFamily = kFamilyAvanceLogic;
  chip.chipSetup = setup;
  chip.ChipFlags |= kChipProbeBits0F;
  chip.VideoMemoryKb = TwoBitMemoryKb(readIndexed(Crtc(), kCr1EMemory), chip.VideoMemoryKb);
}

}  // namespace

int ProbeAvanceLogic2101() {
  const int saved_lock = readIndexed(Crtc(), kCr1ALock);
  int result = 0;
  if (LockedThenOpen(kCr19Extension, 0xFF, saved_lock) &&
      testIndexedBits(Crtc(), kCr1ALock, 0x3F)) {
    const bool is_2228 = (readIndexed(Crtc(), kCr1ALock) >> 6) == kIdBits2228;
    Accept(is_2228 ? kAvance2228 : kAvance2101, AvanceLogic2101Setup);
    result = 1;
  }
  writeIndexed(Crtc(), kCr1ALock, saved_lock);
  return result;
}

int ProbeAvanceLogic2301() {
  const int saved_lock = readIndexed(Crtc(), kCr1ALock);
  int result = 0;
  if (LockedThenOpen(kCr0BCursorEnd, 0x30, saved_lock)) {
    Accept(kAvance2301, AvanceLogic2301Setup);
    result = 1;
  }
  writeIndexed(Crtc(), kCr1ALock, saved_lock);
  return result;
}

}  // namespace svga
