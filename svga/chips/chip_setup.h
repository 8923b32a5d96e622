// The chips' set-up routines: the values probes store in chip_identity.chipSetup.
//
// Each programs its chip's own bank switching for the method SetBankingMethod requested
// (ChipFlags byte 3), installs the chosen windows and bank routines, loads the register
// shadows and fills the chip driver's display-start and line-length entries
// (chips/chip_driver.h). One file per family: bank_<family>.cpp.
#pragma once

namespace svga {

void Cirrus54Setup();
void Cirrus64Setup();
void WesternDigitalSetup();
void ChipsTechSetup();
void CompaqSetup();

}  // namespace svga
