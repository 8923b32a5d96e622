// Chips & Technologies 82C45x and 655xx.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"
#include "svga/chips/video_bios.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

constexpr int kGetControllerInfo = 0x5F00;  // int 10h: AL = 5Fh when supported, BH = memory
constexpr int kSetupPorts[] = {0x46E8, 0x94, 0x3C3};
constexpr int kSetupMode = 0x10;  // setup-control bit 4
constexpr uint16_t kExtendedEnablePort = 0x103;
constexpr uint16_t kGlobalIdPort = 0x104;
constexpr int kGlobalId = 0xA5;
constexpr int kXrEnable = 0x80;       // 103h bit 7
constexpr int kXrAtMonoPorts = 0x40;  // 103h bit 6
constexpr int kXr00Version = 0x00;
constexpr int kXr04Memory = 0x04;

constexpr int kChipsUnknown = 160;
constexpr int kChips65510 = 170;

// Both ends of the version range are inclusive.
struct VersionEntry {
  int first, last, chip_id, family;
};

// The ranges do not overlap, so their order does not matter and at most one entry matches.
// Versions in the gaps, such as B0h or D1h, stay kChipsUnknown and are refused.
constexpr VersionEntry kVersions[] = {
    {0x00, 0x0F, 162, kFamilyCT451}, {0x10, 0x1F, 163, kFamilyCT452},
    {0x20, 0x2F, 165, kFamilyCT451}, {0x30, 0x3F, 164, kFamilyCT453},
    {0x40, 0x4F, 161, kFamilyCT453}, {0x50, 0x5F, 166, kFamilyCT451},
    {0x60, 0x6F, 167, kFamilyCT451}, {0x70, 0x7F, 168, kFamilyCT453},
    {0x80, 0x8F, 169, kFamilyCT453}, {0xC0, 0xCF, 169, kFamilyCT453},
    {0x90, 0x9F, 170, kFamilyCT453}, {0xD0, 0xD0, 171, kFamilyCT453},
    {0xD8, 0xD8, 172, kFamilyCT453},
};

int InPort(int port) { return InByte(static_cast<uint16_t>(port)); }

// A setup-control port answers when the global ID appears at 104h only in setup mode.
// The port is given back its old value either way.
bool SetupPortAnswers(int port) {
  // Stored before the test; since the search stops at the first port that answers, this holds the
  // right one afterwards.
  chip_identity.SetupPort = port;
  const int saved = InPort(port);
  bool answered = false;
  modifyPort(port, kSetupMode, 0);
  // An ID already visible with setup mode off proves nothing about this port, so it does not count
  // as an answer.
  if (InPort(kGlobalIdPort) != kGlobalId) {
    modifyPort(port, kSetupMode, kSetupMode);
    answered = InPort(kGlobalIdPort) == kGlobalId;
  }
  OutByte(static_cast<uint16_t>(port), static_cast<uint8_t>(saved));
  return answered;
}

}  // namespace

int ProbeChipsTech() {
  videoBiosCall(kGetControllerInfo);
  // The call must be acknowledged in AL, and a memory code of 8 or more in BH is refused too,
  // before any port is touched.
  if ((VideoRegsOut.ax & 0xFF) != 0x5F || ((VideoRegsOut.bx >> 8) & 0xFF) >= 8) return 0;

  bool answered = false;
  for (int port : kSetupPorts) {
    answered = SetupPortAnswers(port);
    if (answered) break;
  }
  if (!answered) return 0;

  ChipIdentity& chip = chip_identity;
  // Turn the XR registers on; the chip's own code relies on their staying on.
  modifyPort(chip.SetupPort, kSetupMode, kSetupMode);
  // 103h is accessed between entering and leaving setup mode. The old value is kept with bit 7
  // added, so bit 6 still tells which port pair the XR registers use.
  const int enable = InPort(kExtendedEnablePort);
  OutByte(kExtendedEnablePort, static_cast<uint8_t>(enable | kXrEnable));
  modifyPort(chip.SetupPort, kSetupMode, 0);
  chip.ExtPort = (enable & kXrAtMonoPorts) ? 0x3B6 : 0x3D6;

  // Readable only once the XR registers are enabled and ExtPort is chosen.
  const int version = readIndexed(chip.ExtPort, kXr00Version);
  chip.ChipSubversion = version;
  chip.ChipFamily = kFamilyCT451;
  chip.ChipId = kChipsUnknown;
  for (const VersionEntry& entry : kVersions) {
    if (version >= entry.first && version <= entry.last) {
      chip.ChipId = entry.chip_id;
      chip.ChipFamily = entry.family;
    }
  }

  const int memory_code = readIndexed(chip.ExtPort, kXr04Memory) & 3;
  // The two groups read codes 0 and 3 differently. Up to the 65510, code 3 means 1024 KB and 0
  // keeps the estimate; above it, 0 means 1024 KB and 3 keeps the estimate. Version D0h gives ID
  // 171, so its code 0 yields 1024 KB.
  if (chip.ChipId <= kChips65510) {
    if (memory_code == 1) chip.VideoMemoryKb = 512;
    if (memory_code >= 2) chip.VideoMemoryKb = 1024;
  } else {
    if (memory_code == 1) chip.VideoMemoryKb = 512;
    if (memory_code == 0 || memory_code == 2) chip.VideoMemoryKb = 1024;
  }
  if (chip.ChipId == kChipsUnknown) return 0;

  chip.chipSetup = ChipsTechSetup;
  chip.ChipFlags |= kChipProbeBits0F;
  return 1;
}

}  // namespace svga
