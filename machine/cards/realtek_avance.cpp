/*
 * Serves two related chip lines with one card class; avance() picks between them wherever a
 * function sits in a different register. Bank values live in two port latches, but windowMap uses
 * them only while the line's enable bit is set, and GR0F decides whether reads and writes get
 * separate banks. The shared base class runs the mode set and calls the chip hooks here. On the
 * Avance Logic chips a bit in CR1A opens the gate of the extension registers, and on the 2301 it
 * also guards part of CR0B.
 */
#include "machine/cards/realtek_avance.h"

#include <string>

#include "machine/bios/video_interrupt.h"
#include "machine/cards/banked_window.h"
#include "machine/cards/catalogue.h"
#include "machine/cards/packed_mode_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

constexpr uint8_t kUnlockedGate = 1;

constexpr uint8_t kCr0BCursorEnd = 0x0B;
constexpr uint8_t kCr19Extension = 0x19;
constexpr uint8_t kCr1AVersion = 0x1A;
constexpr uint8_t kCr1EMemory = 0x1E;
constexpr uint8_t kCr1FScratch = 0x1F;
constexpr uint8_t kCr20StartHigh = 0x20;
constexpr uint8_t kGr0CControl = 0x0C;
constexpr uint8_t kGr0FBanking = 0x0F;
constexpr uint16_t kReadBankPort = 0x3D6;
constexpr uint16_t kWriteBankPort = 0x3D7;

constexpr uint8_t kPackedPixel = 0x02;     // CR19 bit 1
constexpr uint8_t kPortsMapWindow = 0x20;  // CR19 bit 5 (RealTek)
constexpr uint8_t kUnlockBit = 0x10;       // CR1A bit 4 (Avance Logic)
constexpr uint8_t kRevision2301 = 0x03;    // CR1A bits 0-3 on the 2301
constexpr uint8_t kCursorLockBits = 0x30;  // CR0B bits 4-5 (2301)
// The same bit of GR0C has two meanings: on RealTek it changes the start address unit, on Avance
// Logic it connects the bank ports. Code that touches it has to ask avance() first, or the
// variant's eight_byte_start.
constexpr uint8_t kEightByteStart = 0x10;  // GR0C bit 4 (RealTek)
constexpr uint8_t kBankPortsOn = 0x10;     // GR0C bit 4 (Avance Logic)
constexpr uint8_t kSeparateBanks = 0x04;   // GR0F bit 2
constexpr uint32_t kBankBytes = 0x10000;

// CR1E bits 0-1: the RTG3103 counts 512 KB, 768 KB, 1 MB; the later chips 512 KB, 1 MB, 2 MB.
uint8_t MemoryCode(const RealTekVariant& variant, uint32_t vram_kb) {
  // Both tests are needed, because the ALG2101 and ALG2301 also carry version 0 but use the later
  // coding. A 1 MB board thus reads 3 on the RTG3103 and 2 on the others.
  if (variant.line == RealTekLine::realtek && variant.version == 0) {
    if (vram_kb >= 1024) return 3;
    if (vram_kb >= 768) return 2;
    return vram_kb >= 512 ? 1 : 0;
  }
  if (vram_kb >= 2048) return 3;
  if (vram_kb >= 1024) return 2;
  return vram_kb >= 512 ? 1 : 0;
}

VesaPersonality PersonalityOf(const RealTekVariant& variant) {
  VesaPersonality personality;
  personality.version = vbe::kVersion12;
  personality.oem_string =
      std::string(variant.line == RealTekLine::realtek ? "RealTek " : "Avance Logic ") +
      variant.name;
  personality.modes = VesaModeList({0x25, 0x26, 0x27, 0x28});
  return personality;
}

class RealTekCard final : public PackedModeCard {
 public:
  // variant_ is set in the initialiser list because defineRegisters and avance() read it in the
  // body.
  RealTekCard(const RealTekVariant& variant, uint32_t vram_kb)
      : PackedModeCard(vram_kb, {0x07, 0x0F, 0x3F}), variant_(variant) {
    defineRegisters();
    const std::string banner =
        std::string(avance() ? "Avance Logic " : "RealTek ") + variant_.name + " VGA BIOS";
    rom_ = BuildVideoRom({{0x0080, banner}});
    personality_ = PersonalityOf(variant_);
  }

  std::vector<uint16_t> ownedPorts() const override { return {kReadBankPort, kWriteBankPort}; }

  uint8_t readPort(uint16_t port) override {
    return port == kReadBankPort ? read_bank_ : write_bank_;
  }

  // The mask is the variant's own: 0Fh reaches 16 banks or 1 MB, 1Fh reaches 32 banks or 2 MB. The
  // latch takes the value even while the ports do not drive the window, so it comes into effect
  // once the enable bit is set.
  void writePort(uint16_t port, uint8_t value) override {
    (port == kReadBankPort ? read_bank_ : write_bank_) = value & variant_.bank_mask;
    windowMapChanged();
  }

  // With GR0F bit 2 clear the 3D7h bank covers reads and writes alike and the 3D6h latch is
  // ignored. For example, with the ports on, latches of 2 for reading and 5 for writing map 50000h
  // both ways; setting the bit moves reads to 20000h.
  void windowMap(const VgaCore& core, WindowMap& map) const override {
    const ExtensionRegisterFile& graphics = registers_.unit(VgaUnit::graphics);
    const bool ports_on =
        avance() ? (graphics.value(kGr0CControl) & kBankPortsOn)
                 : (registers_.unit(VgaUnit::crtc).value(kCr19Extension) & kPortsMapWindow);
    const uint32_t read = ports_on ? read_bank_ * kBankBytes : 0;
    const uint32_t write = ports_on ? write_bank_ * kBankBytes : 0;
    MapBankedWindow(core,
                    (graphics.value(kGr0FBanking) & kSeparateBanks)
                        ? BankedWindow::ReadWrite(read, write)
                        : BankedWindow::Single(write),
                    map);
  }

  // A variant without VESA still has its personality built, but it is withheld here.
  const VesaPersonality* vesaPersonality() const override {
    return variant_.vesa ? &personality_ : nullptr;
  }

  // The BIOS has one read/write window, so window B is ignored. Writing 3D7h alone is enough
  // because resetBanks clears GR0F bit 2 on the way into a packed mode.
  void setWindowBank(VesaWindow window, uint32_t bank) override {
    if (window == VesaWindow::a) writePort(kWriteBankPort, uint8_t(bank));
  }

  uint32_t windowBank(VesaWindow window) const override {
    return window == VesaWindow::a ? write_bank_ : 0;
  }

 protected:
  // The Avance Logic unit follows the CRTC: 8 bytes in doubleword mode, otherwise 0, which makes
  // the base class use the CRTC's own unit. On RealTek it depends on GR0C bit 4, whatever the CRTC
  // counts.
  uint32_t startUnitBytes() const override {
    if (avance()) {
      return core_ != nullptr && CrtcUnitBytes(*core_) == 4 ? 8 : 0;
    }
    return (registers_.unit(VgaUnit::graphics).value(kGr0CControl) & kEightByteStart) ? 8 : 0;
  }

  // Has to agree with the CR20 write mask in defineRegisters, since setDisplayStart uses this
  // count to refuse addresses the chip cannot hold.
  int startHighBits() const override {
    if (!avance()) return 2;
    return variant_.line == RealTekLine::avance_2301 ? 3 : 2;
  }

  // RealTek's two bits are not adjacent: CR19 bit 4 is start bit 16 and bit 6 is start bit 17.
  // setStartHigh does the reverse, so a value of 3 becomes 50h and 2 becomes 40h, leaving bit 5,
  // the bank port enable, alone.
  uint32_t startHigh() const override {
    const ExtensionRegisterFile& crtc = registers_.unit(VgaUnit::crtc);
    if (avance()) return crtc.value(kCr20StartHigh) & 0x07;
    return uint32_t(crtc.bit(kCr19Extension, 4)) | uint32_t(crtc.bit(kCr19Extension, 6)) << 1;
  }

  void setStartHigh(uint32_t bits) override {
    if (avance()) {
      updateExtensionBits(VgaUnit::crtc, kCr20StartHigh, 0x07, uint8_t(bits));
    } else {
      updateExtensionBits(VgaUnit::crtc, kCr19Extension, 0x50,
                          uint8_t((bits & 1) << 4 | (bits & 2) << 5));
    }
  }

  bool packedMode() const override {
    return registers_.unit(VgaUnit::crtc).value(kCr19Extension) & kPackedPixel;
  }

  // Banks and start bits are cleared before the ports are allowed to drive the window, so the
  // packed mode opens on bank 0 rather than on a value left in a latch.
  void enterPackedMode() override {
    resetBanks();
    updateExtensionBits(VgaUnit::crtc, kCr19Extension, kPackedPixel, kPackedPixel);
    if (avance()) {
      updateExtensionBits(VgaUnit::graphics, kGr0CControl, kBankPortsOn, kBankPortsOn);
    } else {
      updateExtensionBits(VgaUnit::crtc, kCr19Extension, kPortsMapWindow, kPortsMapWindow);
    }
    // Set on the RTG3106 alone; from then on startUnitBytes returns 8 and display starts are
    // divided by 8. The line length is not affected and still counts CRTC units.
    if (variant_.eight_byte_start) {
      updateExtensionBits(VgaUnit::graphics, kGr0CControl, kEightByteStart, kEightByteStart);
    }
  }

  void leavePackedMode() override {
    updateExtensionBits(VgaUnit::crtc, kCr19Extension, kPackedPixel, 0);
    if (!avance()) {
      updateExtensionBits(VgaUnit::crtc, kCr19Extension, kPortsMapWindow, 0);
      updateExtensionBits(VgaUnit::graphics, kGr0CControl, kEightByteStart, 0);
    }
    resetBanks();
  }

  // CR0B is a standard register kept in the VGA core, so the read is answered from there.
  // Returning false leaves the access to the normal path.
  bool readSpecial(VgaUnit unit, uint8_t index, uint8_t& value) override {
    if (!cursorLocked(unit, index) || core_ == nullptr) return false;
    value = core_->reg(VgaUnit::crtc, kCr0BCursorEnd);
    return true;
  }

  // The 2301's CR0B: bits 4-5 take writes only while the extensions are unlocked.
  bool writeSpecial(VgaUnit unit, uint8_t index, uint8_t value) override {
    if (!cursorLocked(unit, index) || core_ == nullptr) return false;
    // Bits under a closed lock keep their old value and the rest take the new one. Locked, with
    // 2Eh stored, a write of 1Dh gives 2Dh: bits 4-5 stay 20h and the low bits become 0Dh. Bit 7
    // is cleared in either case.
    const uint8_t open = unlocked() ? 0xFF : static_cast<uint8_t>(~kCursorLockBits);
    const uint8_t old = core_->reg(VgaUnit::crtc, kCr0BCursorEnd);
    core_->setReg(VgaUnit::crtc, kCr0BCursorEnd, uint8_t(((old & ~open) | (value & open)) & 0x7F));
    return true;
  }

  // CR1A itself is ungated, so the unlock bit can be written while the other Avance Logic
  // extensions are closed.
  uint32_t openGates() const override { return !avance() || unlocked() ? 1u << kUnlockedGate : 0; }

  // These are the registers windowMap reads. A new condition there needs its register added here,
  // or the map would go stale after a write.
  void registerWritten(VgaUnit unit, uint8_t index) override {
    if ((unit == VgaUnit::graphics && (index == kGr0CControl || index == kGr0FBanking)) ||
        (unit == VgaUnit::crtc && index == kCr19Extension)) {
      windowMapChanged();
    }
  }

  // The strap depends on the memory fitted, so it is filled in here; the table's write mask of FCh
  // keeps programs from changing bits 0-1.
  void resetChip() override {
    registers_.unit(VgaUnit::crtc).set(kCr1EMemory, MemoryCode(variant_, vramKb()));
    read_bank_ = 0;
    write_bank_ = 0;
  }

 private:
  bool avance() const { return variant_.line != RealTekLine::realtek; }
  bool unlocked() const { return registers_.unit(VgaUnit::crtc).value(kCr1AVersion) & kUnlockBit; }
  // Tells whether the access is to the 2301's CR0B, not whether the lock is closed; writeSpecial
  // asks unlocked() for that.
  bool cursorLocked(VgaUnit unit, uint8_t index) const {
    return variant_.line == RealTekLine::avance_2301 && unit == VgaUnit::crtc &&
           index == kCr0BCursorEnd;
  }

  void defineRegisters() {
    // Without a lock every register is open: the gate is always open on RealTek chips.
    constexpr uint8_t gate = kUnlockedGate;
    // Puts the version into bits 6-7: 1 gives 40h and 2 gives 80h. Neither write mask below
    // includes those bits, so a program can identify the chip but not alter the answer. On the
    // 2301 the mask also leaves out bits 0-3, the revision.
    const uint8_t version = static_cast<uint8_t>(variant_.version << 6);
    ExtensionRegisterFile& crtc = registers_.unit(VgaUnit::crtc);
    ExtensionRegisterFile& graphics = registers_.unit(VgaUnit::graphics);
    const bool is_2301 = variant_.line == RealTekLine::avance_2301;
    crtc.define({
        {kCr19Extension, 0x00, 0xFF, gate},
        {kCr1AVersion, static_cast<uint8_t>(version | (is_2301 ? kRevision2301 : 0)),
         static_cast<uint8_t>(is_2301 ? 0x30 : 0x3F), kUngated},
        {kCr1EMemory, 0x00, 0xFC, gate},
    });
    if (avance()) {
      crtc.define({kCr20StartHigh, 0x00, static_cast<uint8_t>(is_2301 ? 0x07 : 0x03), gate});
    } else {
      crtc.define({kCr1FScratch, 0x00, 0x3F, gate});
    }
    graphics.define({
        {kGr0CControl, 0x00, 0xFF, gate},
        {kGr0FBanking, 0x00, 0xFF, gate},
    });
  }

  // Also returns GR0F to a single bank, so that 3D7h moves reads and writes together as the one
  // VESA window expects. The map is announced once all its inputs have settled.
  void resetBanks() {
    updateExtensionBits(VgaUnit::graphics, kGr0FBanking, kSeparateBanks, 0);
    setStartHigh(0);
    read_bank_ = 0;
    write_bank_ = 0;
    windowMapChanged();
  }

  RealTekVariant variant_;
  VesaPersonality personality_;
  uint8_t read_bank_ = 0;
  uint8_t write_bank_ = 0;
};

constexpr uint32_t kKb256To1024By256[] = {256, 512, 768, 1024};

// clang-format off
constexpr RealTekVariant kRealTekVariants[] = {
    {{"rt-3103", "RealTek RTG3103 (no VESA BIOS)", 768, kKb256To1024By256},
     "RTG3103", RealTekLine::realtek, 0, 0x0F, false, false},
    {{"rt-3105", "RealTek RTG3105", 1024, kKb512To1024},
     "RTG3105", RealTekLine::realtek, 1, 0x1F, true, false},
    {{"rt-3106", "RealTek RTG3106 (start address in 8-byte units)", 1024, kKb512To2048},
     "RTG3106", RealTekLine::realtek, 2, 0x1F, true, true},
};
// clang-format on

// clang-format off
constexpr RealTekVariant kAvanceVariants[] = {
    {{"al-2101", "Avance Logic ALG2101", 1024, kKb512To1024},
     "ALG2101", RealTekLine::avance_2101, 0, 0x0F, true, false},
    {{"al-2228", "Avance Logic ALG2228", 1024, kKb512To2048},
     "ALG2228", RealTekLine::avance_2101, 2, 0x1F, true, false},
    {{"al-2301", "Avance Logic ALG2301", 2048, kKb512To2048},
     "ALG2301", RealTekLine::avance_2301, 0, 0x1F, true, false},
};
// clang-format on

constexpr auto kRealTekEntries = CatalogueRows<RealTekCard, kRealTekVariants>();
// Both catalogues build the same class; the line stored in each variant selects the behaviour.
constexpr auto kAvanceEntries = CatalogueRows<RealTekCard, kAvanceVariants>();

}  // namespace

std::span<const CardEntry> RealTekCards() { return kRealTekEntries; }
std::span<const CardEntry> AvanceLogicCards() { return kAvanceEntries; }

std::unique_ptr<Card> CreateRealTekCard(const RealTekVariant& variant, uint32_t vram_kb) {
  return std::make_unique<RealTekCard>(variant, vram_kb);
}

}  // namespace vpc
