// Bank switching of the ATI chips, through the extended registers at ExtPort.
//
// B2 holds the 64 KB banks: the write bank in bits 1-3 (18800-1) or 1-4 (28800 and
// later), the read bank in bits 5-7 with its fourth bit in bit 0; the Mach32 and Mach64
// keep bits 4-5 of both in AE (bits 0-1 write, 2-3 read). BE bit 3 lets the read bank map
// the reads. The start address counts 8 bytes in the packed modes: bits 16-17 in B0 bits
// 6-7 (18800 family) or B0 bit 6 and A3 bit 4, bits 18-19 in AD bits 2-3.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"

namespace svga {
namespace {

constexpr uint8_t kA3StartHigh = 0xA3;
constexpr uint8_t kADStartHigher = 0xAD;
constexpr uint8_t kAEBankHigh = 0xAE;
constexpr uint8_t kB0Control = 0xB0;
constexpr uint8_t kB2Bank = 0xB2;
constexpr uint8_t kBEDualBank = 0xBE;
constexpr uint8_t kSeparateRead = 0x08;  // BE bit 3

// These IDs also serve as range limits: set-up tests with < and >=, so 404 to 407 take the
// four-bit bank and two-bit start routines, and 408 upward the Mach ones.
constexpr int32_t kAti18800 = 402;
constexpr int32_t kAti18800_1 = 403;
constexpr int32_t kAtiMach32 = 408;

// Changes only the masked bits of B2 and takes the rest from the shadow, so a bank switch costs no
// register read. The shadow must match the chip, which is why set-up loads it before any bank
// routine is installed.
void SetB2(uint8_t mask, uint32_t bits) {
  ChipShadows& shadows = chip_shadows;
  shadows.BankShadow = WithField(shadows.BankShadow, mask, bits);
  WriteRegister(RegisterFile::extension, kB2Bank, shadows.BankShadow);
}

void SetAE(uint8_t mask, uint32_t bits) {
  ChipShadows& shadows = chip_shadows;
  shadows.BankShadow2 = WithField(shadows.BankShadow2, mask, bits);
  WriteRegister(RegisterFile::extension, kAEBankHigh, shadows.BankShadow2);
}

uint32_t Bits(int32_t bank) { return static_cast<uint32_t>(bank); }

void WriteBankAti3(int32_t bank) { SetB2(0x0E, (Bits(bank) & 7) << 1); }
void ReadBankAti3(int32_t bank) { SetB2(0xE0, (Bits(bank) & 7) << 5); }
// Multiplying by 22h copies the three bits to bit 1 and bit 5 at once: bank 5 gives AAh. Mask EEh
// leaves bits 0 and 4 alone.
void BothBanksAti3(int32_t bank) { SetB2(0xEE, (Bits(bank) & 7) * 0x22); }

// The bank is not trimmed first; the mask drops everything above bit 3, and WriteBankAti6 relies
// on that when it passes a six-bit bank.
void WriteBankAti4(int32_t bank) { SetB2(0x1E, Bits(bank) << 1); }
// The read field is rotated: bank 10 (1010b) puts 010b in bits 5-7 and its top bit in bit 0,
// giving 41h.
void ReadBankAti4(int32_t bank) { SetB2(0xE1, (Bits(bank) & 7) << 5 | BitTo(Bits(bank), 3, 0)); }
void BothBanksAti4(int32_t bank) {
  SetB2(0xFF, (Bits(bank) & 0x0F) << 1 | (Bits(bank) & 7) << 5 | BitTo(Bits(bank), 3, 0));
}

// Splits a six-bit bank over two registers: bank 25h puts 2 in AE bits 0-1 and 5 in B2 bits 1-4.
void WriteBankAti6(int32_t bank) {
  SetAE(0x03, Bits(bank) >> 4);
  WriteBankAti4(bank);
}
void ReadBankAti6(int32_t bank) {
  // Shifting by 2 lands bank bits 4-5 on AE bits 2-3. Bank bits 2-3 fall on the write field, where
  // the mask discards them.
  SetAE(0x0C, Bits(bank) >> 2);
  ReadBankAti4(bank);
}
void BothBanksAti6(int32_t bank) {
  // Times 5 repeats the two bits in both fields: 2 becomes 0Ah.
  SetAE(0x0F, ((Bits(bank) >> 4) & 3) * 5);
  BothBanksAti4(bank);
}

constexpr uint32_t kSeparate = kChipDualBanks | kChipSeparateReadWrite;
constexpr BankArrangement kSeparate3{WriteBankAti3, ReadBankAti3, BothBanksAti3,
                                     kSeparate,     kBank64K,     kWindowA0000};
constexpr BankArrangement kSeparate4{WriteBankAti4, ReadBankAti4, BothBanksAti4,
                                     kSeparate,     kBank64K,     kWindowA0000};
constexpr BankArrangement kSeparate6{WriteBankAti6, ReadBankAti6, BothBanksAti6,
                                     kSeparate,     kBank64K,     kWindowA0000};

// With 8-byte units the 16-bit CRTC start covers offset bits 3-18, so bits 19-20 go here: offset
// 180000h sets both B0 bits.
void StartBitsAti18(uint32_t offset) {
  ChipShadows& shadows = chip_shadows;
  shadows.StartShadow = WithField(shadows.StartShadow, 0xC0, (offset >> 19) << 6);
  WriteRegister(RegisterFile::extension, kB0Control, shadows.StartShadow);
}

void StartBitsAti28(uint32_t offset) {
  ChipShadows& shadows = chip_shadows;
  // Only bit 6 belongs to the start address here, so B0 bit 7 keeps its shadowed value, unlike on
  // the 18800 family.
  shadows.StartShadow = WithField(shadows.StartShadow, 0x40, BitTo(offset, 19, 6));
  WriteRegister(RegisterFile::extension, kB0Control, shadows.StartShadow);
  shadows.StartShadow2 = WithField(shadows.StartShadow2, 0x10, BitTo(offset, 20, 4));
  WriteRegister(RegisterFile::extension, kA3StartHigh, shadows.StartShadow2);
}

void DisplayStartAti18(uint32_t offset) {
  StartBitsAti18(offset);
  crtcStart19(offset);
}

void DisplayStartAti28(uint32_t offset) {
  StartBitsAti28(offset);
  crtcStart19(offset);
}

void DisplayStartAti32(uint32_t offset) {
  ChipShadows& shadows = chip_shadows;
  // Offset bits 21-22 go to AD bits 2-3; DisplayStartAti28 then places bits 19-20 and the rest.
  shadows.StartShadow3 = WithField(shadows.StartShadow3, 0x0C, (offset >> 21) << 2);
  WriteRegister(RegisterFile::extension, kADStartHigher, shadows.StartShadow3);
  DisplayStartAti28(offset);
}

}  // namespace

// Loads the shadows from the chip first, since the bank and start routines write whole registers
// from them and never read back. Then it picks the banking and the display start routine by chip
// ID.
void AtiSetup() {
  const int32_t chip_id = chip_identity.ChipId;
  const int port = chip_identity.ExtPort;
  ChipShadows& shadows = chip_shadows;
  shadows.BankShadow = readIndexed(port, kB2Bank);
  shadows.BankShadow2 = readIndexed(port, kAEBankHigh);
  shadows.StartShadow = readIndexed(port, kB0Control);
  shadows.StartShadow2 = readIndexed(port, kA3StartHigh);
  shadows.StartShadow3 = readIndexed(port, kADStartHigher);

  // The 18800 gets a single bank whatever was requested. On the others only the simplest method
  // does, as the separate banks already span 64 KB each.
  if (chip_id == kAti18800 || RequestedBanking() == BankingRequest::simplest) {
    // With the separate read bank off, the write bank serves reads too, so the write routine alone
    // is enough for all three slots.
    BankRoutine single = WriteBankAti4;
    if (chip_id >= kAtiMach32) {
      single = WriteBankAti6;
    } else if (chip_id == kAti18800_1) {
      single = WriteBankAti3;
    }
    // The 18800 has no read bank to turn off.
    if (chip_id != kAti18800) modifyIndexed(port, kBEDualBank, kSeparateRead, 0);
    InstallBankArrangement(SingleBank(single), kBank64K);
  } else {
    modifyIndexed(port, kBEDualBank, kSeparateRead, kSeparateRead);
    if (chip_id == kAti18800_1) {
      InstallBankArrangement(kSeparate3, kBank64K);
    } else {
      InstallBankArrangement(chip_id < kAtiMach32 ? kSeparate4 : kSeparate6, kBank64K);
    }
  }

  // The bit counts match what each start routine can place: 21 bits reach 2 MB, and the two AD
  // bits extend that to 23 bits, or 8 MB.
  if (chip_id <= kAti18800_1) {
    chip_driver.displayStartBits = 21;
    chip_driver.displayStartRoutine = DisplayStartAti18;
  } else if (chip_id < kAtiMach32) {
    chip_driver.displayStartBits = 21;
    chip_driver.displayStartRoutine = DisplayStartAti28;
  } else {
    chip_driver.displayStartBits = 23;
    chip_driver.displayStartRoutine = DisplayStartAti32;
  }
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
