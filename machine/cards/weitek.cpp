/*
 * Emulates the Weitek VGA cards with one class driven by a small per-board record, which picks
 * between two ways of decoding port 3CDh. Program writes to SR11 go through writeSpecial, whose
 * count decides whether the lock bit may change; the lock then governs both the gated sequencer
 * registers and program writes to 3CDh. The BIOS side changes the same segment select byte through
 * setSegmentSelect, which does not ask for the lock. Both paths call windowMapChanged afterwards,
 * because windowMap derives the banks from that byte.
 */
#include "machine/cards/weitek.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "machine/cards/banked_window.h"
#include "machine/cards/card_rows.h"
#include "machine/cards/packed_mode_card.h"
#include "machine/cards/video_rom.h"
#include "machine/cpu/cpu_context.h"
#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

// Gate number, used as a bit position: openGates sets bit 1 of its mask while the extensions are
// unlocked.
constexpr uint8_t kExtensionsGate = 1;
constexpr uint8_t kSr07Revision = 0x07;
constexpr uint8_t kSr10 = 0x10;
constexpr uint8_t kSr11Protection = 0x11;
constexpr uint8_t kSr12Extension = 0x12;
constexpr uint8_t kProtectionBit = 0x20;  // SR11 bit 5
constexpr uint8_t kPackedPixel = 0x01;    // SR12 bit 0
constexpr int kWritesToChangeProtection = 3;

constexpr uint16_t kSegmentSelectPort = 0x3CD;
constexpr uint8_t kBoardWindowOn = 0x20;  // 3CDh bit 5 on the P9000 boards

constexpr uint16_t kBoardQuery = 0x1DAA;
constexpr uint16_t kBoardQueryKey = 0xFDEC;
constexpr uint8_t kAnswerP9100 = 0x10;  // AH bit 4

constexpr uint32_t kBankBytes = 0x10000;
constexpr uint32_t kStartUnitBytes = 4;

enum class Board { weitek_vga, p9000, p9100 };

// One board: what its chip and BIOS answer.
struct WeitekBoard {
  uint8_t revision;  // SR07 bits 5-7
  Board board;
};

// True for the P9000 and the P9100 rows alike; it selects the single 3CDh window, the ROM texts
// and the int 10h answer.
bool Viper(const WeitekBoard& board) { return board.board != Board::weitek_vga; }

VesaPersonality Personality(const WeitekBoard& board) {
  VesaPersonality personality;
  personality.version = 0x0102;
  personality.oem_string = Viper(board) ? "Diamond Viper" : "Weitek VGA";
  // CR13 counts four bytes in eight bits: no 1024-pixel lines, so no 105h.
  personality.modes = {{0x100, 0x5B}, {0x101, 0x5F}, {0x103, 0x5C}, {0x03, 0x03}, {0x13, 0x13}};
  personality.windows.granularity_kb = 64;
  // 3CDh on the plain VGA chips has one bank for reads and one for writes, so the two windows
  // share A000h and differ in direction.
  if (!Viper(board)) {
    personality.windows.a_attributes = kWindowExists | kWindowReadable;
    personality.windows.b_attributes = kWindowExists | kWindowWritable;
    personality.windows.b_segment = 0xA000;
  }
  return personality;
}

// The image is zero-filled, so the five letters at 60h end in a zero byte at 65h and stay apart
// from the longer text at 80h.
std::vector<uint8_t> BoardRom(const WeitekBoard& board) {
  if (!Viper(board)) return BuildVideoRom({{0x0080, "Weitek VGA BIOS"}});
  // The board BIOS keeps its name as a string of its own.
  return BuildVideoRom({{0x0060, "VIPER"}, {0x0080, "Diamond Viper VGA BIOS"}});
}

class WeitekCard final : public CrystalPackedModeCard {
 public:
  WeitekCard(const WeitekBoard& board, uint32_t vram_kb)
      : CrystalPackedModeCard(vram_kb, {0x1F, 0x0F, 0x1F}), board_(board) {
    // Each row gives the register, its reset value, the bits a program may write and its gate.
    // SR07 has no writable bits: revision 2 reads 40h whatever is written.
    registers_.unit(VgaUnit::sequencer)
        .define({
            {kSr07Revision, uint8_t(board.revision << 5), 0x00, kUngated},
            {kSr10, 0x00, 0xFF, kExtensionsGate},
            {kSr11Protection, kProtectionBit, 0xFF, kUngated},
            {kSr12Extension, 0x00, 0xFF, kExtensionsGate},
        });
    rom_ = BoardRom(board_);
    personality_ = Personality(board_);
  }

  std::vector<uint16_t> ownedPorts() const override { return {kSegmentSelectPort}; }
  uint8_t readPort(uint16_t) override { return segment_select_; }
  void writePort(uint16_t, uint8_t value) override {
    // A locked chip drops the write; readPort still returns the last value.
    if (!unlocked()) return;
    segment_select_ = value;
    windowMapChanged();
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    if (Viper(board_)) {
      // 23h opens the window on bank 3, at 30000h; 03h has bit 5 clear and shows bank 0.
      const uint32_t bank = (segment_select_ & kBoardWindowOn) ? segment_select_ & 0x1F : 0;
      return MapBankedWindow(core, BankedWindow::Single(bank * kBankBytes), map);
    }
    // 21h reads from bank 2 at 20000h and writes to bank 1 at 10000h.
    MapBankedWindow(core,
                    BankedWindow::ReadWrite((segment_select_ >> 4) * kBankBytes,
                                            (segment_select_ & 0x0F) * kBankBytes),
                    map);
  }

  bool videoBiosCall(svga::CpuRegisters& regs) override {
    if (!Viper(board_) || Low16(regs.eax) != kBoardQuery || Low16(regs.ebx) != kBoardQueryKey) {
      return false;
    }
    // 2048 KB gives 4 steps, so AH is 04h on the P9000 and 14h on the P9100. AL is cleared and BX
    // is left as it was.
    const uint8_t memory_steps = uint8_t(vramKb() / 512) & 0x0F;
    SetHigh8(regs.eax, uint8_t(memory_steps | (board_.board == Board::p9100 ? kAnswerP9100 : 0)));
    SetLow8(regs.eax, 0x00);
    return true;
  }

  const VesaPersonality* vesaPersonality() const override { return &personality_; }

  void setWindowBank(VesaWindow window, uint32_t bank) override {
    if (Viper(board_)) {
      // Bit 5 goes in with the bank, or windowMap would show bank 0. A request for window B
      // changes nothing here.
      if (window == VesaWindow::a) setSegmentSelect(uint8_t((bank & 0x1F) | kBoardWindowOn));
    } else if (window == VesaWindow::a) {
      // Only the addressed nibble changes: with 21h selected, bank 3 for window A gives 31h.
      setSegmentSelect(uint8_t((segment_select_ & 0x0F) | (bank & 0x0F) << 4));
    } else {
      setSegmentSelect(uint8_t((segment_select_ & 0xF0) | (bank & 0x0F)));
    }
  }

  uint32_t windowBank(VesaWindow window) const override {
    if (Viper(board_)) return window == VesaWindow::a ? segment_select_ & 0x1F : 0;
    return window == VesaWindow::a ? segment_select_ >> 4 : segment_select_ & 0x0F;
  }

 protected:
  uint32_t openGates() const override {
    return unlocked() ? kAlwaysOpen | 1u << kExtensionsGate : kAlwaysOpen;
  }

  bool writeSpecial(VgaUnit unit, uint8_t index, uint8_t value) override {
    if (unit != VgaUnit::sequencer) return false;
    if (index != kSr11Protection) {
      // Another sequencer register breaks the run; writes to other units leave the count alone.
      protection_writes_ = 0;
      return false;
    }
    ExtensionRegisterFile& sequencer = registers_.unit(VgaUnit::sequencer);
    // The count stops at three, so further SR11 writes in the same run can change the lock bit
    // too.
    if (protection_writes_ < kWritesToChangeProtection) ++protection_writes_;
    // From 20h, writing 20h, 20h, 00h keeps bit 5 on the first two writes and clears it on the
    // third. Bits other than bit 5 are stored at once on every write.
    const uint8_t kept = protection_writes_ < kWritesToChangeProtection
                             ? uint8_t((value & ~kProtectionBit) |
                                       (sequencer.value(kSr11Protection) & kProtectionBit))
                             : value;
    sequencer.set(kSr11Protection, kept);
    return true;
  }

  void resetChip() override {
    segment_select_ = 0;
    protection_writes_ = 0;
  }

  // The start address keeps counting doublewords, 16 bits of them, while the
  // 256-colour mode runs the CRTC in word mode.
  uint32_t startUnitBytes() const override { return packedMode() ? kStartUnitBytes : 0; }
  // Without high bits the start reaches 65536 units of 4 bytes, the first 256 KB.
  int startHighBits() const override { return 0; }
  uint32_t startHigh() const override { return 0; }
  void setStartHigh(uint32_t) override {}
  bool packedMode() const override {
    return registers_.unit(VgaUnit::sequencer).value(kSr12Extension) & kPackedPixel;
  }

  // Word mode: doubleword addressing off, CR17 byte mode off; CR13 then counts
  // four bytes.
  void enterPackedMode() override {
    core_->setReg(
        VgaUnit::crtc, vga::kCrUnderlineLocation,
        uint8_t(core_->reg(VgaUnit::crtc, vga::kCrUnderlineLocation) & ~vga::kDoublewordMode));
    core_->setReg(VgaUnit::crtc, vga::kCrModeControl,
                  uint8_t(core_->reg(VgaUnit::crtc, vga::kCrModeControl) & ~vga::kByteMode));
    // The P9000 boards need bit 5 set to open their window; both kinds start at bank 0.
    setSegmentSelect(Viper(board_) ? kBoardWindowOn : 0);
    updateExtensionBits(VgaUnit::sequencer, kSr12Extension, kPackedPixel, kPackedPixel);
  }

  void leavePackedMode() override {
    updateExtensionBits(VgaUnit::sequencer, kSr12Extension, kPackedPixel, 0);
    setSegmentSelect(0);
  }

 private:
  bool unlocked() const {
    return !(registers_.unit(VgaUnit::sequencer).value(kSr11Protection) & kProtectionBit);
  }

  void setSegmentSelect(uint8_t value) {
    segment_select_ = value;
    windowMapChanged();
  }

  WeitekBoard board_;
  VesaPersonality personality_;
  uint8_t segment_select_ = 0;
  // SR11 writes in a row, from 0 to 3.
  int protection_writes_ = 0;
};

// The P9000 row has the 5186's revision, so SR07 reads 20h on both; the ROM text and the 1DAAh
// answer tell them apart.
constexpr CardRow<WeitekBoard> kRows[] = {
    {"weitek-5086", "Weitek 5086", 512, kKb512To1024, {0, Board::weitek_vga}},
    {"weitek-5186", "Weitek 5186", 1024, kKb512To1024, {1, Board::weitek_vga}},
    {"weitek-5286", "Weitek 5286", 1024, kKb512To1024, {2, Board::weitek_vga}},
    {"weitek-p9000",
     "Diamond Viper: Weitek P9000 with a 5186 VGA",
     2048,
     kKb1024To2048,
     {1, Board::p9000}},
    {"weitek-p9100",
     "Viper BIOS reporting a Weitek P9100 (the probe rejects it)",
     2048,
     kKb1024To2048,
     {2, Board::p9100}},
};

constexpr auto kEntries = CatalogueEntries<WeitekCard, kRows>();

}  // namespace

std::span<const CardEntry> WeitekCards() { return kEntries; }

}  // namespace vpc
