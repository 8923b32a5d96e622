/*
 * Models early VGA chips that add only a key register and a scrambled ID register to the standard
 * set. Both are computed in readSpecial and writeSpecial from the variant's ID byte, so no
 * extension registers are defined and the card offers no bank switching of its own.
 */
#include "machine/cards/cirrus_early.h"

#include <string>

#include "machine/cards/extended_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"

namespace vpc {
namespace {

constexpr uint8_t kSr06Key = 0x06;
constexpr uint8_t kCr0CStartHigh = 0x0C;
constexpr uint8_t kCr1FId = 0x1F;

// clang-format off
constexpr CirrusEarlyVariant kVariants[] = {
    {{"cirrus-gd520", "Cirrus Logic GD-510/520", 256, kKb256},
     "GD-520", 0xEC},
    {{"cirrus-gd620", "Cirrus Logic GD-610/620", 256, kKb256},
     "GD-620", 0xCA},
    {{"cirrus-v7oem", "Cirrus Logic chip made for Video Seven", 256, kKb256},
     "V7 VGA", 0xEA},
};
// clang-format on

class CirrusEarlyCard final : public ExtendedCard {
 public:
  CirrusEarlyCard(const CirrusEarlyVariant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0x07, 0x0F, 0x3F}), variant_(variant) {
    const std::string banner = std::string("Cirrus Logic ") + variant_.name + " BIOS";
    rom_ = BuildVideoRom({{0x0080, banner}});
  }

 protected:
  bool readSpecial(VgaUnit unit, uint8_t index, uint8_t& value) override {
    if (unit == VgaUnit::sequencer && index == kSr06Key) {
      value = enabled_ ? 0x01 : 0x00;
      return true;
    }
    if (unit == VgaUnit::crtc && index == kCr1FId) {
      // The ID changes with the display start: for ID ECh and CR0C = 12h the read gives FEh, and
      // the plain ID appears only while CR0C is 0. Without a core CR0C counts as 0.
      const uint8_t start_high = core_ ? core_->reg(VgaUnit::crtc, kCr0CStartHigh) : 0;
      value = static_cast<uint8_t>(variant_.id ^ start_high);
      return true;
    }
    return false;
  }

  bool writeSpecial(VgaUnit unit, uint8_t index, uint8_t value) override {
    if (unit == VgaUnit::sequencer && index == kSr06Key) {
      // One flag holds the key state, and it affects only what SR06 reads back.
      enabled_ = value == variant_.id;
      return true;
    }
    // Returning true for CR1F claims the write without storing it, so the ID stays as it was.
    return unit == VgaUnit::crtc && index == kCr1FId;  // read-only
  }

  // The mask is constant because no register here depends on the key.
  uint32_t openGates() const override { return kAlwaysOpen; }

  void resetChip() override { enabled_ = false; }

 private:
  CirrusEarlyVariant variant_;
  bool enabled_ = false;
};

}  // namespace

std::unique_ptr<Card> CreateCirrusEarlyCard(const CirrusEarlyVariant& variant, uint32_t vram_kb) {
  return std::make_unique<CirrusEarlyCard>(variant, vram_kb);
}

std::span<const CirrusEarlyVariant> CirrusEarlyVariants() { return kVariants; }

namespace {
// Needs the complete card class, so it follows the class definition.
constexpr auto kCards = CatalogueRows<CirrusEarlyCard, kVariants>();
}  // namespace

std::span<const CardEntry> CirrusEarlyCards() { return kCards; }

}  // namespace vpc
