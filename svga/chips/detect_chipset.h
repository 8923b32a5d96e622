// Chipset detection: runs the vendor probes in their fixed order and fills chip_identity.
#pragma once

#include <cstdint>
#include <span>

namespace svga {

/// A vendor's probe: identifies its chip into chip_identity; nonzero when it did.
using ChipProbe = int (*)();

/// One step of the detection order.
struct ProbeStep {
  const char* vendor;  ///< the vendor the probe looks for
  ChipProbe probe;     ///< null: no probe for this vendor in the library yet; the step is skipped
};

/// The order in which the probes run; when two probes would accept one chip, the earlier
/// one decides.
std::span<const ProbeStep> ProbeOrder();

/// 1 when a probe recognised the chipset, 0 otherwise. Sets VideoMemoryKb to 256 and
/// ChipFamily to 0 first, and CrtcPort from Misc Output bit 0; on success copies the family
/// name into ChipFamilyName, which is empty otherwise.
int DetectChipset();

/// CrtcPort as Misc Output bit 0 (read at 3CCh) selects it: 3D4h or 3B4h.
int32_t CurrentCrtcPort();

}  // namespace svga
