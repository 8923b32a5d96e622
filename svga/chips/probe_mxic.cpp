// MXIC MX86000 and MX86010.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"

namespace svga {

int ProbeMxic() {
  constexpr int kSrA7Key = 0xA7;
  constexpr int kSrC5Banks = 0xC5;
  const int saved_key = readIndexed(kSequencerPort, kSrA7Key);
  auto finish = [saved_key](int result) {
    writeIndexed(kSequencerPort, kSrA7Key, saved_key);
    return result;
  };
  // The bank register must be locked without the key and open with it.
  writeIndexed(kSequencerPort, kSrA7Key, 0x00);
  if (testIndexedByte(kSequencerPort, kSrC5Banks)) return finish(0);
  writeIndexed(kSequencerPort, kSrA7Key, 0x87);
  if (!testIndexedByte(kSequencerPort, kSrC5Banks)) return finish(0);

  ChipIdentity& chip = chip_identity;
  chip.ChipFamily = kFamilyMxic;
  chip.ChipId = (readIndexed(kSequencerPort, 0x26) & 0x01) ? 290 : 291;
  // SR C2 bits 2-3: 1 is 512 KB, 2 is 1 MB.
  switch ((readIndexed(kSequencerPort, 0xC2) >> 2) & 3) {
    case 1: chip.VideoMemoryKb = 512; break;
    case 2: chip.VideoMemoryKb = 1024; break;
    default: break;
  }
  chip.chipSetup = MxicSetup;
  chip.ChipFlags |= kChipProbeBits0F;
  return finish(1);
}

}  // namespace svga
