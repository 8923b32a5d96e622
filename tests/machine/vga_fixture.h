// A VGA core wired to real video memory, an address space and a virtual clock, for the
// vga_* and render_* tests. The card is the plain VGA unless a test passes its own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "machine/cards/vga_card.h"
#include "machine/clock.h"
#include "machine/memory/address_space.h"
#include "machine/memory/video_memory.h"
#include "machine/port_bus.h"
#include "machine/vga/vga_core.h"

namespace vpc::testing {

// A card that claims what a test tells it to: one extension register, a few ports of its
// own and fixed display extensions. Everything else falls through to the VGA core.
class ExtensionCard final : public Card {
 public:
  VgaUnit claimed_unit = VgaUnit::sequencer;
  uint8_t claimed_index = 0x06;
  uint8_t claimed_value = 0x12;
  std::vector<uint16_t> ports;
  uint8_t port_value = 0x5A;
  std::vector<std::pair<uint16_t, uint8_t>> port_writes;
  DisplayExtensions extensions;

  bool readIndexed(VgaUnit unit, uint8_t index, uint8_t& value) override {
    if (unit != claimed_unit || index != claimed_index) return false;
    value = claimed_value;
    return true;
  }
  bool writeIndexed(VgaUnit unit, uint8_t index, uint8_t value) override {
    if (unit != claimed_unit || index != claimed_index) return false;
    claimed_value = value;
    return true;
  }
  uint8_t indexMask(VgaUnit unit) const override { return 0xFF; }
  std::vector<uint16_t> ownedPorts() const override { return ports; }
  uint8_t readPort(uint16_t port) override { return port_value; }
  void writePort(uint16_t port, uint8_t value) override { port_writes.push_back({port, value}); }
  DisplayExtensions displayExtensions() const override { return extensions; }
  std::span<const uint8_t> romImage() const override { return rom; }

  std::vector<uint8_t> rom = std::vector<uint8_t>(0x8000, 0);
};

struct VgaMachine {
  static constexpr uint32_t kVideoMemoryBytes = 256 * 1024;

  explicit VgaMachine(Card* own_card = nullptr)
      : card(own_card ? own_card : &plain_card),
        memory(video_memory, card->romImage()),
        core(*card, memory, clock) {
    core.attach(bus);
  }

  uint8_t in(uint16_t port) { return bus.read(port); }
  void out(uint16_t port, uint8_t value) { bus.write(port, value); }
  void outIndexed(uint16_t index_port, uint8_t index, uint8_t value) {
    out(index_port, index);
    out(uint16_t(index_port + 1), value);
  }
  uint8_t inIndexed(uint16_t index_port, uint8_t index) {
    out(index_port, index);
    return in(uint16_t(index_port + 1));
  }

  VideoMemory video_memory{kVideoMemoryBytes};
  VgaCard plain_card{256};
  Card* card;
  AddressSpace memory;
  Clock clock{ClockMode::virtual_time};
  VgaCore core;
  PortBus bus;
};

}  // namespace vpc::testing
