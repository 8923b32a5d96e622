// The vendor probes that DetectChipset runs.
//
// Each returns nonzero when it recognised its chip. On acceptance it sets ChipFamily,
// ChipId, chipSetup (or leaves it null), its bits of ChipFlags byte 2 and, where its chip
// tells, ChipSubversion, VideoMemoryKb, ExtPort and SetupPort. It restores the registers
// it changed for the test, except the few a chip needs left unlocked (noted per probe).
// A probe that rejects returns 0; identity fields it wrote before deciding stay written.
#pragma once

namespace svga {

// Cirrus Logic GD-54xx and GD-62x5. Leaves SR06 = 12h (extensions unlocked) once SR06 has
// answered the unlock key.
int ProbeCirrus54();
// Cirrus Logic GD-64xx and GD-5410.
int ProbeCirrus64();
// Cirrus Logic GD-5x0, GD-6x0 and the Video Seven OEM chip.
int ProbeCirrusEarly();
// Western Digital (Paradise) PVGA1A and WD90Cxx. Leaves the flat-panel unlock CR34 as it
// set it on the 90C20/20A/22.
int ProbeWesternDigital();
// Chips & Technologies 82C45x and 655xx. Leaves port 103h bit 7 (XR registers enabled) set.
int ProbeChipsTech();
// Compaq AVGA, AV Port and QVision.
int ProbeCompaq();

}  // namespace svga
