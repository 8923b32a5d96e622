// UMC 85C408.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

constexpr uint16_t kKeyPort = 0x3BF;
// 03h is the Tseng key at the same port: a chip that opens SR06 with it is not a UMC.
constexpr uint8_t kTsengKey = 0x03;
constexpr uint8_t kUmcKey = 0xAC;
constexpr int kSr06Bank = 0x06;
constexpr int kSr07Configuration = 0x07;

constexpr int kUmc408 = 390;

}  // namespace

int ProbeUmc() {
  const uint8_t saved_key = InByte(kKeyPort);
  auto finish = [saved_key](int result) {
    OutByte(kKeyPort, saved_key);
    return result;
  };
  OutByte(kKeyPort, kTsengKey);
  if (testIndexedByte(kSequencerPort, kSr06Bank)) return finish(0);
  OutByte(kKeyPort, kUmcKey);
  if (!testIndexedByte(kSequencerPort, kSr06Bank)) return finish(0);

  ChipIdentity& chip = chip_identity;
  chip.ChipId = kUmc408;
  chip.ChipFamily = kFamilyUmc;
  switch (readIndexed(kSequencerPort, kSr07Configuration) >> 6) {
    case 1: chip.VideoMemoryKb = 512; break;
    case 2:
    case 3: chip.VideoMemoryKb = 1024; break;
    default: break;
  }
  chip.ChipFlags |= kChipProbeBits0F;
  chip.chipSetup = UmcSetup;
  return finish(1);
}

}  // namespace svga
