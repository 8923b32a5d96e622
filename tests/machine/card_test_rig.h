// A chip card on a VGA core with its own video memory, the way the virtual PC wires it,
// after the BIOS has set text mode 03h. Ports are reached through the bus, as a program
// reaches them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "machine/cards/card.h"
#include "machine/cards/catalogue.h"
#include "machine/clock.h"
#include "machine/memory/address_space.h"
#include "machine/memory/video_memory.h"
#include "machine/memory/window_map.h"
#include "machine/port_bus.h"
#include "machine/vga/vga_core.h"

namespace vpc::testing {

inline constexpr uint16_t kSequencer = 0x3C4;
inline constexpr uint16_t kGraphics = 0x3CE;
inline constexpr uint16_t kCrtc = 0x3D4;

class CardRig {
 public:
  CardRig(std::unique_ptr<Card> card, uint32_t vram_kb)
      : video_memory_(vram_kb * 1024),
        card_(std::move(card)),
        memory_(video_memory_, card_->romImage()),
        core_(*card_, memory_, clock_) {
    core_.attach(bus_);
    core_.loadStandardMode(0x03);
  }

  uint8_t in(uint16_t port) { return bus_.read(port); }
  void out(uint16_t port, uint8_t value) { bus_.write(port, value); }
  uint8_t read(uint16_t index_port, uint8_t index) {
    out(index_port, index);
    return in(static_cast<uint16_t>(index_port + 1));
  }
  void write(uint16_t index_port, uint8_t index, uint8_t value) {
    out(index_port, index);
    out(static_cast<uint16_t>(index_port + 1), value);
  }

  // GR06 memory map select: 0 = A0000h/128 KB, 1 = A0000h/64 KB, 2 = B0000h, 3 = B8000h.
  void selectMemoryMap(int map) {
    const uint8_t misc = read(kGraphics, 0x06);
    write(kGraphics, 0x06, static_cast<uint8_t>((misc & ~0x0C) | (map << 2)));
  }

  // The video-memory offset behind a window address, as the address space has it now.
  int64_t readOffset(uint32_t linear) const { return pageOf(linear, true); }
  int64_t writeOffset(uint32_t linear) const { return pageOf(linear, false); }

  Card& card() { return *card_; }
  VgaCore& core() { return core_; }

 private:
  int64_t pageOf(uint32_t linear, bool for_read) const {
    const WindowMap& map = memory_.windowMap();
    const uint32_t page = (linear - kWindowAreaBase) / kWindowPageSize;
    return for_read ? map.read_offset[page] : map.write_offset[page];
  }

  VideoMemory video_memory_;
  std::unique_ptr<Card> card_;
  AddressSpace memory_;
  Clock clock_{ClockMode::virtual_time};
  VgaCore core_;
  PortBus bus_;
};

// The catalogue's card `name` with `vram_kb` (0: its default) on a rig.
inline CardRig RigForCard(std::string_view name, uint32_t vram_kb = 0) {
  const CardEntry* entry = FindCard(name);
  if (entry == nullptr) ADD_FAILURE() << "no card " << name;
  const uint32_t size_kb = vram_kb != 0 ? vram_kb : entry->default_vram_kb;
  return CardRig(entry->create(size_kb), size_kb);
}

}  // namespace vpc::testing
