// The indexed-register routines: the port cycles they make and the writable-bits test.
#include "svga/chips/register_access.h"

#include <gtest/gtest.h>

#include "chip_fixture.h"
#include "machine/cards/cirrus_54xx.h"
#include "machine/cards/vga_card.h"

namespace chips_test {
namespace {

using svga::readIndexed;
using svga::writeIndexed;

// Every test starts on the plain VGA card attached here; a test about another chip calls attach
// again and so replaces it.
class RegisterAccessTest : public ChipTest {
 protected:
  RegisterAccessTest() { attach(vpc::CreateVgaCard(256), 256); }

  // The byte OUTs and word OUTs of the log, as (port, value) with words as one entry.
  std::vector<std::pair<uint16_t, uint16_t>> writes() {
    std::vector<std::pair<uint16_t, uint16_t>> result;
    for (const PortAccess& access : bench().log) {
      if (access.access == Access::write) {
        // A word OUT carries the index in its low byte and the data in its high byte, so 0x0F02
        // sent to 3C4h means index 02h, data 0Fh.
        result.push_back({access.port, access.word ? access.word_value : access.value});
      }
    }
    return result;
  }
};

TEST_F(RegisterAccessTest, AttributeWritesResetTheFlipFlopAndUseTwoByteWrites) {
  // The attribute controller takes index and data through the same port, and a flip-flop decides
  // which one comes next. Reading the status port sets it to index, so that read has to come
  // before the two byte writes.
  writeIndexed(0x3C0, 0x11, 0x2A);
  const std::vector<PortAccess>& log = bench().log;
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].access, Access::read);
  EXPECT_EQ(log[0].port, 0x3DA);
  EXPECT_EQ(writes(), (std::vector<std::pair<uint16_t, uint16_t>>{{0x3C0, 0x11}, {0x3C0, 0x2A}}));
  EXPECT_EQ(bench().core().reg(vpc::VgaUnit::attribute, 0x11), 0x2A);
  EXPECT_EQ(readIndexed(0x3C0, 0x11), 0x2A);
}

TEST_F(RegisterAccessTest, AttributeAccessUsesTheMonochromeStatusPort) {
  // The status port follows the CRTC address at a distance of 6: 3D4h gives 3DAh and 3B4h gives
  // 3BAh.
  svga::chip_identity.CrtcPort = 0x3B4;
  readIndexed(0x3C0, 0x11);
  ASSERT_FALSE(bench().log.empty());
  EXPECT_EQ(bench().log[0].port, 0x3BA);
}

TEST_F(RegisterAccessTest, OtherPairsTakeOneWordWrite) {
  writeIndexed(0x3C4, 0x02, 0x10F);  // only the low 8 bits of the value count
  writeIndexed(0x3D4, 0x13, 0x50);
  EXPECT_EQ(writes(),
            (std::vector<std::pair<uint16_t, uint16_t>>{{0x3C4, 0x0F02}, {0x3D4, 0x5013}}));
  EXPECT_EQ(bench().core().reg(vpc::VgaUnit::sequencer, 0x02), 0x0F);
}

TEST_F(RegisterAccessTest, MultiByteWritesGoInTheirOrder) {
  using Writes = std::vector<std::pair<uint16_t, uint16_t>>;
  struct Case {
    void (*write)(int, int, int);
    int value;
    Writes expected;
  };
  // Both Hi forms put the most significant byte at the lowest index, but their write order
  // differs: writeIndexed16Hi starts with the high byte at 0Ch, while writeIndexed24Hi starts with
  // the low byte at 0Eh and works down.
  const Case cases[] = {
      {svga::writeIndexed16, 0x1234, {{0x3D4, 0x340C}, {0x3D4, 0x120D}}},
      {svga::writeIndexed16Hi, 0x1234, {{0x3D4, 0x120C}, {0x3D4, 0x340D}}},
      {svga::writeIndexed24, 0x123456, {{0x3D4, 0x560C}, {0x3D4, 0x340D}, {0x3D4, 0x120E}}},
      {svga::writeIndexed24Hi, 0x123456, {{0x3D4, 0x560E}, {0x3D4, 0x340D}, {0x3D4, 0x120C}}},
  };
  for (const Case& c : cases) {
    bench().log.clear();
    c.write(0x3D4, 0x0C, c.value);
    EXPECT_EQ(writes(), c.expected);
  }
}

TEST_F(RegisterAccessTest, ReadModifyWriteKeepsTheOtherBits) {
  // The new value is masked too: 0x43 without bits 0-1 is 0x40, and 0x12 & 0x03 adds 0x02, giving
  // 0x42. Bit 4 of 0x12 lies outside the mask and is dropped.
  writeIndexed(0x3CE, 0x05, 0x43);
  svga::modifyIndexed(0x3CE, 0x05, 0x03, 0x12);
  EXPECT_EQ(readIndexed(0x3CE, 0x05), 0x42);
  svga::setIndexedBits(0x3CE, 0x05, 0x08);
  EXPECT_EQ(readIndexed(0x3CE, 0x05), 0x4A);
  svga::clearIndexedBits(0x3CE, 0x05, 0x40);
  EXPECT_EQ(readIndexed(0x3CE, 0x05), 0x0A);
  bench().addOtherDevice(0x94, 0xF0);
  // The same rule on a plain port: 0xF0 & ~0x3C is 0xC0, and 0x0F & 0x3C is 0x0C, together 0xCC.
  svga::modifyPort(0x94, 0x3C, 0x0F);
  EXPECT_EQ(bench().other().registers[0x94], 0xCC);
}

TEST_F(RegisterAccessTest, WritableBitsTestRestoresTheRegister) {
  // GR05 implements bits 0, 1, 3, 4, 5 and 6.
  struct Case {
    int mask;
    bool writable;
  };
  // A mask passes only if each of its bits sticks. 0x7B is exactly the implemented set; 0xFF fails
  // because of bits 2 and 7.
  for (const Case& c : {Case{0x7B, true}, Case{0x03, true}, Case{0x04, false}, Case{0xFF, false},
                        Case{0x80, false}}) {
    // 0x51 uses implemented bits only (0, 4 and 6), so it can be read back unchanged after the
    // test.
    writeIndexed(0x3CE, 0x05, 0x51);
    EXPECT_EQ(svga::testIndexedBits(0x3CE, 0x05, c.mask), c.writable) << c.mask;
    EXPECT_EQ(readIndexed(0x3CE, 0x05), 0x51);
  }
  EXPECT_FALSE(svga::testIndexedByte(0x3CE, 0x05));
  EXPECT_TRUE(svga::testIndexedByte(0x3D4, 0x13));
}

TEST_F(RegisterAccessTest, WritableBitsTestOnAPlainPort) {
  bench().addOtherDevice(0x94, 0x5A);
  EXPECT_TRUE(svga::testPortBits(0x94, 0xFF));
  EXPECT_EQ(bench().other().registers[0x94], 0x5A);
  EXPECT_FALSE(svga::testPortBits(0x95, 0x01)) << "nothing decodes 95h";
}

TEST_F(RegisterAccessTest, HiddenDacReadsTheMaskPortFourTimes) {
  svga::readHiddenDac();
  ASSERT_EQ(bench().log.size(), 4u);
  for (const PortAccess& access : bench().log) EXPECT_EQ(access.port, 0x3C6);
  bench().log.clear();
  // Cleared first so that the comparison with 0xFF below holds only if the call itself stores the
  // value.
  svga::HiddenDacValue = 0;
  const uint8_t value = svga::readHiddenDacAfterIndex();
  ASSERT_EQ(bench().log.size(), 5u);
  EXPECT_EQ(bench().log[0].port, 0x3C8);
  EXPECT_EQ(value, 0xFF) << "a plain DAC answers with its pixel mask";
  EXPECT_EQ(svga::HiddenDacValue, value);
  bench().outByte(0x3C8, 0x21);
  EXPECT_EQ(svga::readDacWriteIndex(), 0x21);
}

// A register whose upper bits do not stick: the test finds exactly the bits that do, and
// only while the chip's key is in place.
TEST_F(RegisterAccessTest, WritableBitsFollowTheChipsLock) {
  attach(vpc::CreateCirrus54Card(*vpc::FindVariant(vpc::Cirrus54Variants(), "cirrus-gd5426"), 1024),
         1024);
  EXPECT_FALSE(svga::testIndexedBits(0x3C4, 0x1E, 0x3F));
  // 12h in SR06 is the key that opens the Cirrus extension registers. Before it the same mask
  // fails, since writes to SR1E do not stick.
  writeIndexed(0x3C4, 0x06, 0x12);
  EXPECT_TRUE(svga::testIndexedBits(0x3C4, 0x1E, 0x3F));
  EXPECT_FALSE(svga::testIndexedBits(0x3C4, 0x1E, 0xC0));
  EXPECT_EQ(readIndexed(0x3C4, 0x1E), 0x33) << "VCLK3 denominator at power-on (36 MHz)";
}

}  // namespace
}  // namespace chips_test
