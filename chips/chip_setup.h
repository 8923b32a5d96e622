// The chips' set-up routines: the values probes store in chip_identity.chipSetup.
//
// Each programs its chip's own bank switching for the method SetBankingMethod requested
// (ChipFlags byte 3) and fills the chip driver entries. Detection only chooses among them;
// the bank-switching work defines what each one programs.
#pragma once

namespace svga {

void Cirrus54Setup();
void Cirrus64Setup();
void WesternDigitalSetup();
void ChipsTechSetup();
void CompaqSetup();

}  // namespace svga
