// The Avance Logic, RealTek, Ahead, Primus and Trident models: the locks and what they
// guard, read-only ID and strap bits, and the Trident register modes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "card_test_rig.h"
#include "machine/cards/catalogue.h"

namespace vpc::testing {
namespace {

CardRig RigOf(const char* name) {
  const CardEntry* entry = FindCard(name);
  EXPECT_NE(entry, nullptr) << name;
  return CardRig(entry->create(entry->default_vram_kb), entry->default_vram_kb);
}

// What a write of 00h and of FFh to a register leaves there, under the key state
// `prepare` sets.
struct StickCase {
  const char* card;
  uint16_t port;
  uint8_t index;
  std::function<void(CardRig&)> prepare;
  uint8_t after_00, after_ff;
};

TEST(SecondVendorCards, LocksAndReadOnlyBits) {
  const auto alg_locked = [](CardRig& rig) { rig.write(kCrtc, 0x1A, 0x00); };
  const auto alg_open = [](CardRig& rig) { rig.write(kCrtc, 0x1A, 0x10); };
  const auto ahead_locked = [](CardRig& rig) { rig.write(kGraphics, 0x0F, 0x00); };
  const auto ahead_open = [](CardRig& rig) { rig.write(kGraphics, 0x0F, 0x20); };
  const auto nothing = [](CardRig&) {};
  const StickCase cases[] = {
      // Avance Logic: CR1A bit 4 opens CR19; CR1A bits 6-7 are the version (2228: 10b).
      {"al-2101", kCrtc, 0x19, alg_locked, 0x00, 0x00},
      {"al-2101", kCrtc, 0x19, alg_open, 0x00, 0xFF},
      {"al-2228", kCrtc, 0x1A, nothing, 0x80, 0xBF},
      // The 2301: CR1A bits 0-3 a revision, CR0B bits 4-5 locked.
      {"al-2301", kCrtc, 0x1A, nothing, 0x03, 0x33},
      {"al-2301", kCrtc, 0x0B, alg_locked, 0x00, 0x4F},
      {"al-2301", kCrtc, 0x0B, alg_open, 0x00, 0x7F},
      // CR1E bits 0-1: the memory strap (2 MB = 3).
      {"al-2301", kCrtc, 0x1E, alg_open, 0x03, 0xFF},
      // RealTek: no lock; CR1F six bits; the RTG3103's 768 KB coded as 2.
      {"rt-3103", kCrtc, 0x1F, nothing, 0x00, 0x3F},
      {"rt-3103", kCrtc, 0x1E, nothing, 0x02, 0xFE},
      {"rt-3105", kCrtc, 0x1A, nothing, 0x40, 0x7F},
      // Ahead: GR0F bit 5 opens GR0C, whose bit 2 is read-only; GR0F bits 0-3 the revision.
      {"ahead-b", kGraphics, 0x0C, ahead_locked, 0x00, 0x00},
      {"ahead-b", kGraphics, 0x0C, ahead_open, 0x00, 0xFB},
      {"ahead-b", kGraphics, 0x0F, nothing, 0x01, 0xF1},
      {"ahead-a", kGraphics, 0x1F, ahead_open, 0x01, 0x01},
      // Primus: GR3D six bits.
      {"primus-2000", kGraphics, 0x3D, nothing, 0x00, 0x3F},
      // Trident: CR1F is the strap (1 MB = 3), read-only.
      {"tr-8900c", kCrtc, 0x1F, nothing, 0x03, 0x03},
  };
  for (const StickCase& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " index " + std::to_string(c.index));
    CardRig rig = RigOf(c.card);
    c.prepare(rig);
    rig.write(c.port, c.index, 0x00);
    EXPECT_EQ(rig.read(c.port, c.index), c.after_00);
    rig.write(c.port, c.index, 0xFF);
    EXPECT_EQ(rig.read(c.port, c.index), c.after_ff);
  }
}

TEST(SecondVendorCards, BankPortsKeepTheirWidth) {
  struct Case {
    const char* card;
    uint16_t port;
    uint8_t after_ff;
  };
  for (const Case& c : {Case{"rt-3103", 0x3D7, 0x0F}, Case{"rt-3106", 0x3D6, 0x1F},
                        Case{"al-2101", 0x3D6, 0x0F}, Case{"primus-2000", 0x3D7, 0x1F},
                        Case{"tr-8900cl", 0x3D8, 0x1F}, Case{"tr-8900c", 0x3D8, 0xFF}}) {
    SCOPED_TRACE(c.card);
    CardRig rig = RigOf(c.card);
    rig.out(c.port, 0xFF);
    EXPECT_EQ(rig.in(c.port), c.after_ff) << "a chip without the port leaves the bus floating";
  }
}

// SR0B reads the version and selects the new mode, a write selects the old one; each mode
// has its own SR0D and SR0E, and the new SR0E inverts bit 1 of what is written.
TEST(SecondVendorCards, TridentRegisterModes) {
  CardRig rig = RigOf("tr-8900cl");
  EXPECT_EQ(rig.read(kSequencer, 0x0B), 0x33);
  rig.write(kSequencer, 0x0E, 0x00);
  EXPECT_EQ(rig.read(kSequencer, 0x0E), 0x02);
  rig.write(kSequencer, 0x0D, 0x11);
  rig.write(kSequencer, 0x0B, 0x00);  // old mode
  EXPECT_EQ(rig.read(kSequencer, 0x0E), 0x00) << "old-mode SR0E reads its own value";
  rig.write(kSequencer, 0x0E, 0x00);
  EXPECT_EQ(rig.read(kSequencer, 0x0E), 0x00) << "no inversion in the old mode";
  EXPECT_EQ(rig.read(kSequencer, 0x0D), 0x00);
  (void)rig.read(kSequencer, 0x0B);  // new mode again
  EXPECT_EQ(rig.read(kSequencer, 0x0D), 0x11);
  EXPECT_EQ(rig.read(kSequencer, 0x0E), 0x02);
}

// The Trident bank in SR0E and the family-10 ports: which one maps the window.
TEST(SecondVendorCards, TridentBankSources) {
  CardRig rig = RigOf("tr-8900cl");
  rig.selectMemoryMap(1);
  (void)rig.read(kSequencer, 0x0B);
  rig.write(kSequencer, 0x0E, 0x03 ^ 0x02);  // bank 3
  EXPECT_EQ(rig.writeOffset(0xA0000), 3 * 0x10000);
  rig.out(0x3D8, 5);
  rig.out(0x3D9, 7);
  rig.write(kGraphics, 0x0F, 0x04);  // 3D8h maps the window
  EXPECT_EQ(rig.writeOffset(0xA0000), 5 * 0x10000);
  EXPECT_EQ(rig.readOffset(0xA0000), 5 * 0x10000);
  rig.write(kGraphics, 0x0F, 0x05);  // 3D8h writes, 3D9h reads
  EXPECT_EQ(rig.writeOffset(0xA0000), 5 * 0x10000);
  EXPECT_EQ(rig.readOffset(0xA0000), 7 * 0x10000);
}

}  // namespace
}  // namespace vpc::testing
