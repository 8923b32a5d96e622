// The family-name table, the full-name table and the name lookup.
#pragma once

#include <cstdint>

namespace svga {

// Family codes that the code refers to by name (the table lists them all).
/// EGA; also the family while no probe has recognised a chip.
inline constexpr int32_t kFamilyEga = 0;
inline constexpr int32_t kFamilyCT451 = 2;           ///< Chips & Technologies 82C451
inline constexpr int32_t kFamilyCT452 = 3;           ///< Chips & Technologies 82C452
inline constexpr int32_t kFamilyCT453 = 4;           ///< Chips & Technologies 82C453
inline constexpr int32_t kFamilyWesternDigital = 5;  ///< Western Digital / Paradise
inline constexpr int32_t kFamilyVideo7 = 6;          ///< Headland Video Seven
inline constexpr int32_t kFamilyEt3000 = 7;          ///< Tseng Labs ET3000
inline constexpr int32_t kFamilyEt4000 = 8;          ///< Tseng Labs ET4000
inline constexpr int32_t kFamilyTrident8800BR = 9;   ///< Trident 8800BR
inline constexpr int32_t kFamilyTrident8800CS = 10;  ///< Trident 8800CS
inline constexpr int32_t kFamilyAti18800 = 13;       ///< ATI 18800
inline constexpr int32_t kFamilyAti28800 = 14;       ///< ATI 28800
inline constexpr int32_t kFamilyGenoa = 15;          ///< Genoa
inline constexpr int32_t kFamilyOak = 16;          ///< Oak Technology, the chips before the OTI-087
inline constexpr int32_t kFamilyCirrus = 17;       ///< Cirrus Logic, the chips before the 54xx
inline constexpr int32_t kFamilyAheadA = 18;       ///< Ahead, version A
inline constexpr int32_t kFamilyAheadB = 19;       ///< Ahead, version B
inline constexpr int32_t kFamilyNcr = 20;          ///< NCR
inline constexpr int32_t kFamilyS3 = 23;           ///< S3
inline constexpr int32_t kFamilyAvanceLogic = 24;  ///< Avance Logic
inline constexpr int32_t kFamilyMxic = 25;         ///< MXIC
inline constexpr int32_t kFamilyRealTek = 27;      ///< RealTek
inline constexpr int32_t kFamilyPrimus = 28;       ///< Primus
inline constexpr int32_t kFamilyCirrus54 = 29;     ///< Cirrus Logic 54xx
inline constexpr int32_t kFamilyCirrus64 = 30;     ///< Cirrus Logic 64xx
inline constexpr int32_t kFamilyXga = 33;          ///< IBM XGA
inline constexpr int32_t kFamilyCompaq = 34;       ///< Compaq
inline constexpr int32_t kFamilyIit = 35;          ///< IIT
inline constexpr int32_t kFamilyEt4W32 = 36;       ///< Tseng Labs ET4000/W32
inline constexpr int32_t kFamilyOak87 = 37;        ///< Oak Technology OTI-087
inline constexpr int32_t kFamilyMach32 = 38;       ///< ATI Mach32
inline constexpr int32_t kFamilyXbe = 41;          ///< VESA XGA BIOS extensions (XBE)
inline constexpr int32_t kFamilyEverex = 12;       ///< Everex
inline constexpr int32_t kFamilyWeitek = 31;       ///< Weitek
inline constexpr int32_t kFamilyP9000 = 32;        ///< Weitek P9000
inline constexpr int32_t kFamilyUmc = 39;          ///< UMC
inline constexpr int32_t kFamilyHmc = 40;          ///< HMC

/// Entries of ChipFamilyNames: the family codes 0 to 42.
inline constexpr int kFamilyNameCount = 43;

/// Indexed by ChipFamily.
extern const char* const ChipFamilyNames[kFamilyNameCount];

/// One record of the full-name table; the table ends with a record whose code is -1 and
/// whose name is null.
struct ChipNameRecord {
  const char* name;  ///< the chip's name, null in the closing record
  int16_t code;      ///< its full-name code (ChipId), -1 in the closing record
};

/// Records of ChipFullNames before its closing record.
inline constexpr int kFullNameCount = 156;
/// The full-name table, in no particular order, closed by a record of code -1.
extern const ChipNameRecord ChipFullNames[kFullNameCount + 1];

/// The name text of a full-name code, or null when the table has no record for it.
const char* ChipFullName(int32_t code);

/// The family name of a family code, or null outside the table.
const char* ChipFamilyNameOf(int32_t family);

}  // namespace svga
