// The bank, display-start and line-offset fields of the SVGA chip models, over every
// family alike: a bank register keeps the bits the chip implements and its offset wraps
// at the end of video memory; the start and offset extension bits reach the picture the
// renderer reads (BIOS mode 13h registers: four bytes per CRTC address unit).
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "card_test_rig.h"
#include "machine/cards/catalogue.h"

namespace vpc::testing {
namespace {

enum class Kind { indexed, plain };

struct RegisterWrite {
  Kind kind;
  uint16_t port;
  uint8_t index;
  uint8_t value;
};

RegisterWrite Indexed(uint16_t port, uint8_t index, uint8_t value) {
  return {Kind::indexed, port, index, value};
}
RegisterWrite Plain(uint16_t port, uint8_t value) { return {Kind::plain, port, 0, value}; }

constexpr uint16_t kXr = 0x3D6;
constexpr uint16_t kOak = 0x3DE;

// The keys of each family, and the Chips & Technologies XR registers switched on through
// setup mode (46E8h on the 82C45x, 3C3h on the 655xx).
const std::vector<RegisterWrite> kCirrus54Key = {Indexed(kSequencer, 0x06, 0x12)};
const std::vector<RegisterWrite> kCirrus64Key = {Indexed(kGraphics, 0x0A, 0xEC)};
const std::vector<RegisterWrite> kWdKeys = {
    Indexed(kGraphics, 0x0F, 0x05), Indexed(kCrtc, 0x29, 0x85), Indexed(kSequencer, 0x06, 0x48)};
const std::vector<RegisterWrite> kChipsIsaXr = {Plain(0x46E8, 0x18), Plain(0x103, 0x80),
                                                Plain(0x46E8, 0x08)};
const std::vector<RegisterWrite> kChips655xxXr = {Plain(0x3C3, 0x18), Plain(0x103, 0x80),
                                                  Plain(0x3C3, 0x08)};
const std::vector<RegisterWrite> kCompaqKey = {Indexed(kGraphics, 0x0F, 0x05)};
const std::vector<RegisterWrite> kNcrKey = {Indexed(kSequencer, 0x05, 0x01)};
// MXIC: the key and SR65 bit 6 that puts the banks into effect.
const std::vector<RegisterWrite> kMxicKey = {Indexed(kSequencer, 0xA7, 0x87),
                                             Indexed(kSequencer, 0x65, 0x40)};
// S3: both keys and the enhanced mapping (CR31 bit 0) its banks need.
const std::vector<RegisterWrite> kS3Keys = {Indexed(kCrtc, 0x38, 0x48), Indexed(kCrtc, 0x39, 0xA5),
                                            Indexed(kCrtc, 0x31, 0x01)};

std::vector<RegisterWrite> Then(std::vector<RegisterWrite> first,
                                std::initializer_list<RegisterWrite> more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

CardRig RigFor(const char* card, uint32_t vram_kb) {
  const CardEntry* entry = FindCard(card);
  EXPECT_NE(entry, nullptr) << card;
  return CardRig(entry->create(vram_kb), vram_kb);
}

void Apply(CardRig& rig, const std::vector<RegisterWrite>& writes) {
  for (const RegisterWrite& w : writes) {
    if (w.kind == Kind::plain) {
      rig.out(w.port, w.value);
    } else {
      rig.write(w.port, w.index, w.value);
    }
  }
}

struct BankField {
  const char* card;
  uint32_t vram_kb;
  std::vector<RegisterWrite> setup;  // keys and the paging bits the field needs
  uint16_t port;
  uint8_t index;
  uint8_t implemented;  // the bits of the field that stick
  uint32_t granularity;
  uint32_t window;  // where the field's bank shows
  bool write_view;  // the field is a write bank (else it is read, or both)
};

TEST(CardBankFields, BanksKeepTheirBitsAndWrapAtTheEndOfMemory) {
  const std::initializer_list<BankField> fields = {
      {"cirrus-gd5434", 2048, kCirrus54Key, kGraphics, 0x09, 0xFF, 0x1000, 0xA0000, false},
      {"cirrus-gd5434", 2048, Then(kCirrus54Key, {Indexed(kGraphics, 0x0B, 0x20)}), kGraphics, 0x09,
       0xFF, 0x4000, 0xA0000, false},
      {"cirrus-gd5434", 1024, Then(kCirrus54Key, {Indexed(kGraphics, 0x0B, 0x21)}), kGraphics, 0x0A,
       0xFF, 0x4000, 0xA8000, true},
      {"cirrus-avga2", 512, kCirrus54Key, kGraphics, 0x09, 0x7F, 0x1000, 0xA0000, true},
      {"cirrus-gd6215", 512, Then(kCirrus54Key, {Indexed(kGraphics, 0x0B, 0x01)}), kGraphics, 0x0A,
       0x7F, 0x1000, 0xA8000, false},
      {"cirrus-gd6440", 1024, Then(kCirrus64Key, {Indexed(kGraphics, 0x0D, 0x01)}), kGraphics, 0x0E,
       0xFF, 0x1000, 0xA0000, false},
      {"cirrus-gd6440", 1024, Then(kCirrus64Key, {Indexed(kGraphics, 0x0D, 0x01)}), kGraphics, 0x0F,
       0xFF, 0x1000, 0xA0000, true},
      {"cirrus-gd6440", 512, Then(kCirrus64Key, {Indexed(kGraphics, 0x0D, 0x05)}), kGraphics, 0x0E,
       0xFF, 0x1000, 0xA8000, true},
      {"wd-90c11", 512, kWdKeys, kGraphics, 0x09, 0x7F, 0x1000, 0xA0000, true},
      {"wd-90c11", 256, Then(kWdKeys, {Indexed(kSequencer, 0x11, 0x80)}), kGraphics, 0x0A, 0x7F,
       0x1000, 0xA0000, true},
      {"wd-90c31", 1024, Then(kWdKeys, {Indexed(kGraphics, 0x0B, 0x08)}), kGraphics, 0x0A, 0xFF,
       0x1000, 0xA8000, false},
      {"ct-82c451", 256, kChipsIsaXr, kXr, 0x0B, 0x03, 0x10000, 0xA0000, true},
      {"ct-82c452", 1024, kChipsIsaXr, kXr, 0x10, 0xFF, 0x4000, 0xA0000, false},
      {"ct-65545", 1024, Then(kChips655xxXr, {Indexed(kXr, 0x0B, 0x02)}), kXr, 0x11, 0xFF, 0x1000,
       0xA8000, true},
      {"compaq-qv1024", 1024, kCompaqKey, kGraphics, 0x45, 0xFF, 0x1000, 0xA0000, true},
      {"compaq-qv1280", 2048, Then(kCompaqKey, {Indexed(kGraphics, 0x42, 0x80)}), kGraphics, 0x45,
       0xFF, 0x4000, 0xA0000, false},
      {"compaq-avga", 512, Then(kCompaqKey, {Indexed(kGraphics, 0x40, 0x01)}), kGraphics, 0x46,
       0xFF, 0x1000, 0xA8000, true},
      // CR35 bits 0-3; CR51 bits 2-3 are bank bits 4-5 (1 MB a step) on the 801 and later.
      {"s3-86c911", 1024, kS3Keys, kCrtc, 0x35, 0x0F, 0x10000, 0xA0000, false},
      {"s3-86c928", 4096, kS3Keys, kCrtc, 0x35, 0x0F, 0x10000, 0xA0000, true},
      {"s3-86c928", 4096, kS3Keys, kCrtc, 0x51, 0x0C, 0x40000, 0xA0000, true},
      {"s3-86c864", 2048, kS3Keys, kCrtc, 0x51, 0x0C, 0x40000, 0xA0000, false},
      // SR18 alone, or as the write bank with SR1C reading (SR1E bit 2); SR20 bit 0 opens
      // 128 KB.
      {"ncr-77c22", 1024, Then(kNcrKey, {Indexed(kSequencer, 0x1E, 0x10)}), kSequencer, 0x18, 0xFF,
       0x1000, 0xA0000, false},
      {"ncr-77c22e", 1024, Then(kNcrKey, {Indexed(kSequencer, 0x1E, 0x14)}), kSequencer, 0x1C, 0xFF,
       0x1000, 0xA0000, false},
      {"ncr-77c22e", 512,
       Then(kNcrKey, {Indexed(kSequencer, 0x1E, 0x14), Indexed(kSequencer, 0x20, 0x01)}),
       kSequencer, 0x18, 0xFF, 0x1000, 0xA0000, true},
      // SR C5: the low nibble maps the window, or writes it with SR C3 bit 2 set.
      {"mxic-86010", 1024, kMxicKey, kSequencer, 0xC5, 0x0F, 0x10000, 0xA0000, false},
      {"mxic-86000", 512, Then(kMxicKey, {Indexed(kSequencer, 0xC3, 0x04)}), kSequencer, 0xC5, 0x0F,
       0x10000, 0xA0000, true},
      // OAK 11: the read bank in bits 0-3, the write bank in bits 4-7 (64 KB each, so 4 KB
      // per unit of the register's value); OAK 23/24 on the 083/087, five bits.
      {"oak-077", 1024, {}, kOak, 0x11, 0x0F, 0x10000, 0xA0000, false},
      {"oak-067", 1024, {}, kOak, 0x11, 0xF0, 0x1000, 0xA0000, true},
      {"oak-087", 2048, {}, kOak, 0x23, 0x1F, 0x10000, 0xA0000, false},
      {"oak-083", 1024, {}, kOak, 0x24, 0x1F, 0x10000, 0xA0000, true},
  };
  for (const BankField& field : fields) {
    SCOPED_TRACE(::testing::Message() << field.card << " index " << int(field.index));
    CardRig rig = RigFor(field.card, field.vram_kb);
    rig.core().loadStandardMode(0x13);
    Apply(rig, field.setup);
    const uint32_t vram = field.vram_kb * 1024;
    for (uint8_t value : {0x01, 0x03, 0x55, 0x7F, 0x80, 0xFF}) {
      SCOPED_TRACE(int(value));
      rig.write(field.port, field.index, value);
      const uint8_t kept = value & field.implemented;
      EXPECT_EQ(rig.read(field.port, field.index) & field.implemented, kept);
      const int64_t expected = int64_t(kept) * field.granularity % vram;
      const auto offset = [&](uint32_t linear) {
        return field.write_view ? rig.writeOffset(linear) : rig.readOffset(linear);
      };
      EXPECT_EQ(offset(field.window), expected);
      EXPECT_EQ(offset(field.window + 0x7000), (expected + 0x7000) % vram);
    }
  }
}

struct DisplayField {
  const char* card;
  uint32_t vram_kb;
  std::vector<RegisterWrite> writes;  // keys, then the extension bits
  uint32_t start_units;               // CRTC units the extension bits add to the start
  uint32_t offset_units;              // and to the offset register
};

TEST(CardBankFields, StartAndOffsetBitsReachThePicture) {
  const std::initializer_list<DisplayField> fields = {
      // CR1B bits 0, 2, 3 and CR1D bit 7; the earlier chips have fewer of them. CR1B bit 1
      // (the extended wrap) set, or the display would wrap at 256 KB.
      {"cirrus-gd5434", 4096,
       Then(kCirrus54Key, {Indexed(kCrtc, 0x1B, 0x1F), Indexed(kCrtc, 0x1D, 0x80)}), 0xF0000,
       0x100},
      {"cirrus-gd5426", 2048, Then(kCirrus54Key, {Indexed(kCrtc, 0x1B, 0x0F)}), 0x70000, 0},
      {"cirrus-gd5422", 1024, Then(kCirrus54Key, {Indexed(kCrtc, 0x1B, 0x0F)}), 0x30000, 0},
      {"cirrus-avga2", 512,
       Then(kCirrus54Key, {Indexed(kCrtc, 0x1B, 0x0F), Indexed(kCrtc, 0x1D, 0x80)}), 0x10000, 0},
      // GR7C: start bits 16-23 (1 MB: bit 18 and above wrap).
      {"cirrus-gd6440", 1024, Then(kCirrus64Key, {Indexed(kGraphics, 0x7C, 0x03)}), 0x30000, 0},
      {"cirrus-gd6440", 1024, Then(kCirrus64Key, {Indexed(kGraphics, 0x7C, 0x43)}), 0x430000, 0},
      // PR3 bits 3-4 and, on the 90C33, CR3E bit 6.
      {"wd-90c33", 2048,
       Then(kWdKeys, {Indexed(kGraphics, 0x0D, 0x18), Indexed(kCrtc, 0x3E, 0x40)}), 0x70000, 0},
      {"wd-90c31", 1024,
       Then(kWdKeys, {Indexed(kGraphics, 0x0D, 0x08), Indexed(kCrtc, 0x3E, 0x40)}), 0x10000, 0},
      // XR0C bits 0-1 and XR0D bit 0.
      {"ct-65545", 1024, Then(kChips655xxXr, {Indexed(kXr, 0x0C, 0xFE), Indexed(kXr, 0x0D, 0x01)}),
       0x20000, 0x100},
      {"ct-82c453", 1024, Then(kChipsIsaXr, {Indexed(kXr, 0x0C, 0x03), Indexed(kXr, 0x0D, 0x01)}),
       0x30000, 0},
      // GR42 bits 2-3 and bit 0.
      {"compaq-qv1024", 1024, Then(kCompaqKey, {Indexed(kGraphics, 0x42, 0x0D)}), 0x30000, 0x100},
      // CR31 bits 4-5, CR51 bits 0-1 and 4-5 on the 801 and later, CR43 bit 2 on the 911/924.
      {"s3-86c928", 4096, Then(kS3Keys, {Indexed(kCrtc, 0x31, 0x30), Indexed(kCrtc, 0x51, 0x13)}),
       0xF0000, 0x100},
      {"s3-86c911", 1024, Then(kS3Keys, {Indexed(kCrtc, 0x31, 0x20), Indexed(kCrtc, 0x43, 0x04)}),
       0x20000, 0x100},
      // SR31 bits 0-3.
      {"ncr-77c32blt", 1024, Then(kNcrKey, {Indexed(kSequencer, 0x31, 0xFA)}), 0xA0000, 0},
      // SR F1 bits 0-1.
      {"mxic-86010", 1024, Then(kMxicKey, {Indexed(kSequencer, 0xF1, 0xFE)}), 0x20000, 0},
      // OAK 14 bit 3, OAK 16 bit 3; OAK 17 (outside the packed mode, in CRTC units).
      {"oak-077", 1024, {Indexed(kOak, 0x14, 0xFF), Indexed(kOak, 0x16, 0x08)}, 0x30000, 0},
      {"oak-087", 2048, {Indexed(kOak, 0x17, 0x1A)}, 0x1A0000, 0},
  };
  for (const DisplayField& field : fields) {
    SCOPED_TRACE(field.card);
    CardRig rig = RigFor(field.card, field.vram_kb);
    rig.core().loadStandardMode(0x13);
    rig.write(kCrtc, 0x0C, 0x12);
    rig.write(kCrtc, 0x0D, 0x34);
    rig.write(kCrtc, 0x13, 0x50);
    Apply(rig, field.writes);
    const uint64_t vram = field.vram_kb * 1024;
    const DisplaySnapshot display = rig.core().snapshot();
    EXPECT_EQ(display.start_byte, (uint64_t(0x1234 + field.start_units) * 4) % vram);
    EXPECT_EQ(display.line_bytes, (uint64_t(0x50 + field.offset_units) * 8) % vram);
  }
}

}  // namespace
}  // namespace vpc::testing
