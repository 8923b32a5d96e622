// Compaq AVGA, AV Port and QVision.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"

namespace svga {
namespace {

constexpr int kGr0CId = 0x0C;
constexpr int kGr0FKey = 0x0F;
constexpr int kGr45Bank = 0x45;
constexpr int kGr54Memory = 0x54;
constexpr int kGr56Configuration = 0x56;
constexpr int kExtensionsKey = 0x05;
constexpr int kConfigurationKey = 0x0F;

constexpr int kCompaqUnknown = 280;
constexpr int kCompaqIvgs = 281;

int CompaqId(int id) {
  switch (id) {
    case 0x03: return kCompaqIvgs;
    case 0x05: return 282;
    case 0x06: return 284;
    case 0x10: return 283;
    // The QVision 1280 and the 1024 built on the same chip differ in GR56 bit 2.
    case 0x0E: return (readIndexed(kGraphicsPort, kGr56Configuration) & 0x04) ? 285 : 284;
    default: return kCompaqUnknown;
  }
}

// The QVision chips keep their memory configuration in GR54, behind the second key.
void QVisionMemory() {
  const int saved_key = readIndexed(kGraphicsPort, kGr0FKey);
  writeIndexed(kGraphicsPort, kGr0FKey, kConfigurationKey);
  switch (readIndexed(kGraphicsPort, kGr54Memory)) {
    case 0x00:
    case 0x04: chip_identity.VideoMemoryKb = 1024; break;
    case 0x02: chip_identity.VideoMemoryKb = 512; break;
    case 0x08: chip_identity.VideoMemoryKb = 2048; break;
    default: break;
  }
  writeIndexed(kGraphicsPort, kGr0FKey, saved_key);
}

}  // namespace

int ProbeCompaq() {
  const int saved_key = readIndexed(kGraphicsPort, kGr0FKey);
  auto finish = [saved_key](int result) {
    writeIndexed(kGraphicsPort, kGr0FKey, saved_key);
    return result;
  };
  // The bank register must be locked without the key and open with it.
  writeIndexed(kGraphicsPort, kGr0FKey, 0x00);
  if (testIndexedByte(kGraphicsPort, kGr45Bank)) return finish(0);
  writeIndexed(kGraphicsPort, kGr0FKey, kExtensionsKey);
  if (!testIndexedByte(kGraphicsPort, kGr45Bank)) return finish(0);

  ChipIdentity& chip = chip_identity;
  chip.ChipFamily = kFamilyCompaq;
  const int id_register = readIndexed(kGraphicsPort, kGr0CId);
  chip.ChipSubversion = id_register >> 3;
  chip.ChipId = CompaqId(id_register >> 3);
  chip.VideoMemoryKb = 512;
  if ((id_register & 0xB8) == 0x30) QVisionMemory();
  if (chip.ChipId == kCompaqUnknown || chip.ChipId == kCompaqIvgs) return finish(0);

  chip.chipSetup = CompaqSetup;
  chip.ChipFlags |= kChipProbeBits0F;
  return finish(1);
}

}  // namespace svga
