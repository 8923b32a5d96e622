// NCR 77C21, 77C22, 77C22E, 77C22E+ and 77C32BLT.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"

namespace svga {
namespace {

constexpr int kSr05Key = 0x05;
constexpr int kSr08Version = 0x08;
constexpr int kSr10Extension = 0x10;
constexpr int kSr1EMemory = 0x1E;

constexpr int kNcrUnknown = 190;

// SR08 counts the chip in its high nibble; bit 0 tells the 77C22E+ from the 77C22E.
int NcrId(int version) {
  if (version >= 0x40) return kNcrUnknown;
  switch (version >> 4) {
    case 0: return 192;
    case 1: return 191;
    case 2: return (version & 0x01) ? 194 : 193;
    default: return 195;
  }
}

}  // namespace

int ProbeNcr() {
  if (!testIndexedBits(kSequencerPort, kSr05Key, 0x05)) return 0;
  const int saved_key = readIndexed(kSequencerPort, kSr05Key);
  auto finish = [saved_key](int result) {
    writeIndexed(kSequencerPort, kSr05Key, saved_key);
    return result;
  };
  // SR10 must be locked without the key and open with it.
  writeIndexed(kSequencerPort, kSr05Key, 0x00);
  if (testIndexedByte(kSequencerPort, kSr10Extension)) return finish(0);
  writeIndexed(kSequencerPort, kSr05Key, 0x01);
  if (!testIndexedByte(kSequencerPort, kSr10Extension)) return finish(0);

  ChipIdentity& chip = chip_identity;
  chip.ChipFamily = kFamilyNcr;
  const int version = readIndexed(kSequencerPort, kSr08Version);
  chip.ChipSubversion = version;
  chip.ChipId = NcrId(version);
  const int strap = readIndexed(kSequencerPort, kSr1EMemory) & 0x03;
  if (strap == 1 || strap == 3) chip.VideoMemoryKb = 1024;
  chip.chipSetup = NcrSetup;
  chip.ChipFlags |= kChipProbeBits0F;
  return finish(1);
}

}  // namespace svga
