// Oak Technology OTI-037C, 057, 067, 077 and the OTI-083/087.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

constexpr int kOakIndexPort = 0x3DE;
constexpr int kOak00Id = 0x00;
constexpr int kOak02Memory = 0x02;
constexpr int kOak0DMisc = 0x0D;
constexpr int kOak23ReadBank = 0x23;

// The 083/087: memory in OAK 02 bits 1-2, the 083 with OAK 00 bit 1.
void IdentifyOak87() {
  ChipIdentity& chip = chip_identity;
  switch ((readIndexed(kOakIndexPort, kOak02Memory) >> 1) & 3) {
    case 1: chip.VideoMemoryKb = 512; break;
    case 2: chip.VideoMemoryKb = 1024; break;
    case 3: chip.VideoMemoryKb = 2048; break;
    default: break;
  }
  chip.ChipFamily = kFamilyOak87;
  chip.ChipId = (readIndexed(kOakIndexPort, kOak00Id) & 0x02) ? 205 : 206;
  chip.chipSetup = Oak87Setup;
}

// The older chips name themselves in bits 5-7 of the index port.
void IdentifyOlderOak() {
  ChipIdentity& chip = chip_identity;
  const int version = InByte(kOakIndexPort) >> 5;
  chip.ChipSubversion = version;
  constexpr int kByVersion[] = {201, 200, 203, 200, 200, 204, 200, 202};
  chip.ChipId = kByVersion[version & 7];
  switch ((readIndexed(kOakIndexPort, kOak0DMisc) >> 6) & 3) {
    case 1:
    case 3: chip.VideoMemoryKb = 1024; break;
    case 2: chip.VideoMemoryKb = 512; break;
    default: break;
  }
  chip.ChipFamily = kFamilyOak;
  chip.chipSetup = OakSetup;
}

}  // namespace

int ProbeOak() {
  if (!testIndexedBits(kOakIndexPort, kOak0DMisc, 0x38)) return 0;
  chip_identity.ChipFlags |= kChipProbeBits0F;
  // Only the 083/087 decode six index bits: elsewhere OAK 23 is OAK 03, which holds nothing.
  if (testIndexedBits(kOakIndexPort, kOak23ReadBank, 0x1F)) {
    IdentifyOak87();
  } else {
    IdentifyOlderOak();
  }
  return 1;
}

}  // namespace svga
