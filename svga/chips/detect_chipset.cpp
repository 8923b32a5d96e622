/*
 * Runs a fixed table of vendor probes and stops at the first one that returns nonzero. The probes
 * write their findings straight into the shared chip_identity, so DetectChipset gives memory size,
 * family and CRTC port their starting values before the loop. The family name is looked up last,
 * from the family the accepting probe left there.
 */
#include "svga/chips/detect_chipset.h"

#include <cstring>

#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

// Genoa turns down boards from ID 33h on, so Tseng has to come after it to get its turn at them.
constexpr ProbeStep kProbeOrder[] = {
    {"Avance Logic 2101/2228", ProbeAvanceLogic2101},
    {"Avance Logic 2301", ProbeAvanceLogic2301},
    {"Ahead", ProbeAhead},
    {"ATI Mach64", ProbeAtiMach64},
    {"ATI", ProbeAti},
    {"Cirrus Logic 64xx", ProbeCirrus64},
    {"Cirrus Logic early chips", ProbeCirrusEarly},
    {"Chips & Technologies", ProbeChipsTech},
    {"Compaq", ProbeCompaq},
    {"Everex", ProbeEverex},
    {"UMC", ProbeUmc},
    {"Genoa", ProbeGenoa},
    {"HMC", ProbeHmc},
    {"MXIC", ProbeMxic},
    {"NCR", ProbeNcr},
    {"Oak", ProbeOak},
    {"Primus", ProbePrimus},
    {"Western Digital", ProbeWesternDigital},
    {"RealTek", ProbeRealTek},
    {"S3", ProbeS3},
    {"Trident", ProbeTrident},
    {"Tseng", ProbeTseng},
    {"Video7", ProbeVideo7},
    {"Weitek", ProbeWeitek},
    {"XGA", ProbeXga},
    {"XBE", ProbeXbe},
    {"IIT", ProbeIit},
    {"Cirrus Logic 54xx/62x5", ProbeCirrus54},
};

constexpr int kStartingMemoryKb = 256;

}  // namespace

std::span<const ProbeStep> ProbeOrder() { return kProbeOrder; }

int32_t CurrentCrtcPort() {
  return (InByte(kMiscOutputReadPort) & 0x01) ? kColourCrtcPort : kMonoCrtcPort;
}

int DetectChipset() {
  ChipIdentity& chip = chip_identity;
  chip.VideoMemoryKb = kStartingMemoryKb;
  chip.ChipFamily = kFamilyEga;
  // The name always describes this detection's result.
  chip.ChipFamilyName[0] = '\0';
  // Must precede the loop: the Avance Logic probe, first in the table, already reaches CR1A
  // through this port.
  chip.CrtcPort = CurrentCrtcPort();

  for (const ProbeStep& step : kProbeOrder) {
    if (step.probe == nullptr || step.probe() == 0) continue;
    const char* name = ChipFamilyNameOf(chip.ChipFamily);
    if (name != nullptr) {
      // strncpy adds no terminator when the name fills the count, hence the explicit one after it.
      std::strncpy(chip.ChipFamilyName, name, sizeof(chip.ChipFamilyName) - 1);
      chip.ChipFamilyName[sizeof(chip.ChipFamilyName) - 1] = '\0';
    }
    return 1;
  }
  return 0;
}

}  // namespace svga
