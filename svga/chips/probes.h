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
// S3 86C911 to Vision964. Leaves CR38 = 48h (the S3 registers unlocked).
int ProbeS3();
// NCR 77C21 to 77C32BLT.
int ProbeNcr();
// MXIC MX86000 and MX86010.
int ProbeMxic();
// Oak OTI-037C to 077, and the OTI-083/087.
int ProbeOak();
// IIT AGX (Trident-type VGA core, version 2, and the aperture index at 2168h).
int ProbeIit();

// Avance Logic 2101 and 2228 (CR1A bit 4 unlocks CR19), and the 2301 (CR0B bits 4-5).
int ProbeAvanceLogic2101();
int ProbeAvanceLogic2301();
// Ahead V5000A and V5000B (GR0F = 20h unlocks GR0C).
int ProbeAhead();
// RealTek RTG3103, 3105 and 3106.
int ProbeRealTek();
// Primus P2000.
int ProbePrimus();
// Trident 8800 to 9400 (SR0B version, SR0E bit 1 inverted in the new register mode).
// Leaves the chip in the old register mode, as restoring SR0B (a write) does.
int ProbeTrident();

// The memory code of bits 0-1 that several of these chips keep: 1 = 512 KB, 2 = 1 MB,
// 3 = 2 MB; 0 leaves `unchanged_kb`.
inline int TwoBitMemoryKb(int code, int unchanged_kb) {
  switch (code & 3) {
    case 1: return 512;
    case 2: return 1024;
    case 3: return 2048;
    default: return unchanged_kb;
  }
}

// ATI Mach64, by its scratch register; puts the scratch register back and leaves GR50/GR51
// enabling the extended registers at 1CEh, where ExtPort points.
int ProbeAtiMach64();
// ATI 18800, 28800 and Mach32, by the signature and revision byte of ATI's BIOS.
int ProbeAti();
// Genoa's GVGA boards, by the signature of Genoa's BIOS; boards on Tseng chips are left to
// the Tseng probe.
int ProbeGenoa();
// Tseng Labs ET3000, ET4000 and ET4000/W32; puts the extension key (3BFh, CrtcPort + 4)
// back as it found it.
int ProbeTseng();
// Video Seven, by the ID in CR1F; names and rejects the chips its set-up cannot drive.
// Reads the memory size from the BIOS's 6F07h answer.
int ProbeVideo7();
// Everex boards on the Everex chip, known by their video BIOS answer to AX = 7000h.
int ProbeEverex();
// UMC 85C408: SR06 opens with ACh at 3BFh (and not with the Tseng key 03h).
int ProbeUmc();
// Hualon HMC86304.
int ProbeHmc();
// Weitek 5086/5186/5286, and P9000 boards by the "VIPER" text of their BIOS. Leaves a
// Weitek chip unlocked: SR11 bit 5 moves only on the third SR11 write in a row, and the
// restoring write is a single one.
int ProbeWeitek();
// XGA adapters on the system board and in the Micro Channel slots, through the system
// BIOS's adapter setup (interrupt 15h C400h-C402h, port 94h for the system board); the
// last adapter with a display sets the fields. Leaves each slot out of setup mode and the
// interrupts of the adapters it took off (io + 4 = 00h).
int ProbeXga();
// Adapters the XGA BIOS extension of the video BIOS describes (4E00h, 4E01h); the last
// one that answers sets the fields.
int ProbeXbe();

}  // namespace svga
