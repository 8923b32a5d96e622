/*
 * Emulates a PS/2 whose XGA adapters sit behind a Micro Channel, with a VGA as the display. The
 * constructor builds each adapter in adapters_ and plugs its address into micro_channel_, so both
 * work on the same objects. Ports are split by number: those below 2100h go to the Micro Channel,
 * the others to the adapters. A register write that an adapter decodes is reported to the core as
 * a window map change, since those registers decide whether A0000h shows the VGA or the first
 * adapter's aperture.
 */
#include "machine/cards/xga.h"

#include <array>
#include <memory>
#include <vector>

#include "machine/cards/card_rows.h"
#include "machine/cards/micro_channel.h"
#include "machine/cards/video_rom.h"
#include "machine/cards/xga_adapter.h"
#include "machine/memory/address_space.h"
#include "machine/vga/vga_core.h"

namespace vpc {
namespace {

constexpr uint32_t kApertureBytes = 0x10000;

struct XgaSlot {
  int slot;  // 0 = the system board
  XgaAdapterConfig adapter;
};

// One machine: the adapters in its slots.
struct XgaMachine {
  std::array<XgaSlot, 2> slots;
  size_t slot_count;
};

class XgaMachineCard final : public Card {
 public:
  XgaMachineCard(const XgaMachine& machine, uint32_t vram_kb)
      : rom_(BuildVideoRom({{0x001E, "IBM"}, {0x00A0, "IBM PS/2 Micro Channel VGA"}})),
        vram_kb_(vram_kb) {
    for (size_t index = 0; index < machine.slot_count; ++index) {
      const XgaSlot& slot = machine.slots[index];
      // The Micro Channel gets a plain pointer; XgaAdapters holds each adapter through a
      // unique_ptr, so the address stays valid while later ones are added.
      micro_channel_.plug(slot.slot, &adapters_.add(slot.adapter));
    }
  }

  void attach(VgaCore& core) override {
    Card::attach(core);
    adapters_.attach(core.memory(), core.clock());
  }

  void reset() override {
    micro_channel_.reset();
    adapters_.reset();
  }

  std::span<const uint8_t> romImage() const override { return rom_; }
  MicroChannel* microChannel() override { return &micro_channel_; }

  std::vector<uint16_t> ownedPorts() const override {
    std::vector<uint16_t> ports = MicroChannel::Ports();
    for (uint16_t port : XgaAdapters::Ports()) ports.push_back(port);
    return ports;
  }

  uint8_t readPort(uint16_t port) override {
    if (port < XgaAdapter::kIoBase) return micro_channel_.readPort(port);
    uint8_t value = 0xFF;
    adapters_.read(port, value);
    return value;
  }

  void writePort(uint16_t port, uint8_t value) override {
    if (port < XgaAdapter::kIoBase) return micro_channel_.writePort(port, value);
    if (adapters_.write(port, value) && core_ != nullptr) core_->windowMapChanged();
  }

  void windowMap(const VgaCore& core, WindowMap& map) const override {
    // Only the first adapter counts here, so a row needs at least one; in xga-pair it is the
    // system board's.
    const XgaAdapter& first = adapters_.at(0);
    if (!first.enabled() || !first.apertureAtA0000()) return Card::windowMap(core, map);
    map = WindowMap{};
    // The index is a 64 KB bank: 3 makes A0000h show video memory from offset 30000h.
    map.map(0xA0000, kApertureBytes, int64_t(first.apertureIndex()) * kApertureBytes,
            vram_kb_ * 1024, true, true);
  }

 private:
  std::vector<uint8_t> rom_;
  uint32_t vram_kb_;
  MicroChannel micro_channel_;
  XgaAdapters adapters_;
};

// The system board XGA of a PS/2 (8FDBh) and an XGA-2 Display Adapter/A (8FDAh); ROM
// spaces above the video BIOS (C8000h and up), as the setup programs place them.
constexpr XgaAdapterConfig kSystemBoardXga{0x8FDB, 6, 6, 0x02, 0x0B, true};
// ROM at C8000h and ports 2110h-211Fh, clear of the system board adapter's CC000h and 2160h-216Fh,
// so that both can run in xga-pair.
constexpr XgaAdapterConfig kXga2{0x8FDA, 1, 4, 0x04, 0x0B, true};

constexpr CardRow<XgaMachine> kRows[] = {
    {"xga",
     "PS/2 with the XGA on the system board (POS ID 8FDBh)",
     1024,
     kKb512To1024,
     {{{{0, kSystemBoardXga}}}, 1}},
    {"xga-2",
     "PS/2 with an XGA-2 adapter in slot 3 (POS ID 8FDAh)",
     1024,
     kKb512To1024,
     {{{{3, kXga2}}}, 1}},
    {"xga-8fd8",
     "XGA-compatible adapter in slot 2 with POS ID 8FD8h, a code the probe does not name",
     512,
     kKb512To1024,
     {{{{2, {0x8FD8, 2, 7, 0x06, 0x0B, true}}}}, 1}},
    {"xga-pair",
     "System board XGA and an XGA-2 in slot 4: the probe reports the last",
     1024,
     kKb512To1024,
     {{{{0, kSystemBoardXga}, {4, kXga2}}}, 2}},
    {"xga-no-display",
     "XGA-2 in slot 1 whose cable reports no display (ID 0Fh)",
     1024,
     kKb512To1024,
     {{{{1, {0x8FDA, 1, 4, 0x04, 0x0F, true}}}}, 1}},
};

constexpr auto kEntries = CatalogueEntries<XgaMachineCard, kRows>();

}  // namespace

std::span<const CardEntry> XgaCards() { return kEntries; }

}  // namespace vpc
