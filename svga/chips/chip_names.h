// The family-name table, the full-name table and the name lookup.
#pragma once

#include <cstdint>

namespace svga {

// Family codes that the code refers to by name (the table lists them all).
inline constexpr int32_t kFamilyEga = 0;
inline constexpr int32_t kFamilyCT451 = 2;
inline constexpr int32_t kFamilyCT452 = 3;
inline constexpr int32_t kFamilyCT453 = 4;
inline constexpr int32_t kFamilyWesternDigital = 5;
inline constexpr int32_t kFamilyVideo7 = 6;
inline constexpr int32_t kFamilyEt3000 = 7;
inline constexpr int32_t kFamilyEt4000 = 8;
inline constexpr int32_t kFamilyTrident8800BR = 9;
inline constexpr int32_t kFamilyTrident8800CS = 10;
inline constexpr int32_t kFamilyAti18800 = 13;
inline constexpr int32_t kFamilyAti28800 = 14;
inline constexpr int32_t kFamilyGenoa = 15;
inline constexpr int32_t kFamilyOak = 16;
inline constexpr int32_t kFamilyCirrus = 17;
inline constexpr int32_t kFamilyAheadA = 18;
inline constexpr int32_t kFamilyAheadB = 19;
inline constexpr int32_t kFamilyNcr = 20;
inline constexpr int32_t kFamilyS3 = 23;
inline constexpr int32_t kFamilyAvanceLogic = 24;
inline constexpr int32_t kFamilyMxic = 25;
inline constexpr int32_t kFamilyRealTek = 27;
inline constexpr int32_t kFamilyPrimus = 28;
inline constexpr int32_t kFamilyCirrus54 = 29;
inline constexpr int32_t kFamilyCirrus64 = 30;
inline constexpr int32_t kFamilyXga = 33;
inline constexpr int32_t kFamilyCompaq = 34;
inline constexpr int32_t kFamilyIit = 35;
inline constexpr int32_t kFamilyEt4W32 = 36;
inline constexpr int32_t kFamilyOak87 = 37;
inline constexpr int32_t kFamilyMach32 = 38;
inline constexpr int32_t kFamilyXbe = 41;

inline constexpr int32_t kFamilyEverex = 12;
inline constexpr int32_t kFamilyWeitek = 31;
inline constexpr int32_t kFamilyP9000 = 32;
inline constexpr int32_t kFamilyUmc = 39;
inline constexpr int32_t kFamilyHmc = 40;

inline constexpr int kFamilyNameCount = 43;

/// Indexed by ChipFamily.
extern const char* const ChipFamilyNames[kFamilyNameCount];

/// One record of the full-name table; the table ends with a record whose code is -1 and
/// whose name is null.
struct ChipNameRecord {
  const char* name;
  int16_t code;
};

inline constexpr int kFullNameCount = 156;
extern const ChipNameRecord ChipFullNames[kFullNameCount + 1];

/// The name text of a full-name code, or null when the table has no record for it.
const char* ChipFullName(int32_t code);

/// The family name of a family code, or null outside the table.
const char* ChipFamilyNameOf(int32_t family);

}  // namespace svga
