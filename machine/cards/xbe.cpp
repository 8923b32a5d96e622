/*
 * Emulates ISA boards with one or two XGA adapters and answers the interrupt 10h calls that let a
 * program find them. A catalogue row gives the adapters; the constructor adds them to adapters_,
 * and attach hands them the core's memory and clock. Port accesses go to the adapter that decodes
 * the port. The two calls write their blocks straight into machine memory, from the adapters'
 * current registers, so they can succeed only after attach.
 */
#include "machine/cards/xbe.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "machine/cards/card_rows.h"
#include "machine/cards/video_rom.h"
#include "machine/cards/xga_adapter.h"
#include "machine/cpu/cpu_context.h"
#include "machine/memory/address_space.h"
#include "machine/vga/vga_core.h"

namespace vpc {
namespace {

constexpr uint16_t kExtensionInfo = 0x4E00;
constexpr uint16_t kAdapterInfo = 0x4E01;
constexpr uint16_t kSuccess = 0x004E;
constexpr uint16_t kFailure = 0x014E;
constexpr uint32_t kBlockBytes = 256;
constexpr uint16_t kVersion = 0x0100;
// Used twice: the constructor puts the OEM name here in the ROM, and writeExtensionBlock points
// the caller at it, so both must agree.
constexpr uint16_t kOemNameOffset = 0x0080;

// One board: its adapters.
struct XbeBoard {
  std::array<XgaAdapterConfig, 2> adapters;
  size_t adapter_count;
};

class XbeCard final : public Card {
 public:
  XbeCard(const XbeBoard& board, uint32_t vram_kb)
      : rom_(BuildVideoRom({{0x001E, "IBM"}, {kOemNameOffset, "XGA BIOS Extension"}})),
        vram_kb_(vram_kb) {
    // adapter_count, not the array size, ends the loop: the spare second element of a one-adapter
    // board is a default configuration, which is enabled and would otherwise show up as a second
    // adapter.
    for (size_t index = 0; index < board.adapter_count; ++index) {
      adapters_.add(board.adapters[index]);
    }
  }

  void attach(VgaCore& core) override {
    Card::attach(core);
    adapters_.attach(core.memory(), core.clock());
  }
  void reset() override { adapters_.reset(); }

  std::span<const uint8_t> romImage() const override { return rom_; }
  std::vector<uint16_t> ownedPorts() const override { return XgaAdapters::Ports(); }
  uint8_t readPort(uint16_t port) override {
    // Stays FFh when no enabled adapter decodes the port, because read then leaves value alone.
    uint8_t value = 0xFF;
    adapters_.read(port, value);
    return value;
  }
  void writePort(uint16_t port, uint8_t value) override { adapters_.write(port, value); }

  // Returns true for both functions even when they fail, so the program learns of a failure only
  // from 014Eh in AX.
  bool videoBiosCall(svga::CpuRegisters& regs) override {
    const uint16_t function = Low16(regs.eax);
    if (function != kExtensionInfo && function != kAdapterInfo) return false;
    const uint32_t block = uint32_t(regs.es) * 16 + Low16(regs.edi);
    bool done = false;
    if (core_ != nullptr && block + kBlockBytes <= kConventionalTop) {
      AddressSpace& memory = core_->memory();
      done = function == kExtensionInfo ? writeExtensionBlock(memory, block)
                                        : writeAdapterBlock(memory, block, Low16(regs.ecx));
    }
    SetLow16(regs.eax, done ? kSuccess : kFailure);
    return true;
  }

 private:
  bool writeExtensionBlock(AddressSpace& memory, uint32_t block) {
    clear(memory, block);
    for (uint32_t i = 0; i < 4; ++i) memory.writeByte(block + i, uint8_t("VESA"[i]));
    memory.writeWord(block + 0x04, kVersion);
    memory.writeWord(block + 0x06, kOemNameOffset);
    memory.writeWord(block + 0x08, uint16_t(kRomBase >> 4));
    memory.writeWord(block + 0x0E, uint16_t(adapters_.size()));
    return true;
  }

  bool writeAdapterBlock(AddressSpace& memory, uint32_t block, uint16_t number) {
    // Checked before the clear, so an unknown number leaves the caller's block untouched.
    if (number >= adapters_.size()) return false;
    const XgaAdapter& adapter = adapters_.at(number);
    clear(memory, block);
    memory.writeWord(block + 0x00, number);
    memory.writeWord(block + 0x02, adapter.posId());
    // For kFirst: ROM at C8000h, plus 1C00h, plus 80h for instance 1, is C9C80h, stored as segment
    // C9C8h.
    memory.writeDword(block + 0x0C, adapter.coprocessorBase() >> 4);
    memory.writeWord(block + 0x10, adapter.ioBase());
    memory.writeDword(block + 0x12, adapter.apertureBase());
    memory.writeWord(block + 0x2C, uint16_t(vram_kb_ / 64));
    return true;
  }

  static void clear(AddressSpace& memory, uint32_t block) {
    for (uint32_t i = 0; i < kBlockBytes; ++i) memory.writeByte(block + i, 0);
  }

  std::vector<uint8_t> rom_;
  uint32_t vram_kb_;
  XgaAdapters adapters_;
};

// On ISA the instance and ROM space come from the board's switches.
constexpr XgaAdapterConfig kFirst{0x8FDA, 1, 4, 0x04, 0x0B, true};
constexpr XgaAdapterConfig kSecond{0x8FDA, 3, 5, 0x08, 0x0B, true};

constexpr CardRow<XbeBoard> kRows[] = {
    {"xbe",
     "ISA XGA-2 compatible adapter with the XGA BIOS extension",
     1024,
     kKb512To1024,
     {{kFirst, {}}, 1}},
    {"xbe-pair",
     "two ISA XGA-2 compatible adapters under one XGA BIOS extension",
     1024,
     kKb512To1024,
     {{kFirst, kSecond}, 2}},
};

constexpr auto kEntries = CatalogueEntries<XbeCard, kRows>();

}  // namespace

std::span<const CardEntry> XbeCards() { return kEntries; }

}  // namespace vpc
