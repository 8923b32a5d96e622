// The S3 model: the CR38/CR39 keys and the registers each opens, the read-only ID and
// straps, and the enhanced mapping that puts the banks into effect.
#include <gtest/gtest.h>

#include <string>

#include "card_test_rig.h"
#include "machine/cards/s3.h"

namespace vpc::testing {
namespace {

CardRig S3(const char* card, uint32_t vram_kb) {
  return CardRig(CreateS3Card(*S3VariantOf(card), vram_kb), vram_kb);
}

// Sets and then clears just the given bits, keeping the register's others, and returns true only
// if both changes read back. The mask allows registers where not every bit can be written. The old
// value goes back at the end.
bool Sticks(CardRig& rig, uint8_t index, uint8_t bits) {
  const uint8_t old = rig.read(kCrtc, index);
  rig.write(kCrtc, index, old | bits);
  const bool set = (rig.read(kCrtc, index) & bits) == bits;
  rig.write(kCrtc, index, old & ~bits);
  const bool cleared = (rig.read(kCrtc, index) & bits) == 0;
  rig.write(kCrtc, index, old);
  return set && cleared;
}

TEST(S3, KeysOpenTheirRegisterGroups) {
  struct Case {
    uint8_t cr38, cr39;
    bool s3_registers;      // CR35
    bool system_control;    // CR42
    bool system_extension;  // CR51
  };
  // 7Bh is 01111011b and fits the pattern, while 4Ch is 01001100b and fails in bits 2-3. For CR39,
  // A0h is enough for CR42, but CR51 needs the full A5h.
  for (const Case& c : {Case{0x00, 0x00, false, false, false}, Case{0x48, 0x00, true, false, false},
                        Case{0x7B, 0x00, true, false, false},  // 01xx10xxb
                        Case{0x49, 0x00, true, false, false}, Case{0x4C, 0x00, false, false, false},
                        Case{0x00, 0xA0, false, true, false}, Case{0x00, 0xA5, false, true, true},
                        Case{0x48, 0xA5, true, true, true}, Case{0x48, 0x5A, true, false, false}}) {
    SCOPED_TRACE(::testing::Message() << std::hex << int(c.cr38) << " " << int(c.cr39));
    // Each pair of keys starts on a new rig, so no group stays open from the case before.
    CardRig rig = S3("s3-86c928", 2048);
    rig.write(kCrtc, 0x38, c.cr38);
    rig.write(kCrtc, 0x39, c.cr39);
    EXPECT_EQ(rig.read(kCrtc, 0x38), c.cr38) << "the keys read back";
    EXPECT_EQ(Sticks(rig, 0x35, 0x0F), c.s3_registers);
    EXPECT_EQ(Sticks(rig, 0x42, 0x0F), c.system_control);
    EXPECT_EQ(Sticks(rig, 0x51, 0x3F), c.system_extension);
  }
}

TEST(S3, IdAndStrapsAreReadOnly) {
  struct Case {
    const char* card;
    uint32_t vram_kb;
    uint8_t id;
    uint8_t straps;  // CR36 bits 0-1 and 5-7
  };
  for (const Case& c : {Case{"s3-86c911", 512, 0x81, 0x23}, Case{"s3-86c924", 1024, 0x82, 0x03},
                        Case{"s3-86c801", 1024, 0xA2, 0xC3}, Case{"s3-86c805", 2048, 0xA2, 0x81},
                        Case{"s3-86c928", 4096, 0x94, 0x01}, Case{"s3-86c964", 512, 0xD0, 0xE1}}) {
    SCOPED_TRACE(c.card);
    CardRig rig = S3(c.card, c.vram_kb);
    // The S3 registers are opened first, so that an ignored write shows a read-only bit and not a
    // missing key.
    rig.write(kCrtc, 0x38, 0x48);
    rig.write(kCrtc, 0x30, 0x00);
    // Writes the opposite of each expected strap bit: for 23h it writes DCh, and the masked read
    // must still give 23h.
    rig.write(kCrtc, 0x36, ~c.straps);
    EXPECT_EQ(rig.read(kCrtc, 0x30), c.id);
    EXPECT_EQ(rig.read(kCrtc, 0x36) & 0xE3, c.straps);
  }
}

TEST(S3, BanksNeedTheEnhancedMapping) {
  CardRig rig = S3("s3-86c805", 2048);
  rig.core().loadStandardMode(0x13);
  // Both keys are needed: CR38 for the low bank bits in CR35 and CR39 for the high ones in CR51.
  rig.write(kCrtc, 0x38, 0x48);
  rig.write(kCrtc, 0x39, 0xA5);
  rig.write(kCrtc, 0x35, 0x03);
  rig.write(kCrtc, 0x51, 0x04);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0) << "CR31 bit 0 clear: the first 64 KB";
  // The bank was already stored and takes effect with this bit. CR35 gives 3 and CR51 bit 2 adds
  // 10h, so bank 13h is 130000h.
  rig.write(kCrtc, 0x31, 0x01);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0x130000);
  EXPECT_EQ(rig.readOffset(0xAF000), 0x13F000) << "one bank for reading and writing";

  // The 911 has no CR51: four bank bits, 1 MB.
  CardRig old = S3("s3-86c911", 1024);
  old.core().loadStandardMode(0x13);
  old.write(kCrtc, 0x38, 0x48);
  // CR39 gets the key that opens CR51 on the newer chips, so the 00h read below is not the result
  // of a closed lock.
  old.write(kCrtc, 0x39, 0xA5);
  old.write(kCrtc, 0x31, 0x01);
  old.write(kCrtc, 0x35, 0x1F);
  old.write(kCrtc, 0x51, 0x0C);
  EXPECT_EQ(old.read(kCrtc, 0x51), 0x00);
  // Bank Fh is the last 64 KB of 1 MB. The write to CR51 has not moved it.
  EXPECT_EQ(old.writeOffset(0xA0000), 0xF0000);
}

}  // namespace
}  // namespace vpc::testing
