/*
 * Models a board whose read and write banks are two plain port latches outside the register file,
 * while the packed mode and the high start bits are graphics registers. Port writes and the VESA
 * window calls meet in writePort, which masks the bank and has the window map rebuilt from both
 * latches. The base class drives the mode set and calls back here for the chip's own bits.
 */
#include "machine/cards/primus.h"

#include "machine/bios/video_interrupt.h"
#include "machine/cards/banked_window.h"
#include "machine/cards/catalogue.h"
#include "machine/cards/packed_mode_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"

namespace vpc {
namespace {

constexpr uint8_t kGr20Mode = 0x20;
constexpr uint8_t kGr21StartHigh = 0x21;
constexpr uint8_t kGr3DConfiguration = 0x3D;
constexpr uint16_t kWriteBankPort = 0x3D6;
constexpr uint16_t kReadBankPort = 0x3D7;
constexpr uint8_t kPackedPixel = 0x01;  // GR20 bit 0
constexpr uint8_t kBankMask = 0x1F;
constexpr uint32_t kBankBytes = 0x10000;

struct PrimusVariant {
  CardListing card;
  const char* name = "";
};

// Window A can be written but not read and window B the reverse, both over the same segment. A
// program that reads back what it drew has to set both banks.
VesaPersonality PersonalityOf(const PrimusVariant& variant) {
  VesaPersonality personality;
  personality.version = vbe::kVersion12;
  personality.oem_string = std::string("Primus ") + variant.name;
  personality.modes = VesaModeList({0x30, 0x31, 0x32, 0x33});
  personality.windows.a_attributes = kWindowExists | kWindowWritable;
  personality.windows.b_attributes = kWindowExists | kWindowReadable;
  personality.windows.b_segment = 0xA000;
  return personality;
}

class PrimusCard final : public PackedModeCard {
 public:
  PrimusCard(const PrimusVariant& variant, uint32_t vram_kb)
      : PackedModeCard(vram_kb, {0x07, 0x3F, 0x1F}) {
    registers_.unit(VgaUnit::graphics)
        .define({
            {kGr20Mode, 0x00, 0xFF, kUngated},
            {kGr21StartHigh, 0x00, 0xFF, kUngated},
            {kGr3DConfiguration, 0x00, 0x3F, kUngated},
        });
    rom_ = BuildVideoRom({{0x0080, std::string("PRIMUS ") + variant.name + " VGA BIOS"}});
    personality_ = PersonalityOf(variant);
  }

  std::vector<uint16_t> ownedPorts() const override { return {kWriteBankPort, kReadBankPort}; }

  // Whatever is not 3D6h is taken as 3D7h, which holds because ownedPorts names just these two.
  uint8_t readPort(uint16_t port) override {
    return port == kWriteBankPort ? write_bank_ : read_bank_;
  }

  // Five bits of 64 KB units reach 32 banks, the whole 2 MB; a value of 25h is kept as 05h. The
  // map depends on both latches, so it is announced as changed after either write.
  void writePort(uint16_t port, uint8_t value) override {
    (port == kWriteBankPort ? write_bank_ : read_bank_) = value & kBankMask;
    windowMapChanged();
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    MapBankedWindow(
        core, BankedWindow::ReadWrite(read_bank_ * kBankBytes, write_bank_ * kBankBytes), map);
  }

  const VesaPersonality* vesaPersonality() const override { return &personality_; }

  // Goes through writePort so that a bank set by the BIOS gets the same mask and map update as one
  // set by a program.
  void setWindowBank(VesaWindow window, uint32_t bank) override {
    writePort(window == VesaWindow::a ? kWriteBankPort : kReadBankPort, uint8_t(bank));
  }

  uint32_t windowBank(VesaWindow window) const override {
    return window == VesaWindow::a ? write_bank_ : read_bank_;
  }

 protected:
  uint32_t openGates() const override { return kAlwaysOpen; }

  void resetChip() override {
    write_bank_ = 0;
    read_bank_ = 0;
  }

  uint32_t startUnitBytes() const override { return 0; }
  // With CR0C/CR0D this makes 19 address bits: in doubleword mode 512K counts of 4 bytes, exactly
  // the 2 MB on the board.
  int startHighBits() const override { return 3; }
  uint32_t startHigh() const override {
    return registers_.unit(VgaUnit::graphics).value(kGr21StartHigh) & 0x07;
  }
  void setStartHigh(uint32_t bits) override {
    updateExtensionBits(VgaUnit::graphics, kGr21StartHigh, 0x07, uint8_t(bits));
  }
  bool packedMode() const override {
    return registers_.unit(VgaUnit::graphics).value(kGr20Mode) & kPackedPixel;
  }

  // The banks are cleared before the packed mode goes on, so the new mode starts with both windows
  // at the bottom of memory.
  void enterPackedMode() override {
    resetBanks();
    updateExtensionBits(VgaUnit::graphics, kGr20Mode, kPackedPixel, kPackedPixel);
  }

  void leavePackedMode() override {
    updateExtensionBits(VgaUnit::graphics, kGr20Mode, kPackedPixel, 0);
    resetBanks();
  }

 private:
  // Clears the high start bits along with the banks; otherwise a later mode that sets CR0C/CR0D
  // alone would still show memory above the first 64K counts. The map change comes last, when both
  // latches hold their new value.
  void resetBanks() {
    write_bank_ = 0;
    read_bank_ = 0;
    setStartHigh(0);
    windowMapChanged();
  }

  VesaPersonality personality_;
  uint8_t write_bank_ = 0;
  uint8_t read_bank_ = 0;
};

constexpr uint32_t kKb2048[] = {2048};

// clang-format off
constexpr PrimusVariant kVariants[] = {
    {{"primus-2000", "Primus P2000", 2048, kKb2048},
     "P2000"},
};
// clang-format on

constexpr auto kEntries = CatalogueRows<PrimusCard, kVariants>();

}  // namespace

std::span<const CardEntry> PrimusCards() { return kEntries; }

}  // namespace vpc
