// Hualon HMC86304.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"

namespace svga {
namespace {

constexpr int kSrE7Configuration = 0xE7;
constexpr int kSrEEBank = 0xEE;
constexpr int kConfiguration512K = 0x10;  // SRE7 bit 4

constexpr int kHmc = 420;

}  // namespace

// The chip has no key: its configuration and bank registers, far above the VGA's
// sequencer, simply hold every bit.
int ProbeHmc() {
  if (!testIndexedByte(kSequencerPort, kSrE7Configuration) ||
      !testIndexedByte(kSequencerPort, kSrEEBank)) {
    return 0;
  }
  ChipIdentity& chip = chip_identity;
  if (readIndexed(kSequencerPort, kSrE7Configuration) & kConfiguration512K) {
    chip.VideoMemoryKb = 512;
  }
  chip.ChipFamily = kFamilyHmc;
  chip.ChipId = kHmc;
  chip.chipSetup = HmcSetup;
  chip.ChipFlags |= kChipProbeBits0F;
  return 1;
}

}  // namespace svga
