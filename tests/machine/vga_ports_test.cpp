// Port-level behaviour of the VGA core: address decoding, index masks, write masks, the
// CR11 write protection, the attribute flip-flop and the card's first claim.
#include <gtest/gtest.h>

#include "tests/machine/vga_fixture.h"

namespace vpc::testing {
namespace {

// One miscellaneous output value with the CRTC and status ports it should select, and the pair it
// should leave undecoded.
struct AddressingCase {
  uint8_t misc;
  uint16_t active_crtc;
  uint16_t inactive_crtc;
  uint16_t active_status;
  uint16_t inactive_status;
};

class VgaAddressingTest : public ::testing::TestWithParam<AddressingCase> {};

TEST_P(VgaAddressingTest, OnlyTheSelectedCrtcAndStatusPortsDecode) {
  const AddressingCase c = GetParam();
  VgaMachine pc;
  // The register is written at 3C2h but read back at 3CCh, because a read of 3C2h returns input
  // status 0.
  pc.out(0x3C2, c.misc);
  EXPECT_EQ(pc.in(0x3CC), c.misc);
  EXPECT_EQ(pc.core.crtcIndexPort(), c.active_crtc);

  pc.outIndexed(c.active_crtc, 0x13, 0x28);
  EXPECT_EQ(pc.core.reg(VgaUnit::crtc, 0x13), 0x28);
  EXPECT_EQ(pc.inIndexed(c.active_crtc, 0x13), 0x28);

  // The other address floats and swallows writes.
  pc.outIndexed(c.inactive_crtc, 0x13, 0x50);
  // The value from the active port must still be there; 0x50 would mean that both addresses
  // decode.
  EXPECT_EQ(pc.core.reg(VgaUnit::crtc, 0x13), 0x28);
  EXPECT_EQ(pc.in(c.inactive_crtc), 0xFF);
  EXPECT_EQ(pc.in(uint16_t(c.inactive_crtc + 1)), 0xFF);
  EXPECT_EQ(pc.in(c.inactive_status), 0xFF);
  // A floating port reads 0xFF, so any other value shows that the status register answered.
  EXPECT_NE(pc.in(c.active_status), 0xFF);

  // Feature control is written at the active status port only.
  pc.out(c.inactive_status, 0x03);
  // The dropped write leaves the register at its initial zero. The next write, 0xFF at the active
  // port, keeps bits 0, 1 and 3, which gives 0x0B.
  EXPECT_EQ(pc.in(0x3CA), 0x00);
  pc.out(c.active_status, 0xFF);
  EXPECT_EQ(pc.in(0x3CA), 0x0B);
}

// The two values differ in bit 0 alone: clear selects the monochrome 3Bxh ports, set selects the
// colour 3Dxh ports.
INSTANTIATE_TEST_SUITE_P(MiscOutputBit0, VgaAddressingTest,
                         ::testing::Values(AddressingCase{0x62, 0x3B4, 0x3D4, 0x3BA, 0x3DA},
                                           AddressingCase{0x63, 0x3D4, 0x3B4, 0x3DA, 0x3BA}));

// Bit 4 is the one that is not stored, so 0xFF comes back as 0xEF.
TEST(VgaPorts, MiscOutputDropsItsUnimplementedBit) {
  VgaMachine pc;
  pc.out(0x3C2, 0xFF);
  EXPECT_EQ(pc.in(0x3CC), 0xEF);
}

// Bit 7 would flag a pending vertical interrupt and must stay clear. Bit 4, the switch sense bit,
// reads as set.
TEST(VgaPorts, InputStatus0ReportsNoPendingInterrupt) {
  VgaMachine pc;
  EXPECT_EQ(pc.in(0x3C2) & 0x80, 0);
  EXPECT_EQ(pc.in(0x3C2) & 0x10, 0x10);
}

struct IndexCase {
  uint16_t index_port;
  uint8_t kept_bits;
};

class VgaIndexMaskTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(VgaIndexMaskTest, IndexPortKeepsOnlyDecodedBits) {
  const IndexCase c = GetParam();
  VgaMachine pc;
  // Colour addressing must be chosen first, or the 3D4h case would write to a port that does not
  // decode.
  pc.out(0x3C2, 0x63);
  pc.out(c.index_port, 0xFF);
  EXPECT_EQ(pc.in(c.index_port), c.kept_bits);
  // The zero write shows that the kept bits are really stored and not stuck at one.
  pc.out(c.index_port, 0x00);
  EXPECT_EQ(pc.in(c.index_port), 0x00);
}

INSTANTIATE_TEST_SUITE_P(PlainVga, VgaIndexMaskTest,
                         ::testing::Values(IndexCase{0x3C4, 0x07}, IndexCase{0x3CE, 0x0F},
                                           IndexCase{0x3D4, 0x1F}));

// The index is cut to the decoded bits before the register is chosen: 0x12 & 0x07 is 2, and 0x15 &
// 0x0F is 5.
TEST(VgaPorts, HighIndexBitsAliasTheImplementedRegisters) {
  VgaMachine pc;
  pc.outIndexed(0x3C4, 0x12, 0x0A);  // SR12 is SR02 on a plain VGA
  EXPECT_EQ(pc.core.reg(VgaUnit::sequencer, 0x02), 0x0A);
  pc.outIndexed(0x3CE, 0x15, 0x09);  // GR15 is GR05
  EXPECT_EQ(pc.core.reg(VgaUnit::graphics, 0x05), 0x09);
}

// An inclusive range of indexes that the port can hold but that have no register behind them.
struct UnimplementedCase {
  uint16_t index_port;
  uint8_t first;
  uint8_t last;
};

class VgaUnimplementedTest : public ::testing::TestWithParam<UnimplementedCase> {};

TEST_P(VgaUnimplementedTest, ReadsZeroAndIgnoresWrites) {
  const UnimplementedCase c = GetParam();
  VgaMachine pc;
  pc.out(0x3C2, 0x63);
  for (int index = c.first; index <= c.last; ++index) {
    // These indexes fit the decoded bits, so the write does not alias another register; 0xA5 must
    // simply vanish.
    pc.outIndexed(c.index_port, uint8_t(index), 0xA5);
    EXPECT_EQ(pc.inIndexed(c.index_port, uint8_t(index)), 0x00) << "index " << index;
  }
}

INSTANTIATE_TEST_SUITE_P(PlainVga, VgaUnimplementedTest,
                         ::testing::Values(UnimplementedCase{0x3C4, 0x05, 0x07},
                                           UnimplementedCase{0x3CE, 0x09, 0x0F},
                                           UnimplementedCase{0x3D4, 0x19, 0x1F}));

struct WriteMaskCase {
  VgaUnit unit;
  uint16_t index_port;
  uint8_t index;
  uint8_t kept;
};

class VgaWriteMaskTest : public ::testing::TestWithParam<WriteMaskCase> {};

TEST_P(VgaWriteMaskTest, RegisterKeepsOnlyImplementedBits) {
  const WriteMaskCase c = GetParam();
  VgaMachine pc;
  pc.out(0x3C2, 0x63);
  pc.outIndexed(c.index_port, c.index, 0xFF);
  // Checking the stored value as well as the port read means that masking on the read side alone
  // would not pass.
  EXPECT_EQ(pc.core.reg(c.unit, c.index), c.kept);
  EXPECT_EQ(pc.inIndexed(c.index_port, c.index), c.kept);
}

// 0x3D drops bits 1, 6 and 7 of SR01, 0x7B drops bits 2 and 7 of GR05, and 0x7F drops bit 7 of
// CR14. GR08 and CR09 keep the whole byte.
INSTANTIATE_TEST_SUITE_P(PlainVga, VgaWriteMaskTest,
                         ::testing::Values(WriteMaskCase{VgaUnit::sequencer, 0x3C4, 0x01, 0x3D},
                                           WriteMaskCase{VgaUnit::sequencer, 0x3C4, 0x04, 0x0E},
                                           WriteMaskCase{VgaUnit::graphics, 0x3CE, 0x05, 0x7B},
                                           WriteMaskCase{VgaUnit::graphics, 0x3CE, 0x08, 0xFF},
                                           WriteMaskCase{VgaUnit::crtc, 0x3D4, 0x09, 0xFF},
                                           WriteMaskCase{VgaUnit::crtc, 0x3D4, 0x14, 0x7F}));

TEST(VgaCrtcProtect, Cr11Bit7FreezesCr00ToCr07ButLineCompareBit8) {
  VgaMachine pc;
  pc.out(0x3C2, 0x63);
  // The known values go in before CR11 turns the protection on; afterwards these writes would be
  // ignored.
  for (uint8_t index = 0; index <= 0x07; ++index) pc.outIndexed(0x3D4, index, 0x11);
  pc.outIndexed(0x3D4, 0x11, 0x80);
  for (uint8_t index = 0; index <= 0x07; ++index) pc.outIndexed(0x3D4, index, 0xEE);
  for (uint8_t index = 0; index <= 0x06; ++index) {
    EXPECT_EQ(pc.inIndexed(0x3D4, index), 0x11) << "CR" << int(index);
  }
  // CR07: only bit 4 took the new value (0xEE has it clear).
  EXPECT_EQ(pc.inIndexed(0x3D4, 0x07), 0x01);
  // With bit 4 set in the written value, that bit alone changes again: 0x01 becomes 0x11, not
  // 0xFF.
  pc.outIndexed(0x3D4, 0x07, 0xFF);
  EXPECT_EQ(pc.inIndexed(0x3D4, 0x07), 0x11);
  // Registers above CR07 are not protected.
  pc.outIndexed(0x3D4, 0x13, 0x50);
  EXPECT_EQ(pc.inIndexed(0x3D4, 0x13), 0x50);
  // Clearing the bit lifts the protection.
  pc.outIndexed(0x3D4, 0x11, 0x00);
  // CR11 lies outside the protected range, so a program can always clear the bit and then reach
  // CR00.
  pc.outIndexed(0x3D4, 0x00, 0x5F);
  EXPECT_EQ(pc.inIndexed(0x3D4, 0x00), 0x5F);
}

// The setter skips the port path and its protection check. CR11 is set first, so that the same
// write through 3D5h would have been refused.
TEST(VgaCrtcProtect, InternalSetterIsNotProtected) {
  VgaMachine pc;
  pc.core.setReg(VgaUnit::crtc, 0x11, 0x80);
  pc.core.setReg(VgaUnit::crtc, 0x00, 0x5F);
  EXPECT_EQ(pc.core.reg(VgaUnit::crtc, 0x00), 0x5F);
}

TEST(VgaAttribute, PortAlternatesIndexAndData) {
  VgaMachine pc;
  pc.out(0x3C2, 0x63);
  // The read puts the flip-flop into its index state, so the next write to 3C0h is known to be an
  // index.
  pc.in(0x3DA);
  pc.out(0x3C0, 0x30);  // index 10h with the palette source bit
  pc.out(0x3C0, 0x41);  // data
  EXPECT_EQ(pc.core.reg(VgaUnit::attribute, 0x10), 0x41);
  EXPECT_EQ(pc.in(0x3C0), 0x30);
  EXPECT_EQ(pc.in(0x3C1), 0x41);
  // Reading 3C1h does not move the flip-flop: the next write is an index again.
  pc.out(0x3C0, 0x33);
  // 0x33 is index 13h plus the palette source bit 0x20, so this byte lands in AR13. Had the read
  // of 3C1h moved the flip-flop, 0x33 would have been taken as data for AR10.
  pc.out(0x3C0, 0x04);
  EXPECT_EQ(pc.core.reg(VgaUnit::attribute, 0x13), 0x04);
  EXPECT_EQ(pc.in(0x3C0), 0x33);
}

TEST(VgaAttribute, ReadingInputStatus1ResetsTheFlipFlop) {
  VgaMachine pc;
  pc.out(0x3C2, 0x63);
  pc.in(0x3DA);
  pc.out(0x3C0, 0x33);  // index; the flip-flop now waits for data
  pc.in(0x3DA);
  pc.out(0x3C0, 0x30);  // taken as an index again, not as data for AR13
  EXPECT_EQ(pc.core.reg(VgaUnit::attribute, 0x13), 0x00);
  EXPECT_EQ(pc.in(0x3C0), 0x30);
  // This data byte reaching AR10 confirms that 0x30 really selected a new register.
  pc.out(0x3C0, 0x01);
  EXPECT_EQ(pc.core.reg(VgaUnit::attribute, 0x10), 0x01);
}

TEST(VgaAttribute, InactiveStatusPortDoesNotResetTheFlipFlop) {
  VgaMachine pc;
  pc.out(0x3C2, 0x63);
  pc.in(0x3DA);
  pc.out(0x3C0, 0x33);
  pc.in(0x3BA);  // monochrome status port, not decoded while colour is selected
  // The read at 3BAh changed nothing, so this is still the data for AR13. After a reset it would
  // have been taken as index 6.
  pc.out(0x3C0, 0x06);
  EXPECT_EQ(pc.core.reg(VgaUnit::attribute, 0x13), 0x06);
}

// Five index bits plus the palette source bit make 0x3F; the top two bits are dropped.
TEST(VgaAttribute, IndexKeepsFiveBitsAndThePaletteSource) {
  VgaMachine pc;
  pc.out(0x3C2, 0x63);
  pc.in(0x3DA);
  pc.out(0x3C0, 0xFF);
  EXPECT_EQ(pc.in(0x3C0), 0x3F);
}

TEST(VgaCard, ClaimedRegistersAndPortsGoToTheCard) {
  ExtensionCard card;
  card.claimed_unit = VgaUnit::sequencer;
  card.claimed_index = 0x06;
  // The claims are filled in before the machine is built, because its constructor attaches the
  // core to the bus. The card must also outlive the machine, which keeps a plain pointer to it.
  card.ports = {0x3C6, 0x46E8};
  VgaMachine pc(&card);
  pc.out(0x3C2, 0x63);

  EXPECT_EQ(pc.inIndexed(0x3C4, 0x06), 0x12);
  pc.outIndexed(0x3C4, 0x06, 0x57);
  EXPECT_EQ(card.claimed_value, 0x57);
  // The card's wider index mask reaches registers a plain VGA would alias.
  pc.outIndexed(0x3C4, 0x12, 0x0A);
  // With the card's mask of 0xFF the index stays 0x12. Under the plain 0x07 mask the write would
  // have put 0x0A into SR02.
  EXPECT_EQ(pc.core.reg(VgaUnit::sequencer, 0x02), 0x00);
  // Unclaimed registers stay with the core.
  pc.outIndexed(0x3C4, 0x02, 0x0F);
  EXPECT_EQ(pc.core.reg(VgaUnit::sequencer, 0x02), 0x0F);

  // 3C6h belongs to the card now (a chip with a hidden DAC register behind it).
  EXPECT_EQ(pc.in(0x3C6), 0x5A);
  pc.out(0x3C6, 0x0F);
  pc.out(0x46E8, 0x08);
  // The check stops the test here on a wrong count, since the next line reads the second element.
  ASSERT_EQ(card.port_writes.size(), 2u);
  EXPECT_EQ(card.port_writes[1].first, 0x46E8);
  // The core's own mask did not see the 0x0F. The bus still names the core as owner of the card's
  // port, so accesses pass through the core on their way to the card.
  EXPECT_EQ(pc.core.dac().readMask(), 0xFF);
  EXPECT_EQ(pc.bus.owner(0x46E8), &pc.core);
}

TEST(VgaPorts, DisabledSubsystemDecodesOnly3C3) {
  VgaMachine pc;
  pc.out(0x3C2, 0x63);
  pc.out(0x3C3, 0x00);
  EXPECT_EQ(pc.in(0x3CC), 0xFF);
  // The write is dropped while the ports are off, and the stored register is read directly because
  // no port would answer. The memory window is gone as well. Enabling again brings back the old
  // 0x63, so disabling hides the state without clearing it.
  pc.outIndexed(0x3C4, 0x02, 0x0F);
  EXPECT_EQ(pc.core.reg(VgaUnit::sequencer, 0x02), 0x00);
  EXPECT_EQ(pc.memory.windowMap(), WindowMap{});
  pc.out(0x3C3, 0x01);
  EXPECT_EQ(pc.in(0x3CC), 0x63);
}

TEST(VgaModes, LoadStandardModeSetsTheTablesAndRejectsOthers) {
  VgaMachine pc;
  // A refused mode returns false and leaves the registers as they were, here the initial zero.
  EXPECT_FALSE(pc.core.loadStandardMode(0x12));
  EXPECT_EQ(pc.core.miscOutput(), 0x00);
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  EXPECT_EQ(pc.in(0x3CC), 0x63);
  EXPECT_EQ(pc.inIndexed(0x3D4, 0x13), 0x28);
  EXPECT_EQ(pc.inIndexed(0x3C4, 0x04), 0x0E);
  EXPECT_EQ(pc.in(0x3C0), 0x20);  // palette handed to the display
  ASSERT_TRUE(pc.core.loadStandardMode(0x03));
  EXPECT_EQ(pc.in(0x3CC), 0x67);
  // The second load must replace the values of the first, not just add to them.
  EXPECT_EQ(pc.inIndexed(0x3CE, 0x06), 0x0E);
}

}  // namespace
}  // namespace vpc::testing
