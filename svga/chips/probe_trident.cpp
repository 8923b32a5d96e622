// Trident TVGA 8800 to 9400.
//
// SR0B is the version register: writing it selects the old register mode, reading it
// returns the version and selects the new mode. In the new mode the chip inverts bit 1 of
// every value written to SR0E, which no other chip does: after 00h is written SR0E reads
// 02h. CR1F bits 0-1 are the memory strap.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

constexpr int kSr0BVersion = 0x0B;
constexpr int kSr0EModeControl1 = 0x0E;
constexpr int kCr1FMemory = 0x1F;
constexpr int kInvertedBit = 0x02;

constexpr int kTridentUnknown = 240;

struct TridentVersion {
  int version;
  int chip_id;
  int family;
};

// Version 01h, the 8800BR, gets the family named after it.
constexpr TridentVersion kVersions[] = {
    {0x01, 241, kFamilyTrident8800BR}, {0x02, 242, kFamilyTrident8800BR},
    {0x03, 243, kFamilyTrident8800BR}, {0x04, 244, kFamilyTrident8800BR},
    {0x13, 244, kFamilyTrident8800BR}, {0x23, 245, kFamilyTrident8800BR},
    {0x33, 246, kFamilyTrident8800CS}, {0x43, 247, kFamilyTrident8800BR},
    {0x53, 248, kFamilyTrident8800CS}, {0x63, 249, kFamilyTrident8800CS},
    {0x73, 250, kFamilyTrident8800CS}, {0xF3, 250, kFamilyTrident8800CS},
    {0x83, 251, kFamilyTrident8800CS}, {0x93, 253, kFamilyTrident8800CS},
    {0xA3, 252, kFamilyTrident8800CS},
};

TridentVersion VersionOf(int version) {
  for (const TridentVersion& entry : kVersions) {
    if (entry.version == version) return entry;
  }
  return {version, kTridentUnknown, kFamilyTrident8800BR};
}

int TridentMemoryKb(int code, int unchanged_kb) {
  switch (code & 3) {
    case 1: return 512;
    case 2: return 768;
    case 3: return 1024;
    default: return unchanged_kb;
  }
}

}  // namespace

int ProbeTrident() {
  const int saved_version = readIndexed(kSequencerPort, kSr0BVersion);
  // A write of SR0B selects the old mode; the read that follows, the new one.
  writeIndexed(kSequencerPort, kSr0BVersion, 0x00);
  const int version = InByte(kSequencerPort + 1);
  ChipIdentity& chip = chip_identity;
  chip.ChipSubversion = version;

  OutByte(kSequencerPort, kSr0EModeControl1);
  const int old_value = InByte(kSequencerPort + 1);
  OutByte(kSequencerPort + 1, 0x00);
  const int read_back = InByte(kSequencerPort + 1);
  OutByte(kSequencerPort + 1, static_cast<uint8_t>(old_value));
  if ((read_back & 0x0F) != kInvertedBit) {
    writeIndexed(kSequencerPort, kSr0BVersion, saved_version);
    return 0;
  }
  // A Trident stored old_value ^ 2 just now: the inverted bit puts the old value back.
  OutByte(kSequencerPort + 1, static_cast<uint8_t>(old_value ^ kInvertedBit));

  const TridentVersion entry = VersionOf(version);
  chip.ChipId = entry.chip_id;
  chip.ChipFamily = entry.family;
  chip.VideoMemoryKb = TridentMemoryKb(readIndexed(chip.CrtcPort, kCr1FMemory), chip.VideoMemoryKb);
  chip.ChipFlags |= kChipProbeBits0F;
  chip.chipSetup = entry.family == kFamilyTrident8800CS ? Trident8800CSSetup : Trident8800BRSetup;
  writeIndexed(kSequencerPort, kSr0BVersion, saved_version);
  return 1;
}

}  // namespace svga
