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
void S3Setup();
void NcrSetup();
void MxicSetup();
void OakSetup();
void Oak87Setup();
// The IIT AGX: no bank routines of its own (its banking is the XGA aperture).
void IitSetup();

void AvanceLogic2101Setup();  // 2101 and 2228
void AvanceLogic2301Setup();
void AheadSetup();
void RealTekSetup();
void PrimusSetup();
void Trident8800BRSetup();  // family 9
void Trident8800CSSetup();  // family 10
// ATI, Tseng, Video7, Genoa.
void AtiSetup();
void TsengSetup();
void Video7Setup();
void GenoaSetup();

void EverexSetup();
void UmcSetup();
void HmcSetup();
void WeitekSetup();
void XgaSetup();
void XbeSetup();

}  // namespace svga
