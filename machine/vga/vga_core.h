// The VGA core: the standard register set of every card, and the hub its card plugs into.
//
// Ports: Miscellaneous Output (3C2h write, 3CCh read), whose I/O address select bit puts
// the CRTC at 3D4h/3D5h and input status 1 at 3DAh (colour) or at 3B4h/3B5h and 3BAh
// (monochrome); sequencer 3C4h/3C5h; graphics controller 3CEh/3CFh; attribute controller
// 3C0h/3C1h with its index/data flip-flop (reset by reading input status 1); DAC 3C6h-3C9h;
// input status 0 (3C2h read); feature control (3CAh read, 3BAh/3DAh write); video
// subsystem enable 3C3h. Ports the card owns are offered to the card first.
#pragma once

#include <array>
#include <cstdint>

#include "machine/cards/card.h"
#include "machine/clock.h"
#include "machine/memory/address_space.h"
#include "machine/port_bus.h"
#include "machine/render/display_snapshot.h"
#include "machine/vga/dac.h"

namespace vpc {

// Frame timing of the current mode, in PIT ticks, derived from the CRTC and the clock
// select of Miscellaneous Output.
struct FrameTiming {
  uint64_t frame_ticks = 0;            // one whole frame
  uint64_t vertical_retrace_ticks = 0; // length of vertical retrace within it
  uint64_t line_ticks = 0;             // one scan line
  uint64_t display_enable_ticks = 0;   // active part of one scan line
};

class VgaCore : public PortDevice {
 public:
  VgaCore(Card& card, AddressSpace& memory, const Clock& clock);

  // Claims the VGA ports and the card's own ports on the bus.
  void attach(PortBus& bus);
  // Power-on state (the BIOS then sets a mode).
  void reset();

  uint8_t readPort(uint16_t port) override;
  void writePort(uint16_t port, uint8_t value) override;

  // Internal access for the BIOS model, the card and tests: no side effects beyond the
  // derived state (window map, timing) a real write would change.
  uint8_t miscOutput() const;
  void setMiscOutput(uint8_t value);
  bool colourAddressing() const;  // Misc Output bit 0
  uint16_t crtcIndexPort() const;  // 3D4h or 3B4h
  uint8_t reg(VgaUnit unit, uint8_t index) const;
  void setReg(VgaUnit unit, uint8_t index, uint8_t value);
  Dac& dac();
  const Dac& dac() const;

  // Loads the standard register set of BIOS mode 03h or 13h (other numbers: false).
  bool loadStandardMode(uint8_t mode);

  // Start address (CR0Ch/CR0Dh plus the card's extension bits) and offset register
  // (CR13h plus extension bits) as the CRTC uses them.
  uint32_t startAddress() const;
  uint32_t lineOffset() const;

  // The card or a register write changed what the windows show; recomputed and handed to
  // the address space before the next memory access.
  void windowMapChanged();

  FrameTiming timing() const;
  DisplaySnapshot snapshot() const;

  Card& card();
  AddressSpace& memory();

 private:
  struct State;
  // Register files and the flip-flop live in vga_core.cpp and its helpers.
  Card& card_;
  AddressSpace& memory_;
  const Clock& clock_;
  std::array<uint8_t, 256> sequencer_{};
  std::array<uint8_t, 256> graphics_{};
  std::array<uint8_t, 256> crtc_{};
  std::array<uint8_t, 32> attribute_{};
  uint8_t misc_output_ = 0;
  uint8_t sequencer_index_ = 0;
  uint8_t graphics_index_ = 0;
  uint8_t crtc_index_ = 0;
  uint8_t attribute_index_ = 0;
  bool attribute_flip_flop_data_ = false;
  uint8_t feature_control_ = 0;
  uint8_t subsystem_enable_ = 1;
  Dac dac_;
  std::array<bool, 65536>* card_ports_ = nullptr;
};

}  // namespace vpc
