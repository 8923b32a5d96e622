#include "machine/cards/everex.h"

#include <array>
#include <memory>
#include <span>
#include <string>

#include "machine/cards/banked_window.h"
#include "machine/cards/card_rows.h"
#include "machine/cards/packed_mode_card.h"
#include "machine/cards/video_rom.h"
#include "machine/cpu/cpu_context.h"
#include "machine/vga/vga_core.h"

namespace vpc {
namespace {

constexpr uint16_t kBoardQuery = 0x7000;
constexpr uint8_t kBoardAnswer = 0x70;

constexpr uint8_t kSr08Control = 0x08;
constexpr uint8_t kBankBit0 = 0x80;     // SR08 bit 7
constexpr uint8_t kPackedPixel = 0x04;  // SR08 bit 2
constexpr uint8_t kBankBit1 = 0x20;     // Misc Output bit 5
constexpr uint32_t kBankBytes = 0x10000;

enum class EverexChip { everex, other_vendor };

// What a board's BIOS answers, and whose chip it carries.
struct EverexBoard {
  std::string_view description;  // its catalogue words, shown in its ROM too
  uint16_t board_dx;             // what 7000h returns in DX
  EverexChip chip;
};

uint8_t MemoryCode(uint32_t vram_kb) {
  if (vram_kb >= 2048) return 3;
  if (vram_kb >= 1024) return 2;
  return vram_kb >= 512 ? 1 : 0;
}

// The BIOS part every Everex board shares.
bool AnswerBoardQuery(svga::CpuRegisters& regs, const EverexBoard& board, uint32_t vram_kb) {
  if (Low16(regs.eax) != kBoardQuery) return false;
  SetLow8(regs.eax, kBoardAnswer);
  SetHigh8(regs.ecx, uint8_t(MemoryCode(vram_kb) << 6));
  SetLow16(regs.edx, board.board_dx);
  return true;
}

std::vector<uint8_t> BoardRom(const EverexBoard& board) {
  return BuildVideoRom({{0x0080, "Everex Systems Inc."}, {0x00A0, board.description}});
}

VesaPersonality Personality() {
  VesaPersonality personality;
  personality.version = 0x0102;
  personality.oem_string = "Everex Viewpoint VGA";
  personality.modes = {{0x100, 0x70}, {0x03, 0x03}, {0x13, 0x13}};
  personality.windows.granularity_kb = 64;
  return personality;
}

class EverexCard final : public CrystalPackedModeCard {
 public:
  EverexCard(const EverexBoard& board, uint32_t vram_kb)
      : CrystalPackedModeCard(vram_kb, {0x0F, 0x0F, 0x1F}), board_(board) {
    registers_.unit(VgaUnit::sequencer).define({kSr08Control, 0x00, 0xFF, kUngated});
    rom_ = BoardRom(board_);
    personality_ = Personality();
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    MapBankedWindow(core, BankedWindow::Single(bank(core) * kBankBytes), map);
  }

  bool videoBiosCall(svga::CpuRegisters& regs) override {
    return AnswerBoardQuery(regs, board_, vramKb());
  }

  const VesaPersonality* vesaPersonality() const override { return &personality_; }

  void setWindowBank(VesaWindow window, uint32_t bank_number) override {
    if (window == VesaWindow::a) setBank(bank_number);
  }

  uint32_t windowBank(VesaWindow window) const override {
    return window == VesaWindow::a && core_ != nullptr ? bank(*core_) : 0;
  }

 protected:
  uint32_t openGates() const override { return kAlwaysOpen; }

  void registerWritten(VgaUnit unit, uint8_t index) override {
    if (unit == VgaUnit::sequencer && index == kSr08Control) windowMapChanged();
  }

  // The start address keeps the VGA's 16 bits in the CRTC's own units.
  uint32_t startUnitBytes() const override { return 0; }
  int startHighBits() const override { return 0; }
  uint32_t startHigh() const override { return 0; }
  void setStartHigh(uint32_t) override {}
  bool packedMode() const override {
    return registers_.unit(VgaUnit::sequencer).value(kSr08Control) & kPackedPixel;
  }

  void enterPackedMode() override {
    setBank(0);
    updateExtensionBits(VgaUnit::sequencer, kSr08Control, kPackedPixel, kPackedPixel);
  }

  // Misc Output bit 5 is the VGA's page bit again: the standard mode set owns it.
  void leavePackedMode() override {
    updateExtensionBits(VgaUnit::sequencer, kSr08Control, kPackedPixel | kBankBit0, 0);
  }

 private:
  // Outside the 256-colour mode the page bit is the VGA's, not a bank bit.
  uint32_t bank(const VgaCore& core) const {
    if (!packedMode()) return 0;
    return uint32_t(registers_.unit(VgaUnit::sequencer).bit(kSr08Control, 7)) |
           uint32_t((core.miscOutput() & kBankBit1) != 0) << 1;
  }

  void setBank(uint32_t bank_number) {
    updateExtensionBits(VgaUnit::sequencer, kSr08Control, kBankBit0,
                        (bank_number & 1) ? kBankBit0 : 0);
    core_->setMiscOutput(
        uint8_t((core_->miscOutput() & ~kBankBit1) | ((bank_number & 2) ? kBankBit1 : 0)));
  }

  EverexBoard board_;
  VesaPersonality personality_;
};

// A board on another vendor's chip. That chip is not modelled in this family: the board
// shows its Everex BIOS over a VGA without extensions, so that the Everex probe's answer
// to it stands on its own.
class OtherChipEverexBoard final : public Card {
 public:
  explicit OtherChipEverexBoard(const EverexBoard& board, uint32_t vram_kb)
      : board_(board), vram_kb_(vram_kb), rom_(BoardRom(board)) {}

  std::span<const uint8_t> romImage() const override { return rom_; }
  bool videoBiosCall(svga::CpuRegisters& regs) override {
    return AnswerBoardQuery(regs, board_, vram_kb_);
  }

 private:
  EverexBoard board_;
  uint32_t vram_kb_;
  std::vector<uint8_t> rom_;
};

constexpr std::string_view kEv657Words = "Everex EV-657 EVGA (Everex chip)";
constexpr std::string_view kEv673Words =
    "Everex EV-673 Viewpoint (a Tseng board; the Everex probe leaves it)";
constexpr std::string_view kEv629Words =
    "Everex EV-629 (a Trident board; the Everex probe leaves it)";

constexpr CardRow<EverexBoard> kRows[] = {
    {"everex-ev657", kEv657Words, 256, kKb256, {kEv657Words, 0x6570, EverexChip::everex}},
    {"everex-ev673",
     kEv673Words,
     1024,
     kKb512To1024,
     {kEv673Words, 0x6730, EverexChip::other_vendor}},
    {"everex-ev629",
     kEv629Words,
     512,
     kKb512To1024,
     {kEv629Words, 0x6290, EverexChip::other_vendor}},
};

std::unique_ptr<Card> CreateBoard(size_t row, uint32_t vram_kb) {
  const EverexBoard& board = kRows[row].chip;
  if (board.chip == EverexChip::everex) return std::make_unique<EverexCard>(board, vram_kb);
  return std::make_unique<OtherChipEverexBoard>(board, vram_kb);
}

constexpr auto kEntries = CatalogueEntriesBuiltBy<kRows>(&CreateBoard);

}  // namespace

std::span<const CardEntry> EverexCards() { return kEntries; }

}  // namespace vpc
