/*
 * Models an accelerator card as two separate register sets: a sequencer pair whose meaning depends
 * on an old/new mode flip, and a block of coprocessor ports. The flip is changed by accesses to
 * SR0B, so even a read alters state. The coprocessor ports choose between a fixed window at the
 * start of video memory and a movable 64 KB aperture, which windowMap() derives from the stored
 * port values.
 */
#include "machine/cards/iit.h"

#include <array>
#include <string>

#include "machine/cards/banked_window.h"
#include "machine/cards/card_rows.h"
#include "machine/cards/extended_card.h"
#include "machine/cards/video_rom.h"
#include "machine/vga/vga_core.h"

namespace vpc {
namespace {

constexpr uint8_t kSr0BVersion = 0x0B;
constexpr uint8_t kSr0EModeControl = 0x0E;
constexpr uint8_t kInvertedBit = 0x02;

constexpr uint16_t kCoprocessorBase = 0x2160;
constexpr uint16_t kOperatingMode = 0x2160;
constexpr uint16_t kApertureControl = 0x2161;
constexpr uint16_t kApertureIndex = 0x2168;
constexpr uint16_t kRegisterIndex = 0x216A;
constexpr uint16_t kRegisterData = 0x216B;
constexpr uint8_t kExtendedGraphics = 0x04;
constexpr uint8_t kModeMask = 0x07;

constexpr uint32_t kApertureBytes = 0x10000;

// Write masks of 2160h-216Fh: the ports the adapter decodes, the bits each keeps.
constexpr std::array<uint8_t, 16> kPortMasks = {0x07, 0x03, 0x00, 0x00, 0xFF, 0xFF, 0x0F, 0x00,
                                                0x3F, 0x0F, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};

class IitCard final : public ExtendedCard {
 public:
  IitCard(const IitVariant& variant, uint32_t vram_kb)
      : ExtendedCard(vram_kb, {0x0F, 0x0F, 0x1F}), variant_(variant) {
    registers_.unit(VgaUnit::sequencer).define({kSr0BVersion, variant.version, 0x00, kUngated});
    const std::string banner = std::string("IIT ") + variant_.name + " VGA BIOS";
    rom_ =
        BuildVideoRom({{0x0080, banner}, {0x00C0, "Copyright Integrated Information Technology"}});
  }

  std::vector<uint16_t> ownedPorts() const override {
    std::vector<uint16_t> ports;
    for (uint16_t offset = 0; offset < kPortMasks.size(); ++offset) {
      if (kPortMasks[offset] != 0) ports.push_back(uint16_t(kCoprocessorBase + offset));
    }
    return ports;
  }

  uint8_t readPort(uint16_t port) override {
    // The index does not advance after an access. Being 8 bits wide, it cannot run past the 256
    // entries.
    if (port == kRegisterData) return display_[display_index_];
    // The offset is not range-checked, so callers must pass only ports that ownedPorts() lists.
    return ports_[port - kCoprocessorBase];
  }

  void writePort(uint16_t port, uint8_t value) override {
    const uint16_t offset = uint16_t(port - kCoprocessorBase);
    if (port == kRegisterData) {
      display_[display_index_] = value;
      return;
    }
    // Bits outside the mask are dropped: FFh written to 2161h reads back as 03h.
    ports_[offset] = value & kPortMasks[offset];
    if (port == kRegisterIndex) display_index_ = ports_[offset];
    // These are the three ports windowMap() reads.
    if (port == kOperatingMode || port == kApertureControl || port == kApertureIndex) {
      windowMapChanged();
    }
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    // The whole three-bit field must equal 4; a value of 5 does not count as extended graphics.
    const bool extended =
        (ports_[kOperatingMode - kCoprocessorBase] & kModeMask) == kExtendedGraphics;
    const uint8_t aperture = ports_[kApertureControl - kCoprocessorBase] & 0x03;
    // Aperture settings 0 and 3 also fall back to the fixed window at offset 0, even in extended
    // graphics mode.
    if (!extended || (aperture != 1 && aperture != 2)) {
      MapBankedWindow(core, BankedWindow::Single(0), map);
      return;
    }
    const MemoryWindow window{aperture == 1 ? 0xA0000u : 0xB0000u, kApertureBytes};
    // An aperture index of 5 shows video memory from 50000h; the largest, 3Fh, starts at 3F0000h.
    const uint32_t offset = ports_[kApertureIndex - kCoprocessorBase] * kApertureBytes;
    // Starts from an empty map, so the aperture is the only window in it.
    map = WindowMap{};
    map.map(window.base, window.size_bytes, offset, core.videoMemorySize(), true, true);
  }

 protected:
  bool readSpecial(VgaUnit unit, uint8_t index, uint8_t& value) override {
    if (unit != VgaUnit::sequencer) return false;
    if (index == kSr0BVersion) {
      // Reading the version is what selects the new mode, so this must happen on each read of
      // SR0B.
      new_mode_ = true;
      value = variant_.version;
      return true;
    }
    if (index == kSr0EModeControl) {
      value = new_mode_ ? mode_control_new_ : mode_control_old_;
      return true;
    }
    return false;
  }

  bool writeSpecial(VgaUnit unit, uint8_t index, uint8_t value) override {
    if (unit != VgaUnit::sequencer) return false;
    if (index == kSr0BVersion) {
      // The value written is discarded; the access alone selects the old mode.
      new_mode_ = false;
      return true;
    }
    if (index == kSr0EModeControl) {
      if (new_mode_) {
        // Writing 00h reads back as 02h and writing 02h reads back as 00h, so software that writes
        // back what it read flips bit 1.
        mode_control_new_ = value ^ kInvertedBit;
      } else {
        mode_control_old_ = value;
      }
      return true;
    }
    return false;
  }

  uint32_t openGates() const override { return kAlwaysOpen; }

  void resetChip() override {
    new_mode_ = false;
    mode_control_new_ = kInvertedBit;  // 00h written at power-on
    mode_control_old_ = 0;
    ports_ = {};
    // Must follow the clearing of ports_, which would otherwise wipe the VGA mode value.
    ports_[kOperatingMode - kCoprocessorBase] = 0x01;  // VGA mode
    display_ = {};
    display_index_ = 0;
  }

 private:
  IitVariant variant_;
  bool new_mode_ = false;
  uint8_t mode_control_new_ = 0;
  uint8_t mode_control_old_ = 0;
  std::array<uint8_t, 16> ports_{};
  std::array<uint8_t, 256> display_{};
  uint8_t display_index_ = 0;
};

// --- The catalogue rows -------------------------------------------------------------


using Row = CardRow<IitVariant>;

constexpr Row kRows[] = {
    // name, words, memory; chip: banner name, SR0B version
    {"iit-agx014",
     "IIT AGX014 (XGA-compatible, Trident-type VGA core)",
     1024,
     kKb512To1024,
     {"AGX014", 0x02}},
};

constexpr auto kEntries = CatalogueEntries<IitCard, kRows>();

}  // namespace

std::unique_ptr<Card> CreateIitCard(const IitVariant& variant, uint32_t vram_kb) {
  return std::make_unique<IitCard>(variant, vram_kb);
}

std::span<const CardEntry> IitCards() { return kEntries; }

const IitVariant* IitVariantOf(std::string_view card_name) { return RowChip(kRows, card_name); }

}  // namespace vpc
