// The chip identity: what chipset detection found, and the chip's set-up routine.
//
// One record, zero at program start, filled by DetectChipset and its vendor probes and read
// by the test driver and the banking set-up.
#pragma once

#include <cstdint>

namespace svga {

/// Programs the chip's own bank switching for the requested banking method.
using ChipSetupRoutine = void (*)();

// ChipFlags, byte by byte (byte 0 least significant).
// Byte 0, written by the set-up routine.
inline constexpr uint32_t kChipDualBanks = 0x10;          ///< two bank registers programmed
inline constexpr uint32_t kChipSeparateReadWrite = 0x20;  ///< a read bank and a write bank
// Byte 2, written by the probe on acceptance: bit 0 asks for the chip's own bank routines
// to become the active ones; most probes set all four bits, some the low three.
/// Asks that the chip's own routines become the active ones.
inline constexpr uint32_t kChipOwnBankRoutines = 0x00010000;
/// Byte 2, bits 0-2: what some probes set.
inline constexpr uint32_t kChipProbeBits07 = 0x00070000;
/// Byte 2, bits 0-3: what most probes set.
inline constexpr uint32_t kChipProbeBits0F = 0x000F0000;
// Byte 3, the banking-method requests.
/// The banking asked for: try 64 KB banks.
inline constexpr uint32_t MethodAttempt64K = 0x80000000;
/// The banking asked for: the simplest the chip has.
inline constexpr uint32_t MethodSimplest = 0x40000000;

/// Room for the longest family name (8 characters) and its terminator.
inline constexpr int kFamilyNameSize = 9;

/// What chipset detection found.
struct ChipIdentity {
  int32_t ChipFamily = 0;                     ///< index into the family-name table
  int32_t ChipId = 0;                         ///< full-name code, printed as the version number
  int32_t ChipSubversion = 0;                 ///< the raw revision or ID value the probe read
  int32_t VideoMemoryKb = 0;                  ///< the probe's estimate
  char ChipFamilyName[kFamilyNameSize] = {};  ///< copy made when detection succeeds
  ChipSetupRoutine chipSetup = nullptr;       ///< programs the chip's own banking, or null
  int32_t CrtcPort = 0;                       ///< 3D4h or 3B4h, from Misc Output bit 0
  int32_t ExtPort = 0;        ///< index port of a vendor register file outside the VGA
  int32_t SetupPort = 0;      ///< Chips & Technologies setup-control port that answered
  int32_t CoprocSegment = 0;  ///< XGA, XBE, IIT: segment of the coprocessor registers
  uint32_t ApertureBase = 0;  ///< XGA, XBE, IIT: physical address of the memory aperture
  uint32_t ChipFlags = 0;     ///< set-up results, probe bits and method requests (kChip*, Method*)
};

/// The detected chip.
extern ChipIdentity chip_identity;

}  // namespace svga
