// RealTek RTG3103, 3105 and 3106, and the Primus P2000.
//
// Both keep their bank registers on ports 3D6h and 3D7h, which no lock guards; the RealTek
// chips add CR1F and tell their version in CR1A bits 6-7, the Primus answers with GR3D.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"

namespace svga {
namespace {

constexpr int kBankPort0 = 0x3D6;
constexpr int kBankPort1 = 0x3D7;

constexpr int kCr1AVersion = 0x1A;
constexpr int kCr1EMemory = 0x1E;
constexpr int kCr1FExtension = 0x1F;
constexpr int kRealTekIds[4] = {211, 212, 213, 210};  // by CR1A bits 6-7
constexpr int kRealTek3103 = 211;

constexpr int kGr3DPrimus = 0x3D;
constexpr int kPrimus2000 = 310;
constexpr int kPrimusMemoryKb = 2048;

int Crtc() { return chip_identity.CrtcPort; }

// The RTG3103 codes 768 KB as 2; the later chips count in powers of two.
int RealTekMemoryKb(int chip_id, int code, int unchanged_kb) {
  if (chip_id != kRealTek3103) return TwoBitMemoryKb(code, unchanged_kb);
  switch (code & 3) {
    case 1: return 512;
    case 2: return 768;
    case 3: return 1024;
    default: return unchanged_kb;
  }
}

}  // namespace

int ProbeRealTek() {
  if (!testIndexedBits(Crtc(), kCr1FExtension, 0x3F) || !testPortBits(kBankPort0, 0x0F) ||
      !testPortBits(kBankPort1, 0x0F)) {
    return 0;
  }
  ChipIdentity& chip = chip_identity;
  chip.ChipFamily = kFamilyRealTek;
  const int version = readIndexed(Crtc(), kCr1AVersion) >> 6;
  chip.ChipSubversion = version;
  chip.ChipId = kRealTekIds[version];
  chip.VideoMemoryKb =
      RealTekMemoryKb(chip.ChipId, readIndexed(Crtc(), kCr1EMemory), chip.VideoMemoryKb);
  chip.ChipFlags |= kChipProbeBits0F;
  chip.chipSetup = RealTekSetup;
  return 1;
}

int ProbePrimus() {
  if (!testIndexedBits(kGraphicsPort, kGr3DPrimus, 0x3F) || !testPortBits(kBankPort0, 0x1F) ||
      !testPortBits(kBankPort1, 0x1F)) {
    return 0;
  }
  ChipIdentity& chip = chip_identity;
  chip.ChipId = kPrimus2000;
  chip.ChipFamily = kFamilyPrimus;
  chip.VideoMemoryKb = kPrimusMemoryKb;
  chip.ChipFlags |= kChipProbeBits0F;
  chip.chipSetup = PrimusSetup;
  return 1;
}

}  // namespace svga
