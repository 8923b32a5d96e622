/*
 * Turns the numeric codes left by chip detection into printable names, using two constant tables
 * that are searched in different ways. A family code is a position in its table, so that lookup is
 * a range check and an index. A full-name code is a value stored in the record, so that lookup
 * walks the records until it meets the code or the closing record. Both return null for a code
 * they cannot name, and a caller has to test for that before printing. The returned pointers refer
 * to string literals, which last as long as the program and must not be freed or written to.
 */
#include "svga/chips/chip_names.h"

namespace svga {

// The position of a string is its family code, so an entry inserted or removed in the middle would
// shift the names after it away from the kFamily constants: "XGA" has to stay at index 33 to agree
// with kFamilyXga. A new family goes at the end, with kFamilyNameCount raised to match; raising
// the count alone would leave a null entry that passes the range check. The longest names here,
// such as "TR8800BR", have 8 characters and with the terminator just fill the 9 bytes of
// ChipIdentity::ChipFamilyName.
const char* const ChipFamilyNames[kFamilyNameCount] = {
    "EGA",       // 0
    "VGA",       // 1
    "CT451",     // 2
    "CT452",     // 3
    "CT453",     // 4
    "WD",        // 5
    "Video7",    // 6
    "ET3000",    // 7
    "ET4000",    // 8
    "TR8800BR",  // 9
    "TR8800CS",  // 10
    "TR8900",    // 11
    "Everex",    // 12
    "ATI18800",  // 13
    "ATI28800",  // 14
    "Genoa",     // 15
    "OAK",       // 16
    "Cirrus",    // 17
    "Ahead A",   // 18
    "Ahead B",   // 19
    "NCR",       // 20
    "Yamaha",    // 21
    "POACH",     // 22
    "S3",        // 23
    "ALG",       // 24
    "MXIC",      // 25
    "VESA",      // 26
    "RealTek",   // 27
    "Primus",    // 28
    "CL54xx",    // 29
    "CL64xx",    // 30
    "Weitek",    // 31
    "P9000",     // 32
    "XGA",       // 33
    "Compaq",    // 34
    "IIT",       // 35
    "ET4/W32",   // 36
    "OAK 87",    // 37
    "Mach 32",   // 38
    "UMC",       // 39
    "HMC",       // 40
    "XBE",       // 41
    "?",         // 42
};

// Codes 119 (a Cirrus Logic 62x5 variant) and 91 (every XBE adapter) are assigned by probes
// but have no record.
const ChipNameRecord ChipFullNames[kFullNameCount + 1] = {
    {"Cirrus Logic Unknown 54xx", 100},
    {"Cirrus Logic AVGA 1", 101},
    {"Cirrus Logic AVGA 2", 102},
    {"Cirrus Logic GD-5401", 103},
    {"Cirrus Logic GD-5402", 104},
    {"Cirrus Logic GD-5402 r1", 105},
    {"Cirrus Logic GD-5420", 106},
    {"Cirrus Logic GD-5420 r1", 107},
    {"Cirrus Logic GD-5422", 108},
    {"Cirrus Logic GD-5424", 109},
    {"Cirrus Logic GD-5426", 110},
    {"Cirrus Logic GD-5428", 111},
    {"Cirrus Logic GD-5429", 112},
    {"Cirrus Logic GD-5430", 113},
    {"Cirrus Logic GD-5434", 114},
    {"Cirrus Logic GD-545x", 115},
    {"Cirrus Logic GD-6205", 116},
    {"Cirrus Logic GD-6215", 117},
    {"Cirrus Logic GD-6225", 118},
    {"Cirrus Logic Unknown 64xx", 124},
    {"Cirrus Logic GD-5410", 125},
    {"Cirrus Logic GD-6410", 126},
    {"Cirrus Logic GD-6412", 127},
    {"Cirrus Logic GD-6420", 128},
    {"Cirrus Logic GD-6440", 129},
    {"Western Digital PVGA1A", 131},
    {"Western Digital 90C00", 132},
    {"Western Digital 90C10", 133},
    {"Western Digital 90C11", 134},
    {"Western Digital 90C20", 135},
    {"Western Digital 90C20A", 136},
    {"Western Digital 90C22", 137},
    {"Western Digital 90C24", 138},
    {"Western Digital 90C26", 139},
    {"Western Digital 90C27", 140},
    {"Western Digital 90C30", 141},
    {"Western Digital 90C31", 142},
    {"Western Digital 90C33", 143},
    {"Western Digital 90C35", 144},
    {"Chips & Tech Unknown", 160},
    {"Chips & Tech 450", 161},
    {"Chips & Tech 451", 162},
    {"Chips & Tech 452", 163},
    {"Chips & Tech 453", 164},
    {"Chips & Tech 455", 165},
    {"Chips & Tech 456", 166},
    {"Chips & Tech 457", 167},
    {"Chips & Tech 65520", 168},
    {"Chips & Tech 65530", 169},
    {"Chips & Tech 65510", 170},
    {"Chips & Tech 65540", 171},
    {"Chips & Tech 65545", 172},
    {"Cirrus Logic Old Unknown", 180},
    {"Cirrus Logic V7 OEM", 181},
    {"Cirrus Logic GD-5x0", 182},
    {"Cirrus Logic GD-6x0", 183},
    {"NCR Unknown", 190},
    {"NCR 77c21", 191},
    {"NCR 77c22", 192},
    {"NCR 77c22E", 193},
    {"NCR 77c22Ep", 194},
    {"NCR 77c32B", 195},
    {"Oak Unknown", 200},
    {"Oak 037", 201},
    {"Oak 057", 202},
    {"Oak 067", 203},
    {"Oak 077", 204},
    {"Oak 083", 205},
    {"Oak 087", 206},
    {"Real Tech Unknown", 210},
    {"Real Tech 3103", 211},
    {"Real Tech 3105", 212},
    {"Real Tech 3106", 213},
    {"S3 Unknown", 220},
    {"S3 911", 221},
    {"S3 924", 222},
    {"S3 801", 223},
    {"S3 805", 224},
    {"S3 928", 225},
    {"S3 928PCI", 226},
    {"S3 864", 227},
    {"S3 964", 228},
    {"Trident  Unknown", 240},
    {"Trident  8800BR", 241},
    {"Trident  8800CS", 242},
    {"Trident  8900B", 243},
    {"Trident  8900C", 244},
    {"Trident  9000", 245},
    {"Trident  8900 CL", 246},
    {"Trident  9000i", 247},
    {"Trident  9200 CX", 248},
    {"Trident  LCD-9100B", 249},
    {"Trident  GUI-9420", 250},
    {"Trident  LX-8200", 251},
    {"Trident  LCD-9320", 252},
    {"Trident  9400 CX", 253},
    {"Ahead A", 260},
    {"Ahead B", 261},
    {"Avance Logic 2101", 270},
    {"Avance Logic 2228", 271},
    {"Avance Logic 2301", 272},
    {"Compaq Unknown", 280},
    {"Compaq IVGS", 281},
    {"Compaq AVGA", 282},
    {"Compaq AV Port", 283},
    {"Compaq QV 1024", 284},
    {"Compaq QV 1280", 285},
    {"MXIC 86000", 290},
    {"MXIC 86010", 291},
    {"Genoa 5100", 301},
    {"Genoa 5300", 302},
    {"Genoa 6100", 303},
    {"Genoa 6200", 304},
    {"Genoa 6400", 305},
    {"Primus 2000", 310},
    {"IIT_AGX", 320},
    {"Tseng 3000", 330},
    {"Tseng 4000", 331},
    {"Tseng 4000 W Unknown", 332},
    {"Tseng 4000 W32", 333},
    {"Tseng 4000 W32i", 334},
    {"Tseng 4000 W32p", 335},
    {"Video7 Unknown", 340},
    {"Video7 VEGA", 341},
    {"Video7 208-13", 342},
    {"Video7 208A", 343},
    {"Video7 208B", 344},
    {"Video7 208CD", 345},
    {"Video7 216BC", 346},
    {"Video7 216D", 347},
    {"Video7 216E", 348},
    {"Video7 216F", 349},
    {"Weitek Unknown", 360},
    {"Weitek 5086", 361},
    {"Weitek 5186", 362},
    {"Weitek 5286", 363},
    {"Weitek P9000", 365},
    {"XGA Org", 380},
    {"XGA NI", 381},
    {"UMC 408", 390},
    {"ATI Unknown", 400},
    {"ATI EGA", 401},
    {"ATI 18800", 402},
    {"ATI 18800-1", 403},
    {"ATI 28800-2", 404},
    {"ATI 28800-4", 405},
    {"ATI 28800-5", 406},
    {"ATI 28800-6", 407},
    {"ATI MACH 32", 408},
    {"ATI MACH 32-3", 409},
    {"ATI MACH 32-6", 410},
    {"ATI MACH 32-AX", 411},
    {"ATI MACH 32-LX", 412},
    {"ATI MACH 64", 413},
    {"HMC", 420},
    {"Everex ???", 430},
    {nullptr, -1},
};

// A linear search that does not depend on the records being sorted; if a code appeared twice, the
// first record would win. Code 134 stops at "Western Digital 90C11", while 119 matches nothing,
// reaches the closing record and gives null. So does 0, the value of ChipId before any detection.
const char* ChipFullName(int32_t code) {
  // The loop has no bound of its own: only the closing record ends an unsuccessful search, so new
  // records must go before it and kFullNameCount must grow with them.
  for (const ChipNameRecord* record = ChipFullNames;; ++record) {
    // Asking for code -1 also ends here with null, so the marker can never serve as a real chip
    // code.
    if (record->code == -1) return nullptr;
    // The 16-bit code is widened for the comparison, so a large argument is not cut down to a
    // false match.
    if (record->code == code) return record->name;
  }
}

const char* ChipFamilyNameOf(int32_t family) {
  // Both ends need the test because the code is signed: -1 and 43 give null, while 42 is still
  // inside and gives "?".
  if (family < 0 || family >= kFamilyNameCount) return nullptr;
  return ChipFamilyNames[family];
}

}  // namespace svga
