// S3: the 86C911 and its successors up to the Vision964.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"

namespace svga {
namespace {

constexpr int kCr30ChipId = 0x30;
constexpr int kCr35Bank = 0x35;
constexpr int kCr36Configuration = 0x36;
constexpr int kCr38Lock = 0x38;
constexpr int kUnlockKey = 0x48;

constexpr int kS3Unknown = 220;
constexpr int kS3_911 = 221;
constexpr int kS3_924 = 222;
constexpr int kS3_801 = 223;
constexpr int kS3_805 = 224;

// CR30 counts the chip in its high nibble and the stepping in the low one; the 801 and the
// 805 share theirs and differ in the bus strap of CR36 bit 1 (set: ISA, the 801).
int S3Id(int id) {
  switch (id & 0xF0) {
    case 0x80: return id == 0x82 ? kS3_924 : kS3_911;
    case 0x90: return 225;
    case 0xA0:
      return (readIndexed(chip_identity.CrtcPort, kCr36Configuration) & 0x02) ? kS3_801 : kS3_805;
    case 0xB0: return 226;
    case 0xC0: return 227;
    case 0xD0: return 228;
    default: return kS3Unknown;
  }
}

// CR36: bit 5 is 512 KB; on the 801 and later bits 6-7 count the rest down from 4 MB. Read
// where the CRTC answers: under a monochrome mode nothing answers at 3D4h.
int S3MemoryKb(int chip_id) {
  const int straps = readIndexed(chip_identity.CrtcPort, kCr36Configuration);
  if (straps & 0x20) return 512;
  if (chip_id <= kS3_924) return 1024;
  constexpr int kByCode[] = {4096, 3072, 2048, 1024};
  return kByCode[(straps >> 6) & 3];
}

}  // namespace

int ProbeS3() {
  const int crtc = chip_identity.CrtcPort;
  // Given back on rejection: on a CRTC that decodes five index bits CR38 is CR18 (line
  // compare).
  const int saved_lock = readIndexed(crtc, kCr38Lock);
  auto reject = [crtc, saved_lock] {
    writeIndexed(crtc, kCr38Lock, saved_lock);
    return 0;
  };
  // The bank register must be locked by CR38 and open once CR38 holds the key.
  writeIndexed(crtc, kCr38Lock, 0x00);
  if (testIndexedBits(crtc, kCr35Bank, 0x0F)) return reject();
  writeIndexed(crtc, kCr38Lock, kUnlockKey);
  if (!testIndexedBits(crtc, kCr35Bank, 0x0F)) return reject();

  ChipIdentity& chip = chip_identity;
  const int id = readIndexed(crtc, kCr30ChipId);
  chip.ChipSubversion = id;
  chip.ChipId = 0;
  chip.ChipId = S3Id(id);
  chip.VideoMemoryKb = S3MemoryKb(chip.ChipId);
  chip.ChipFamily = kFamilyS3;
  chip.ChipFlags |= kChipProbeBits0F;
  chip.chipSetup = S3Setup;
  return 1;
}

}  // namespace svga
