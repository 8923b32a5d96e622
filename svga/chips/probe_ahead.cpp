// Ahead V5000A and V5000B.
//
// GR0F is the key (20h opens GR0C and the other extensions) and its low nibble the chip
// revision: 0 for the A, 1 for the B. GR1F bits 0-1 hold the memory strap.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"

namespace svga {
namespace {

constexpr int kGr0CControl = 0x0C;
constexpr int kGr0FKey = 0x0F;
constexpr int kGr1FMemory = 0x1F;
constexpr int kLocked = 0x00;
constexpr int kUnlocked = 0x20;
constexpr int kTestBits = 0xFB;

constexpr int kAheadA = 260;
constexpr int kAheadB = 261;

}  // namespace

int ProbeAhead() {
  const int saved_key = readIndexed(kGraphicsPort, kGr0FKey);
  auto finish = [saved_key](int result) {
    writeIndexed(kGraphicsPort, kGr0FKey, saved_key);
    return result;
  };
  writeIndexed(kGraphicsPort, kGr0FKey, kLocked);
  if (testIndexedBits(kGraphicsPort, kGr0CControl, kTestBits)) return finish(0);
  writeIndexed(kGraphicsPort, kGr0FKey, kUnlocked);
  if (!testIndexedBits(kGraphicsPort, kGr0CControl, kTestBits)) return finish(0);

  ChipIdentity& chip = chip_identity;
  int family = 0;
  switch (readIndexed(kGraphicsPort, kGr0FKey) & 0x0F) {
    case 0:
      chip.ChipId = kAheadA;
      family = kFamilyAheadA;
      break;
    case 1:
      chip.ChipId = kAheadB;
      family = kFamilyAheadB;
      break;
    default: break;
  }
  // Codes 0 and 2 leave the estimate as it was.
  switch (readIndexed(kGraphicsPort, kGr1FMemory) & 3) {
    case 1: chip.VideoMemoryKb = 512; break;
    case 3: chip.VideoMemoryKb = 1024; break;
    default: break;
  }
  if (family == 0) return finish(0);
  chip.ChipFamily = family;
  chip.chipSetup = AheadSetup;
  chip.ChipFlags |= kChipProbeBits0F;
  return finish(1);
}

}  // namespace svga
