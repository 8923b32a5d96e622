// DetectChipset on every card of the catalogue, end to end on the virtual PC: the family,
// full-name code, subversion and memory the chip gives, and that no other probe claims it
// first.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "catalogue_params.h"
#include "machine/cards/catalogue.h"
#include "machine/virtual_pc.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/detect_chipset.h"

namespace {

using svga::ChipSetupRoutine;

struct Expected {
  int result;
  int family;
  int chip_id;
  int subversion;
  int memory_kb;
  ChipSetupRoutine setup;
  uint32_t probe_bits;  // ChipFlags byte 2
  const char* family_name;
};

constexpr uint32_t k07 = svga::kChipProbeBits07;
constexpr uint32_t k0F = svga::kChipProbeBits0F;
const ChipSetupRoutine kCl54 = svga::Cirrus54Setup;
const ChipSetupRoutine kCl64 = svga::Cirrus64Setup;
const ChipSetupRoutine kWd = svga::WesternDigitalSetup;
const ChipSetupRoutine kCt = svga::ChipsTechSetup;
const ChipSetupRoutine kCpq = svga::CompaqSetup;
const ChipSetupRoutine kAlg = svga::AvanceLogic2101Setup;
const ChipSetupRoutine kAlg2301 = svga::AvanceLogic2301Setup;
const ChipSetupRoutine kAhd = svga::AheadSetup;
const ChipSetupRoutine kPri = svga::PrimusSetup;
const ChipSetupRoutine kRt = svga::RealTekSetup;
const ChipSetupRoutine kTr9 = svga::Trident8800BRSetup;
const ChipSetupRoutine kTr10 = svga::Trident8800CSSetup;
const ChipSetupRoutine kS3 = svga::S3Setup;
const ChipSetupRoutine kNcr = svga::NcrSetup;
const ChipSetupRoutine kMxic = svga::MxicSetup;
const ChipSetupRoutine kOak = svga::OakSetup;
const ChipSetupRoutine kOak87 = svga::Oak87Setup;
const ChipSetupRoutine kIit = svga::IitSetup;
const ChipSetupRoutine kTseng = svga::TsengSetup;
const ChipSetupRoutine kAti = svga::AtiSetup;
const ChipSetupRoutine kGenoa = svga::GenoaSetup;
const ChipSetupRoutine kV7 = svga::Video7Setup;
const ChipSetupRoutine kEvx = svga::EverexSetup;
const ChipSetupRoutine kUmc = svga::UmcSetup;
const ChipSetupRoutine kHmc = svga::HmcSetup;
const ChipSetupRoutine kWtk = svga::WeitekSetup;
const ChipSetupRoutine kXga = svga::XgaSetup;
const ChipSetupRoutine kXbe = svga::XbeSetup;

// A subversion of 0 where the accepting probe reads no ID of its own: the early-Cirrus probe
// before it read CR1F, which these chips do not decode.
const std::map<std::string, Expected> kExpected = {
    {"vga", {0, 0, 0, 0, 256, nullptr, 0, ""}},
    // A VESA BIOS on a chip no probe knows: nothing is detected.
    {"vesa", {0, 0, 0, 0, 256, nullptr, 0, ""}},
    {"vesa-1window-4k", {0, 0, 0, 0, 256, nullptr, 0, ""}},
    {"vesa-1window-16k", {0, 0, 0, 0, 256, nullptr, 0, ""}},
    {"vesa-2windows", {0, 0, 0, 0, 256, nullptr, 0, ""}},
    {"vesa-separate-rw", {0, 0, 0, 0, 256, nullptr, 0, ""}},
    {"vesa-reversed-rw", {0, 0, 0, 0, 256, nullptr, 0, ""}},
    {"vesa-a-rw-b-ro", {0, 0, 0, 0, 256, nullptr, 0, ""}},
    {"vesa-inconsistent", {0, 0, 0, 0, 256, nullptr, 0, ""}},

    {"cirrus-avga2", {1, 29, 102, 0x18, 512, kCl54, k07, "CL54xx"}},
    {"cirrus-gd5402", {1, 29, 104, 0x88, 512, kCl54, k07, "CL54xx"}},
    {"cirrus-gd5402-r1", {1, 29, 105, 0x89, 512, kCl54, k07, "CL54xx"}},
    {"cirrus-gd5420", {1, 29, 106, 0x8A, 1024, kCl54, k07, "CL54xx"}},
    {"cirrus-gd5420-r1", {1, 29, 107, 0x8B, 1024, kCl54, k07, "CL54xx"}},
    {"cirrus-gd5422", {1, 29, 108, 0x8C, 1024, kCl54, k07, "CL54xx"}},
    {"cirrus-gd5424", {1, 29, 109, 0x94, 1024, kCl54, k07, "CL54xx"}},
    {"cirrus-gd5426", {1, 29, 110, 0x90, 1024, kCl54, k07, "CL54xx"}},
    {"cirrus-gd5428", {1, 29, 111, 0x98, 1024, kCl54, k07, "CL54xx"}},
    {"cirrus-gd5429", {1, 29, 112, 0x9C, 1024, kCl54, k07, "CL54xx"}},
    {"cirrus-gd5430", {1, 29, 113, 0xA0, 1024, kCl54, k07, "CL54xx"}},
    {"cirrus-gd5434", {1, 29, 114, 0xA8, 2048, kCl54, k07, "CL54xx"}},
    {"cirrus-gd545x", {1, 29, 115, 0xB0, 1024, kCl54, k07, "CL54xx"}},
    {"cirrus-gd5436", {1, 29, 100, 0xAC, 2048, kCl54, k07, "CL54xx"}},
    {"cirrus-gd6205", {1, 29, 116, 0x02, 512, kCl54, k07, "CL54xx"}},
    {"cirrus-gd6215", {1, 29, 117, 0x82, 512, kCl54, k07, "CL54xx"}},
    {"cirrus-gd6225", {1, 29, 118, 0xC2, 512, kCl54, k07, "CL54xx"}},
    {"cirrus-gd6235", {1, 29, 119, 0x42, 512, kCl54, k07, "CL54xx"}},
    // Recognised and rejected: the code and memory stay, the early-Cirrus probe overwrites
    // the subversion, and nothing else claims the chip.
    {"cirrus-gd6410", {0, 0, 126, 0, 512, nullptr, 0, ""}},
    {"cirrus-gd6412", {1, 30, 127, 0x50, 512, kCl64, k0F, "CL64xx"}},
    {"cirrus-gd5410", {1, 30, 125, 0x60, 512, kCl64, k0F, "CL64xx"}},
    {"cirrus-gd6420", {1, 30, 128, 0x70, 512, kCl64, k0F, "CL64xx"}},
    {"cirrus-gd6440", {1, 30, 129, 0x40, 1024, kCl64, k0F, "CL64xx"}},
    {"cirrus-gd520", {1, 17, 182, 0xEC, 256, nullptr, 0, "Cirrus"}},
    {"cirrus-gd620", {1, 17, 183, 0xCA, 256, nullptr, 0, "Cirrus"}},
    {"cirrus-v7oem", {1, 17, 181, 0xEA, 256, nullptr, 0, "Cirrus"}},

    {"wd-pvga1a", {1, 5, 131, 0, 512, kWd, k07, "WD"}},
    {"wd-90c00", {1, 5, 132, 0, 512, kWd, k07, "WD"}},
    {"wd-90c11", {1, 5, 134, 0, 512, kWd, k07, "WD"}},
    {"wd-90c20", {1, 5, 135, 0, 512, nullptr, 0, "WD"}},
    {"wd-90c20a", {1, 5, 136, 0, 512, nullptr, 0, "WD"}},
    {"wd-90c22", {1, 5, 137, 0, 512, nullptr, 0, "WD"}},
    {"wd-90c24", {1, 5, 138, 0x3234, 1024, kWd, k07, "WD"}},
    {"wd-90c26", {1, 5, 139, 0x3236, 1024, kWd, k07, "WD"}},
    {"wd-90c27", {1, 5, 140, 0x3337, 1024, kWd, k07, "WD"}},
    {"wd-90c30", {1, 5, 141, 0x3330, 1024, kWd, k07, "WD"}},
    {"wd-90c31", {1, 5, 142, 0x3331, 1024, kWd, k07, "WD"}},
    {"wd-90c33", {1, 5, 143, 0x3333, 1024, kWd, k07, "WD"}},
    {"wd-90c35", {1, 5, 144, 0x3335, 2048, kWd, k07, "WD"}},

    {"ct-82c450", {1, 4, 161, 0x40, 256, kCt, k0F, "CT453"}},
    {"ct-82c451", {1, 2, 162, 0x00, 256, kCt, k0F, "CT451"}},
    {"ct-82c452", {1, 3, 163, 0x10, 512, kCt, k0F, "CT452"}},
    {"ct-82c453", {1, 4, 164, 0x30, 1024, kCt, k0F, "CT453"}},
    {"ct-82c455", {1, 2, 165, 0x20, 256, kCt, k0F, "CT451"}},
    {"ct-82c456", {1, 2, 166, 0x50, 256, kCt, k0F, "CT451"}},
    {"ct-82c457", {1, 2, 167, 0x60, 512, kCt, k0F, "CT451"}},
    {"ct-65510", {1, 4, 170, 0x90, 512, kCt, k0F, "CT453"}},
    {"ct-65520", {1, 4, 168, 0x70, 512, kCt, k0F, "CT453"}},
    {"ct-65530", {1, 4, 169, 0x80, 1024, kCt, k0F, "CT453"}},
    {"ct-65540", {1, 4, 171, 0xD0, 1024, kCt, k0F, "CT453"}},
    {"ct-65545", {1, 4, 172, 0xD8, 1024, kCt, k0F, "CT453"}},
    // Rejected here; the Trident and IIT probes, the last that read one, leave the SR0B
    // value they read as the subversion (SR03 on a sequencer of three index bits: 00h).
    {"ct-65548", {0, 2, 160, 0x00, 1024, nullptr, 0, ""}},

    {"compaq-ivgs", {0, 34, 281, 0x00, 512, nullptr, 0, ""}},
    {"compaq-avga", {1, 34, 282, 5, 512, kCpq, k0F, "Compaq"}},
    {"compaq-avport", {1, 34, 283, 0x10, 512, kCpq, k0F, "Compaq"}},
    {"compaq-qv1024", {1, 34, 284, 6, 1024, kCpq, k0F, "Compaq"}},
    {"compaq-qv1280", {1, 34, 285, 0x0E, 2048, kCpq, k0F, "Compaq"}},

    // Avance Logic: the 2228 by CR1A bits 6-7 = 10b; the 2301 by CR0B, not CR19.
    {"al-2101", {1, 24, 270, 0, 1024, kAlg, k0F, "ALG"}},
    {"al-2228", {1, 24, 271, 0, 1024, kAlg, k0F, "ALG"}},
    {"al-2301", {1, 24, 272, 0, 2048, kAlg2301, k0F, "ALG"}},

    {"ahead-a", {1, 18, 260, 0, 512, kAhd, k0F, "Ahead A"}},
    {"ahead-b", {1, 19, 261, 0, 1024, kAhd, k0F, "Ahead B"}},

    // The memory is the probe's own figure; the subversion is the early-Cirrus probe's.
    {"primus-2000", {1, 28, 310, 0, 2048, kPri, k0F, "Primus"}},

    // RealTek: the RTG3103 codes 768 KB as 2.
    {"rt-3103", {1, 27, 211, 0, 768, kRt, k0F, "RealTek"}},
    {"rt-3105", {1, 27, 212, 1, 1024, kRt, k0F, "RealTek"}},
    {"rt-3106", {1, 27, 213, 2, 1024, kRt, k0F, "RealTek"}},

    // Trident by the SR0B version; version 01h is accepted as the 8800BR (family 9).
    {"tr-8800br", {1, 9, 241, 0x01, 256, kTr9, k0F, "TR8800BR"}},
    {"tr-8800cs", {1, 9, 242, 0x02, 512, kTr9, k0F, "TR8800BR"}},
    {"tr-8900b", {1, 9, 243, 0x03, 512, kTr9, k0F, "TR8800BR"}},
    {"tr-8900c", {1, 9, 244, 0x04, 1024, kTr9, k0F, "TR8800BR"}},
    {"tr-9000", {1, 9, 245, 0x23, 512, kTr9, k0F, "TR8800BR"}},
    {"tr-8900cl", {1, 10, 246, 0x33, 1024, kTr10, k0F, "TR8800CS"}},
    {"tr-9000i", {1, 9, 247, 0x43, 512, kTr9, k0F, "TR8800BR"}},
    {"tr-9200cxr", {1, 10, 248, 0x53, 1024, kTr10, k0F, "TR8800CS"}},
    {"tr-9100b", {1, 10, 249, 0x63, 512, kTr10, k0F, "TR8800CS"}},
    {"tr-9420", {1, 10, 250, 0x73, 1024, kTr10, k0F, "TR8800CS"}},
    {"tr-8200", {1, 10, 251, 0x83, 512, kTr10, k0F, "TR8800CS"}},
    {"tr-9400cxi", {1, 10, 253, 0x93, 1024, kTr10, k0F, "TR8800CS"}},
    {"tr-9320", {1, 10, 252, 0xA3, 1024, kTr10, k0F, "TR8800CS"}},
    {"tr-9440", {1, 9, 240, 0xE3, 1024, kTr9, k0F, "TR8800BR"}},

    // S3: the subversion is CR30; the 801 and 805 share theirs and differ in CR36 bit 1.
    {"s3-86c911", {1, 23, 221, 0x81, 1024, kS3, k0F, "S3"}},
    {"s3-86c924", {1, 23, 222, 0x82, 1024, kS3, k0F, "S3"}},
    {"s3-86c801", {1, 23, 223, 0xA2, 1024, kS3, k0F, "S3"}},
    {"s3-86c805", {1, 23, 224, 0xA2, 1024, kS3, k0F, "S3"}},
    {"s3-86c928", {1, 23, 225, 0x94, 2048, kS3, k0F, "S3"}},
    {"s3-86c928pci", {1, 23, 226, 0xB0, 2048, kS3, k0F, "S3"}},
    {"s3-86c864", {1, 23, 227, 0xC0, 2048, kS3, k0F, "S3"}},
    {"s3-86c964", {1, 23, 228, 0xD0, 2048, kS3, k0F, "S3"}},
    // CR30 E1h has no name: "S3 Unknown", and as a code below 223 the probe takes 1 MB.
    {"s3-trio64", {1, 23, 220, 0xE1, 1024, kS3, k0F, "S3"}},

    // NCR: the subversion is SR08.
    {"ncr-77c21", {1, 20, 191, 0x10, 1024, kNcr, k0F, "NCR"}},
    {"ncr-77c22", {1, 20, 192, 0x00, 1024, kNcr, k0F, "NCR"}},
    {"ncr-77c22e", {1, 20, 193, 0x20, 1024, kNcr, k0F, "NCR"}},
    {"ncr-77c22ep", {1, 20, 194, 0x21, 1024, kNcr, k0F, "NCR"}},
    {"ncr-77c32blt", {1, 20, 195, 0x30, 1024, kNcr, k0F, "NCR"}},

    // MXIC: SR26 bit 0 tells the chips apart; the probe reads no subversion.
    {"mxic-86000", {1, 25, 290, 0, 512, kMxic, k0F, "MXIC"}},
    {"mxic-86010", {1, 25, 291, 0, 1024, kMxic, k0F, "MXIC"}},

    // Oak: the older chips' subversion is bits 5-7 of the index port; the 083/087 path
    // reads none.
    {"oak-037c", {1, 16, 201, 0, 256, kOak, k0F, "OAK"}},
    {"oak-057", {1, 16, 202, 7, 512, kOak, k0F, "OAK"}},
    {"oak-067", {1, 16, 203, 2, 512, kOak, k0F, "OAK"}},
    {"oak-077", {1, 16, 204, 5, 1024, kOak, k0F, "OAK"}},
    {"oak-083", {1, 37, 205, 0, 1024, kOak87, k0F, "OAK 87"}},
    {"oak-087", {1, 37, 206, 0, 2048, kOak87, k0F, "OAK 87"}},

    // IIT: a Trident-type VGA core with version 2 and the aperture index at 2168h. The
    // Trident probe, ahead of the IIT probe, accepts that answer too, and the earlier probe
    // decides: the card reads as a Trident 8800CS (the IIT probe itself is shown in
    // probe_cases_late_vendors_test.cpp).
    {"iit-agx014", {1, 9, 242, 2, 256, kTr9, k0F, "TR8800BR"}},
    // ATI: the subversion is the ROM's revision byte, or the Mach32's CHIP_ID; the 28800-6
    // and an unlisted revision keep the starting estimate.
    {"ati-18800", {1, 13, 402, '1', 512, kAti, k0F, "ATI18800"}},
    {"ati-18800-1", {1, 14, 403, '2', 512, kAti, k0F, "ATI28800"}},
    {"ati-28800-2", {1, 14, 404, '3', 512, kAti, k0F, "ATI28800"}},
    {"ati-28800-4", {1, 14, 405, '4', 1024, kAti, k0F, "ATI28800"}},
    {"ati-28800-5", {1, 14, 406, '5', 1024, kAti, k0F, "ATI28800"}},
    {"ati-28800-6", {1, 14, 407, '6', 256, kAti, k0F, "ATI28800"}},
    {"ati-28800-rev7", {1, 14, 400, '7', 256, kAti, k0F, "ATI28800"}},
    {"ati-mach32", {1, 38, 409, 0x000, 1024, kAti, k0F, "Mach 32"}},
    {"ati-mach32-6", {1, 38, 410, 0x2F7, 2048, kAti, k0F, "Mach 32"}},
    {"ati-mach32-ax", {1, 38, 411, 0x017, 2048, kAti, k0F, "Mach 32"}},
    {"ati-mach32-lx", {1, 38, 412, 0x177, 1024, kAti, k0F, "Mach 32"}},
    {"ati-mach64", {1, 38, 413, 0, 2048, kAti, k0F, "Mach 32"}},

    // Tseng: the ET3000 always counts as 512 KB; the W32 subversion is the IMA ID (25h: a
    // W32p).
    {"tseng-et3000", {1, 7, 330, 0, 512, kTseng, k0F, "ET3000"}},
    {"tseng-et4000", {1, 8, 331, 0, 1024, kTseng, k07, "ET4000"}},
    {"tseng-et4000w32", {1, 36, 333, 0x00, 1024, kTseng, k0F, "ET4/W32"}},
    {"tseng-et4000w32i", {1, 36, 334, 0x30, 1024, kTseng, k0F, "ET4/W32"}},
    {"tseng-et4000w32p", {1, 36, 335, 0x25, 2048, kTseng, k0F, "ET4/W32"}},
    {"tseng-w32-unknown", {1, 36, 332, 0x80, 1024, kTseng, k0F, "ET4/W32"}},
    // Genoa boards on Tseng chips: the Genoa probe leaves them to the Tseng probe.
    {"genoa-5300", {1, 7, 330, 0, 512, kTseng, k0F, "ET3000"}},
    {"genoa-7900", {1, 8, 331, 0, 1024, kTseng, k07, "ET4000"}},

    // Genoa: only the 6400's ID tells the memory.
    {"genoa-6100", {1, 15, 303, 0, 256, kGenoa, k0F, "Genoa"}},
    {"genoa-6200", {1, 15, 304, 0, 256, kGenoa, k0F, "Genoa"}},
    {"genoa-6400", {1, 15, 305, 0, 512, kGenoa, k0F, "Genoa"}},

    // Video Seven: the chips the set-up cannot drive are named and rejected; the memory is
    // the BIOS's 6F07h answer. The IIT probe, which runs later and reads SR0B first, leaves
    // the value it read there (00h) as the subversion.
    {"video7-208-13", {0, 0, 342, 0x00, 256, nullptr, 0, ""}},
    {"video7-208a", {0, 0, 343, 0x00, 256, nullptr, 0, ""}},
    {"video7-208b", {1, 6, 344, 0x7151, 512, kV7, k0F, "Video7"}},
    {"video7-vram2", {1, 6, 345, 0x7152, 1024, kV7, k0F, "Video7"}},
    {"video7-216bc", {1, 6, 346, 0x7760, 1024, kV7, k0F, "Video7"}},
    {"video7-216d", {1, 6, 347, 0x7763, 1024, kV7, k0F, "Video7"}},
    {"video7-216e", {1, 6, 348, 0x7764, 1024, kV7, k0F, "Video7"}},
    {"video7-216f", {1, 6, 349, 0x7765, 1024, kV7, k0F, "Video7"}},
    {"everex-ev657", {1, 12, 430, 0, 256, kEvx, k0F, "Everex"}},
    // The BIOS answers with board 673h / 629h (DX = 6730h / 6290h): left to other probes.
    {"everex-ev673", {0, 0, 0, 0, 256, nullptr, 0, ""}},
    {"everex-ev629", {0, 0, 0, 0, 256, nullptr, 0, ""}},
    {"umc-85c408", {1, 39, 390, 0, 1024, kUmc, k0F, "UMC"}},
    {"hmc-86304", {1, 40, 420, 0, 512, kHmc, k0F, "HMC"}},
    {"weitek-5086", {1, 31, 361, 0, 256, kWtk, k0F, "Weitek"}},
    {"weitek-5186", {1, 31, 362, 1, 256, kWtk, k0F, "Weitek"}},
    {"weitek-5286", {1, 31, 363, 2, 256, kWtk, k0F, "Weitek"}},
    // "VIPER" in the BIOS and the 1DAAh call: the P9000, or (AH bit 4) a rejection with
    // family 0 and the VGA chip's code left behind.
    {"weitek-p9000", {1, 32, 365, 1, 256, kWtk, k0F, "P9000"}},
    // (the later probes overwrite the subversion).
    {"weitek-p9100", {0, 0, 363, 0, 256, nullptr, 0, ""}},
    // XGA: 8FDBh "XGA Org", 8FDAh "XGA NI", and 8FD8h taken without a code; the last
    // adapter with a display decides; one without (monitor ID 0Fh) is passed over.
    {"xga", {1, 33, 380, 0, 256, kXga, k07, "XGA"}},
    {"xga-2", {1, 33, 381, 0, 256, kXga, k07, "XGA"}},
    {"xga-8fd8", {1, 33, 0, 0, 256, kXga, k07, "XGA"}},
    {"xga-pair", {1, 33, 381, 0, 256, kXga, k07, "XGA"}},
    {"xga-no-display", {0, 0, 0, 0, 256, nullptr, 0, ""}},
    // XBE: code 91 has no full name; the subversion is the extension's version.
    {"xbe", {1, 41, 91, 0x0100, 1024, kXbe, k07, "XBE"}},
    {"xbe-pair", {1, 41, 91, 0x0100, 1024, kXbe, k07, "XBE"}},
};

class DetectCatalogueTest : public ::testing::TestWithParam<vpc::CardEntry> {};

TEST_P(DetectCatalogueTest, GivesWhatTheChipWouldGive) {
  const vpc::CardEntry& entry = GetParam();
  const auto expected_entry = kExpected.find(std::string(entry.name));
  ASSERT_NE(expected_entry, kExpected.end()) << "no expected detection for this card";
  const Expected& expected = expected_entry->second;

  std::string error;
  std::unique_ptr<vpc::VirtualPc> pc = vpc::VirtualPc::Create({std::string(entry.name)}, error);
  ASSERT_NE(pc, nullptr) << error;
  svga::AttachMachine(pc.get());
  svga::chip_identity = {};

  const svga::ChipIdentity& chip = svga::chip_identity;
  EXPECT_EQ(svga::DetectChipset(), expected.result);
  EXPECT_EQ(chip.ChipFamily, expected.family);
  EXPECT_EQ(chip.ChipId, expected.chip_id);
  EXPECT_EQ(chip.ChipSubversion, expected.subversion);
  EXPECT_EQ(chip.VideoMemoryKb, expected.memory_kb);
  EXPECT_EQ(chip.chipSetup, expected.setup);
  EXPECT_EQ(chip.ChipFlags, expected.probe_bits);
  EXPECT_STREQ(chip.ChipFamilyName, expected.family_name);
  EXPECT_EQ(chip.CrtcPort, 0x3D4);

  svga::AttachMachine(nullptr);
  svga::chip_identity = {};
}

INSTANTIATE_TEST_SUITE_P(Catalogue, DetectCatalogueTest, chips_test::CatalogueCards(),
                         chips_test::CardTestName);

}  // namespace
