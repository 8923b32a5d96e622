// The ATI, Tseng, Video Seven and Genoa models: keys and the registers they open, ID and
// strap bits that do not stick, and how the bank registers place video memory.
#include <gtest/gtest.h>

#include <string_view>

#include "card_test_rig.h"
#include "machine/cards/ati.h"
#include "machine/cards/genoa.h"
#include "machine/cards/tseng.h"
#include "machine/cards/video7.h"

namespace vpc::testing {
namespace {

// The chip of the catalogue row `name`.
template <typename Variant>
const Variant& Named(std::span<const CardRow<Variant>> rows, std::string_view name) {
  // The name must match exactly. A missing one fails the test and falls back to the first row, so
  // the caller still gets a valid reference; the table must not be empty.
  for (const CardRow<Variant>& row : rows) {
    if (row.name == name) return row.chip;
  }
  ADD_FAILURE() << name;
  return rows.front().chip;
}

// The memory size goes to the card and to the rig alike, so both work with the same amount.
CardRig Tseng(std::string_view name, uint32_t vram_kb) {
  return CardRig(CreateTsengCard(Named(TsengRows(), name), vram_kb), vram_kb);
}
CardRig Ati(std::string_view name, uint32_t vram_kb) {
  return CardRig(CreateAtiCard(Named(AtiRows(), name), vram_kb), vram_kb);
}
CardRig Video7(std::string_view name, uint32_t vram_kb) {
  return CardRig(CreateVideo7Card(Named(Video7Rows(), name), vram_kb), vram_kb);
}
CardRig Genoa(std::string_view name, uint32_t vram_kb) {
  return CardRig(CreateGenoaCard(Named(GenoaRows(), name), vram_kb), vram_kb);
}

// Writes FFh and then 00h; true when both stuck in the bits of `mask`.
bool Sticks(CardRig& rig, uint16_t port, uint8_t index, uint8_t mask) {
  // Both writes are needed: bits stuck at 1, or a floating bus that reads FFh, pass the first
  // check and fail the second, while bits stuck at 0 fail the first. The old value goes back at
  // the end so that later steps in the test see the register as it was.
  const uint8_t old = rig.read(port, index);
  rig.write(port, index, 0xFF);
  const bool set = (rig.read(port, index) & mask) == mask;
  rig.write(port, index, 0x00);
  const bool cleared = (rig.read(port, index) & mask) == 0;
  rig.write(port, index, old);
  return set && cleared;
}

TEST(TsengModel, TheKeyNeedsBothPortsInOrderOfAnyWrites) {
  CardRig rig = Tseng("tseng-et4000", 1024);
  struct Case {
    uint8_t hercules, mode_control;
    bool open;
  };
  // The cases share one rig, so their order matters: the first opens the key, and the second shows
  // that another value at 3D8h closes it again.
  for (const Case& c : {Case{0x03, 0xA0, true}, Case{0x03, 0x29, false}, Case{0x01, 0xA0, false},
                        Case{0x00, 0x00, false}}) {
    SCOPED_TRACE(int(c.hercules) * 256 + c.mode_control);
    rig.out(0x3BF, c.hercules);
    rig.out(0x3D8, c.mode_control);
    EXPECT_EQ(rig.in(0x3BF), c.hercules) << "both ports read back";
    EXPECT_EQ(rig.in(0x3D8), c.mode_control);
    EXPECT_EQ(Sticks(rig, kCrtc, 0x33, 0x0F), c.open);
    EXPECT_EQ(Sticks(rig, kCrtc, 0x3F, 0xFF), c.open);
    EXPECT_TRUE(Sticks(rig, 0x3C4, 0x06, 0xFF)) << "SR06 is always open";
  }
  // The mode control port of the other address is not decoded.
  EXPECT_EQ(rig.in(0x3B8), 0xFF);
}

TEST(TsengModel, RegistersEachGenerationHas) {
  struct Case {
    const char* card;
    bool cr1b;     // ET3000 horizontal overflow
    bool cr33;     // with the key
    bool port3cb;  // bits 0-1 and 4-5
    uint8_t ima_id;
  };
  // Where a card lacks a port the expected value is FFh, which is what an undecoded port reads.
  for (const Case& c : {Case{"tseng-et3000", true, false, false, 0xFF},
                        Case{"tseng-et4000", false, true, false, 0xFF},
                        Case{"tseng-et4000w32i", false, true, true, 0x30},
                        Case{"tseng-et4000w32p", false, true, true, 0x25}}) {
    SCOPED_TRACE(c.card);
    CardRig rig = Tseng(c.card, c.cr1b ? 512 : 1024);
    rig.out(0x3BF, 0x03);
    rig.out(0x3D8, 0xA0);
    EXPECT_EQ(Sticks(rig, kCrtc, 0x1B, 0xFF), c.cr1b);
    EXPECT_EQ(Sticks(rig, kCrtc, 0x33, 0x0F), c.cr33);
    rig.out(0x3CB, 0xFF);
    // FFh written to 3CBh keeps bits 0-1 and 4-5, which is 33h.
    EXPECT_EQ(rig.in(0x3CB), c.port3cb ? 0x33 : 0xFF);
    // 217Ah takes the index and 217Bh the data; the 00h written at index ECh must not replace the
    // ID.
    rig.out(0x217A, 0xEC);
    rig.out(0x217B, 0x00);
    EXPECT_EQ(rig.in(0x217B), c.ima_id) << "the ID does not change";
    // The second operand excuses the ET3000 row, which makes no claim about these SR07 bits.
    EXPECT_TRUE(Sticks(rig, 0x3C4, 0x07, 0xEF) || !c.cr33);
    EXPECT_FALSE(Sticks(rig, 0x3C4, 0x07, 0x10)) << "SR07 bit 4 is reserved";
    // E7h & 7 = 7, so both indexes reach SR07.
    EXPECT_EQ(rig.read(0x3C4, 0xE7), rig.read(0x3C4, 0x07)) << "3 index bits";
  }
}

TEST(TsengModel, MemoryStrapDoesNotStick) {
  struct Case {
    const char* card;
    uint32_t vram_kb;
    uint8_t cr37_bits, cr32_bit7;
  };
  // The CR37 code is 1 for 256 KB, 2 for 512 KB and 3 for 1 MB. 2 MB also reads 3, and CR32 bit 7
  // tells it from 1 MB.
  for (const Case& c : {Case{"tseng-et4000", 256, 1, 0}, Case{"tseng-et4000", 512, 2, 0},
                        Case{"tseng-et4000", 1024, 3, 0}, Case{"tseng-et4000w32p", 2048, 3, 0x80},
                        Case{"tseng-et4000w32p", 1024, 3, 0}}) {
    SCOPED_TRACE(std::string(c.card) + " " + std::to_string(c.vram_kb));
    CardRig rig = Tseng(c.card, c.vram_kb);
    rig.out(0x3BF, 0x03);
    rig.out(0x3D8, 0xA0);
    rig.write(kCrtc, 0x37, 0x00);
    rig.write(kCrtc, 0x32, 0x00);
    EXPECT_EQ(rig.read(kCrtc, 0x37) & 3, c.cr37_bits);
    EXPECT_EQ(rig.read(kCrtc, 0x32) & 0x80, c.cr32_bit7);
  }
}

TEST(TsengModel, SegmentSelectGivesSeparateReadAndWriteBanksThatWrap) {
  struct Case {
    const char* card;
    uint32_t vram_kb;
    uint8_t select, select2;
    int64_t write_offset, read_offset;
  };
  // The ET3000 has 3-bit banks: 5Dh is 01 011 101b, so write bank 5 and read bank 3. The ET4000
  // uses a nibble each, write low and read high: 3Ch gives 12 and 3. On the W32p, 3CBh bits 0 and
  // 4 add 16 to the write and read bank, so 21h with 11h gives 11h and 12h.
  for (const Case& c : {
           Case{"tseng-et3000", 512, 0x5D, 0, 0x50000, 0x30000},  // bits 6-7 are no bank bits
           Case{"tseng-et4000", 1024, 0x3C, 0, 0xC0000, 0x30000},
           // Bank 15 of 512 KB wraps to 7.
           Case{"tseng-et4000", 512, 0x0F, 0, 0x70000, 0x00000},
           Case{"tseng-et4000w32p", 2048, 0x21, 0x11, 0x110000, 0x120000},
       }) {
    SCOPED_TRACE(c.card);
    CardRig rig = Tseng(c.card, c.vram_kb);
    rig.selectMemoryMap(1);
    rig.out(0x3CD, c.select);
    if (c.select2 != 0) rig.out(0x3CB, c.select2);
    EXPECT_EQ(rig.writeOffset(0xA0000), c.write_offset);
    EXPECT_EQ(rig.readOffset(0xA0000), c.read_offset);
    // The register reads back whole, even bit 6 of 5Dh, which selects no bank.
    EXPECT_EQ(rig.in(0x3CD), c.select);
  }
}

TEST(AtiModel, ExtendedRegistersStrapsAndBanks) {
  struct Case {
    const char* card;
    uint32_t vram_kb;
    uint8_t b2, ae, be;
    int64_t write_offset, read_offset;
  };
  // The write bank sits in B2 bits 1-3: EAh gives 5, and its upper bits do nothing on the 18800.
  // On the 28800, 5Eh gives 7 plus 8 for bit 4, bank 15, while bits 5-7 give read bank 2. On the
  // Mach32, 04h gives write bank 2 and AE bit 0 adds 16, bank 12h.
  for (const Case& c : {
           // The 18800 has one bank, bits 1-3.
           Case{"ati-18800", 512, 0xEA, 0, 0x08, 0x50000, 0x50000},
           // The 18800-1's read bank in bits 5-7 while BE bit 3 is set.
           Case{"ati-18800-1", 512, 0x46, 0, 0x08, 0x30000, 0x20000},
           Case{"ati-18800-1", 512, 0x46, 0, 0x00, 0x30000, 0x30000},
           // The 28800's fourth bits: bit 4 (write) and bit 0 (read).
           Case{"ati-28800-6", 1024, 0x33, 0, 0x08, 0x90000, 0x90000},
           Case{"ati-28800-6", 1024, 0x5E, 0, 0x08, 0xF0000, 0x20000},
           // AE bits 0-1 and 2-3 on the Mach32; read bank 20h wraps to 0 in 2 MB.
           Case{"ati-mach32", 2048, 0x04, 0x09, 0x08, 0x120000, 0},
           Case{"ati-mach32", 2048, 0x04, 0x05, 0x08, 0x120000, 0x100000},
       }) {
    SCOPED_TRACE(std::string(c.card) + " B2 " + std::to_string(c.b2));
    CardRig rig = Ati(c.card, c.vram_kb);
    rig.selectMemoryMap(1);
    rig.write(0x1CE, 0xB2, c.b2);
    rig.write(0x1CE, 0xAE, c.ae);
    rig.write(0x1CE, 0xBE, c.be);
    EXPECT_EQ(rig.read(0x1CE, 0xB2), c.b2) << "no key";
    EXPECT_EQ(rig.writeOffset(0xA0000), c.write_offset);
    EXPECT_EQ(rig.readOffset(0xA0000), c.read_offset);
  }
  // The memory straps do not stick.
  CardRig wonder = Ati("ati-18800", 512);
  // Each of these writes zeros over the strap bits and expects the code for the fitted memory to
  // come back.
  wonder.write(0x1CE, 0xBB, 0x00);
  EXPECT_EQ(wonder.read(0x1CE, 0xBB) & 0x20, 0x20);
  CardRig xl = Ati("ati-28800-5", 1024);
  xl.write(0x1CE, 0xB0, 0x00);
  EXPECT_EQ(xl.read(0x1CE, 0xB0) & 0x18, 0x18);
  CardRig mach = Ati("ati-mach32-6", 2048);
  mach.out(0x36EE, 0x00);
  EXPECT_EQ(mach.in(0x36EE) & 0x0C, 0x08);
  // The 16-bit ID is read as two bytes, low byte first; the shift binds tighter than the OR.
  EXPECT_EQ(mach.in(0xFAEE) | mach.in(0xFAEF) << 8, 0x2F7);
}

TEST(AtiModel, RomCarriesTheSignatureAndTheRevision) {
  for (const char* card : {"ati-28800-6", "ati-mach32"}) {
    SCOPED_TRACE(card);
    CardRig rig = Ati(card, 1024);
    const std::span<const uint8_t> rom = rig.card().romImage();
    // Words in the ROM are little-endian. This one is 1CEh, the index port the bank test above
    // writes through.
    EXPECT_EQ(rom[0x10] | rom[0x11] << 8, 0x01CE);
    // The length is given because the text in the ROM need not end in a zero byte.
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(&rom[0x31]), 9), "761295520");
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(&rom[0x40]), 2), "31");
    EXPECT_EQ(rom[0x43], Named(AtiRows(), card).revision);
  }
}

TEST(AtiModel, Mach64DecodesTheFileOnlyWhereGr50Gr51PutIt) {
  CardRig rig = Ati("ati-mach64", 2048);
  struct Case {
    uint8_t gr50, gr51;
    bool decoded;
  };
  // GR50 holds the low byte of the port and GR51 the high bits, with bit 7 as the enable: CEh and
  // 81h place the file at 1CEh. Without bit 7 nothing answers, and 82h moves it to 2CEh. That last
  // case follows the open one, so it also shows that the old place is given up.
  for (const Case& c : {Case{0x00, 0x00, false}, Case{0xCE, 0x01, false}, Case{0xCE, 0x81, true},
                        Case{0xCE, 0x82, false}}) {
    SCOPED_TRACE(int(c.gr51) * 256 + c.gr50);
    rig.write(kGraphics, 0x50, c.gr50);
    rig.write(kGraphics, 0x51, c.gr51);
    rig.write(0x1CE, 0xB2, 0x24);
    EXPECT_EQ(rig.read(0x1CE, 0xB2) == 0x24, c.decoded);
  }
  // The scratch register holds 32 bits; MEM_CNTL's size bits are straps.
  rig.out(0x42EC, 0x12);
  // 42ECh and 42EFh are the lowest and highest byte of the same 32-bit register.
  rig.out(0x42EF, 0x9A);
  EXPECT_EQ(rig.in(0x42EC), 0x12);
  EXPECT_EQ(rig.in(0x42EF), 0x9A);
  rig.out(0x52EC, 0xF8);
  // The upper bits keep the F8h written, while the low bits, written as 0, still read the size
  // code: F8h + 2 = FAh.
  EXPECT_EQ(rig.in(0x52EC), 0xFA) << "2 MB: code 2";
}

TEST(Video7Model, ExtensionsControlHidesTheIdAndGuardsTheRegisters) {
  CardRig rig = Video7("video7-vram2", 1024);
  EXPECT_EQ(rig.read(kSequencer, 0x06), 0x00);
  EXPECT_FALSE(Sticks(rig, kSequencer, 0xE8, 0xFF));
  // CR1F is derived from this register: once the extensions are open it reads CR0C xor EAh, here
  // 12h ^ EAh = F8h. While they are closed it reads 0.
  rig.write(kCrtc, 0x0C, 0x12);
  EXPECT_EQ(rig.read(kCrtc, 0x1F), 0x00);
  rig.write(kSequencer, 0x06, 0xEA);
  EXPECT_EQ(rig.read(kSequencer, 0x06), 0x01);
  EXPECT_TRUE(Sticks(rig, kSequencer, 0xE8, 0xFF));
  EXPECT_EQ(rig.read(kCrtc, 0x1F), 0x12 ^ 0xEA);
  // An attempt to overwrite the low ID byte; the ID read next must be unaffected.
  rig.write(kSequencer, 0x8E, 0x00);
  EXPECT_EQ(rig.read(kSequencer, 0x8F) << 8 | rig.read(kSequencer, 0x8E), 0x7152);
  // AEh closes what EAh opened, and SR06 goes back to reading 0.
  rig.write(kSequencer, 0x06, 0xAE);
  EXPECT_EQ(rig.read(kSequencer, 0x06), 0x00);
}

TEST(Video7Model, BanksNewAndOld) {
  CardRig rig = Video7("video7-vram2", 1024);
  rig.selectMemoryMap(1);
  rig.write(kSequencer, 0x06, 0xEA);
  // The bank counts in 4 KB steps: 35h * 1000h = 35000h. The read bank in SR E9 is loaded as well
  // but stays without effect until SR E0 bit 7 is set.
  rig.write(kSequencer, 0xE8, 0x35);
  rig.write(kSequencer, 0xE9, 0x90);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0x35000);
  EXPECT_EQ(rig.readOffset(0xA0000), 0x35000) << "SR E0 bit 7 clear: one bank";
  rig.write(kSequencer, 0xE0, 0x80);
  EXPECT_EQ(rig.readOffset(0xA0000), 0x90000);

  CardRig old = Video7("video7-208-13", 512);
  old.selectMemoryMap(1);
  old.write(kSequencer, 0x06, 0xEA);
  old.write(kSequencer, 0xF9, 0x01);
  old.write(kSequencer, 0xF6, 0x04);  // write bits 2-3 = 0, read bits 2-3 = 1
  // The miscellaneous output register is read at 3CCh and written at 3C2h; the OR keeps its other
  // bits. Its bit 5 and SR F9 bit 0 together make bank 3 for both directions, and the 1 in the
  // read field of SR F6 adds 4, so reads use bank 7.
  old.out(0x3C2, old.in(0x3CC) | 0x20);
  EXPECT_EQ(old.writeOffset(0xA0000), 0x30000);
  EXPECT_EQ(old.readOffset(0xA0000), 0x70000);
}

TEST(GenoaModel, BankRegisterAndRom) {
  CardRig rig = Genoa("genoa-6400", 512);
  rig.selectMemoryMap(1);
  rig.write(kSequencer, 0x06, 0x2A);  // banks, but bit 6 clear
  EXPECT_EQ(rig.writeOffset(0xA0000), 0);
  // 6Ah is 01 101 010b: bit 6 switches banking on, bits 3-5 give write bank 5 and bits 0-2 read
  // bank 2. The 2Ah before it has the same bank bits without the enable, hence offset 0.
  rig.write(kSequencer, 0x06, 0x6A);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0x50000);
  EXPECT_EQ(rig.readOffset(0xA0000), 0x50000) << "SR10 bit 2 clear: the write bank reads";
  rig.write(kSequencer, 0x10, 0x04);
  EXPECT_EQ(rig.readOffset(0xA0000), 0x20000);

  const std::span<const uint8_t> rom = rig.card().romImage();
  // The word at 37h is a pointer to the four signature bytes, so it is checked against the ROM
  // size before anything is read through it.
  const uint16_t at = uint16_t(rom[0x37] | rom[0x38] << 8);
  ASSERT_LT(at + 3u, rom.size());
  EXPECT_EQ(rom[at], 0x77);
  EXPECT_EQ(rom[at + 1], 0x11);
  // Little-endian again: the bytes in the ROM are 99h and then 66h.
  EXPECT_EQ(rom[at + 2] | rom[at + 3] << 8, 0x6699);
}

}  // namespace
}  // namespace vpc::testing
