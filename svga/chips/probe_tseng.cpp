// Tseng Labs ET3000, ET4000 and the ET4000/W32 family.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

// The extension key: 03h to the Hercules compatibility port, then A0h to the display mode
// control port (CrtcPort + 4).
constexpr uint16_t kHerculesPort = 0x3BF;
constexpr uint8_t kHerculesKey = 0x03;
constexpr uint8_t kModeControlKey = 0xA0;
constexpr uint16_t kSegmentSelectPort = 0x3CD;
constexpr uint16_t kSegmentSelect2Port = 0x3CB;  // W32: bank bits 4-5
constexpr uint16_t kImaIndexPort = 0x217A;
constexpr uint16_t kImaDataPort = 0x217B;
constexpr uint8_t kImaId = 0xEC;

constexpr int kCr1BEt3000 = 0x1B;  // ET3000 horizontal overflow: the ET4000 does not decode it
constexpr int kCr32RasCas = 0x32;
constexpr int kCr33ExtendedStart = 0x33;
constexpr int kCr37Configuration = 0x37;

constexpr int kTseng3000 = 330;
constexpr int kTseng4000 = 331;
constexpr int kW32Unknown = 332;
constexpr int kW32 = 333;
constexpr int kW32i = 334;
constexpr int kW32p = 335;

// The W32 chips by the chip type in the high nibble of IMA register ECh.
int W32Id(int id) {
  if (id & 0x80) return kW32Unknown;
  switch (id >> 4) {
    case 0: return kW32;
    case 1:
    case 3:
    case 4: return kW32i;
    default: return kW32p;
  }
}

// CR37 bits 0-1; 0 leaves the estimate as it is.
void Et4000Memory() {
  switch (readIndexed(chip_identity.CrtcPort, kCr37Configuration) & 3) {
    case 1: chip_identity.VideoMemoryKb = 256; break;
    case 2: chip_identity.VideoMemoryKb = 512; break;
    case 3: chip_identity.VideoMemoryKb = 1024; break;
    default: break;
  }
}

int IdentifyW32() {
  ChipIdentity& chip = chip_identity;
  chip.ChipFamily = kFamilyEt4W32;
  OutByte(kImaIndexPort, kImaId);
  const int id = InByte(kImaDataPort);
  chip.ChipSubversion = id;
  chip.ChipId = W32Id(id);
  Et4000Memory();
  // The W32i and W32p fit 2 MB as interleaved banks.
  if ((chip.ChipId == kW32i || chip.ChipId == kW32p) &&
      (readIndexed(chip.CrtcPort, kCr32RasCas) & 0x80)) {
    chip.VideoMemoryKb *= 2;
  }
  chip.ChipFlags |= kChipProbeBits0F;
  chip.chipSetup = TsengSetup;
  return 1;
}

int IdentifyTseng() {
  ChipIdentity& chip = chip_identity;
  (void)InByte(static_cast<uint16_t>(chip.CrtcPort + 6));
  if (testIndexedByte(kColourCrtcPort, kCr1BEt3000)) {
    chip.ChipFamily = kFamilyEt3000;
    chip.ChipId = kTseng3000;
    chip.VideoMemoryKb = 512;
    chip.chipSetup = TsengSetup;
    chip.ChipFlags |= kChipProbeBits0F;
    return 1;
  }
  if (!testIndexedBits(chip.CrtcPort, kCr33ExtendedStart, 0x0F)) return 0;
  if (testPortBits(kSegmentSelect2Port, 0x33)) return IdentifyW32();
  chip.ChipFamily = kFamilyEt4000;
  chip.ChipId = kTseng4000;
  Et4000Memory();
  chip.ChipFlags |= kChipProbeBits07;
  chip.chipSetup = TsengSetup;
  return 1;
}

}  // namespace

int ProbeTseng() {
  const uint16_t mode_control = static_cast<uint16_t>(chip_identity.CrtcPort + 4);
  const uint8_t saved_hercules = InByte(kHerculesPort);
  const uint8_t saved_mode_control = InByte(mode_control);
  OutByte(kHerculesPort, kHerculesKey);
  OutByte(mode_control, kModeControlKey);
  const int result = testPortBits(kSegmentSelectPort, 0x3F) ? IdentifyTseng() : 0;
  OutByte(mode_control, saved_mode_control);
  OutByte(kHerculesPort, saved_hercules);
  return result;
}

}  // namespace svga
