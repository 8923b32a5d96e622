#include "chips/chip_setup.h"

namespace svga {

// Not yet programmed: the chip bank-switching work fills these in. Until then a chip that
// detection accepted keeps the banking that the VESA BIOS set up.
void Cirrus54Setup() {}
void Cirrus64Setup() {}
void WesternDigitalSetup() {}
void ChipsTechSetup() {}
void CompaqSetup() {}

}  // namespace svga
