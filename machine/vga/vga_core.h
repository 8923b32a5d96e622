// The VGA core: the standard register set of every card, and the hub its card plugs into.
//
// Ports: Miscellaneous Output (3C2h write, 3CCh read), whose I/O address select bit puts
// the CRTC at 3D4h/3D5h and input status 1 at 3DAh (colour) or at 3B4h/3B5h and 3BAh
// (monochrome); sequencer 3C4h/3C5h; graphics controller 3CEh/3CFh; attribute controller
// 3C0h/3C1h with its index/data flip-flop (reset by reading input status 1); DAC 3C6h-3C9h;
// input status 0 (3C2h read); feature control (3CAh read, 3BAh/3DAh write); video
// subsystem enable 3C3h. Ports the card owns are offered to the card first.
//
// Behaviour of the plain VGA that programs can see:
// - Index ports keep the bits `Card::indexMask` gives; the data port of an index with no
//   register behind it reads 00h and ignores writes.
// - The CRTC and input status 1 of the inactive address (monochrome while colour is
//   selected, and the other way round) are not decoded: they read FFh, writes vanish.
// - With 3C3h bit 0 clear the VGA decodes nothing but 3C3h (and the card's own ports).
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "machine/cards/card.h"
#include "machine/clock.h"
#include "machine/memory/address_space.h"
#include "machine/port_bus.h"
#include "machine/render/display_snapshot.h"
#include "machine/vga/dac.h"
#include "machine/vga/vga_timing.h"

namespace vpc {

class VgaCore : public PortDevice {
 public:
  // Attaches the card to the core and resets both.
  VgaCore(Card& card, AddressSpace& memory, const Clock& clock);

  // Claims the VGA ports and the card's own ports on the bus.
  void attach(PortBus& bus);
  // Power-on state (the BIOS then sets a mode): every register zero, the DAC black,
  // monochrome addressing, video memory not decoded, then the card's own reset.
  void reset();

  uint8_t readPort(uint16_t port) override;
  void writePort(uint16_t port, uint8_t value) override;

  // Internal access for the BIOS model, the card and tests: no side effects beyond the
  // derived state (window map, timing) a real write would change. `setReg` bypasses the
  // card and the CR11 write protection but keeps only the bits the register implements.
  uint8_t miscOutput() const;
  void setMiscOutput(uint8_t value);
  bool colourAddressing() const;   // Misc Output bit 0
  uint16_t crtcIndexPort() const;  // 3D4h or 3B4h
  uint8_t reg(VgaUnit unit, uint8_t index) const;
  void setReg(VgaUnit unit, uint8_t index, uint8_t value);
  Dac& dac();
  const Dac& dac() const;
  // The attribute controller's index byte (bits 0-4 the register, bit 5 the palette
  // address source) and whether its flip-flop points at the data (the next 3C0h write is
  // data), as chips that read them back (Cirrus Logic CR24, CR26) see them.
  uint8_t attributeIndex() const { return attribute_index_; }
  bool attributeFlipFlopAtData() const { return attribute_flip_flop_data_; }

  // Loads the standard register set of BIOS mode 03h or 13h (other numbers: false). The
  // DAC is left alone; the attribute controller is left at index 20h (palette on) with its
  // flip-flop at the index.
  bool loadStandardMode(uint8_t mode);

  // Start address (CR0Ch/CR0Dh plus the card's extension bits) and offset register
  // (CR13h plus extension bits) as the CRTC uses them.
  uint32_t startAddress() const;
  uint32_t lineOffset() const;

  // The card or a register write changed what the windows show; recomputed and handed to
  // the address space before the next memory access. The frame timing is taken afresh too,
  // so a card whose internal setters change its display extensions calls this as well.
  void windowMapChanged();

  FrameTiming timing() const;
  DisplaySnapshot snapshot() const;

  // Test controls: a display whose vertical retrace jitters or is missing in some frames
  // (vga_timing.h). Kept across reset(); the default is a regular display.
  void setRetraceIrregularity(const RetraceIrregularity& irregularity);
  const RetraceIrregularity& retraceIrregularity() const;

  Card& card();
  const Card& card() const;
  AddressSpace& memory();
  const Clock& clock() const { return clock_; }
  uint32_t videoMemorySize() const;

 private:
  uint8_t readIndexed(VgaUnit unit, uint8_t index);
  void writeIndexed(VgaUnit unit, uint8_t index, uint8_t value);
  void storeStandard(VgaUnit unit, uint8_t index, uint8_t value);
  void afterIndexedWrite(VgaUnit unit, uint8_t index);
  uint8_t readInputStatus1();
  // The text-mode part of the snapshot for `lines` displayed scan lines; width and height
  // become dots and scan lines.
  void fillTextDisplay(DisplaySnapshot& display, int lines) const;
  // 3C7h-3C9h were accessed: the hidden DAC sequence starts again.
  void otherDacAccess();
  uint8_t readAttributePort() const;
  void writeAttributePort(uint8_t value);
  // Whether a CRTC or input status 1 port is the one the I/O address select decodes.
  bool decodesCrtcBlock(uint16_t port) const;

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
  uint8_t attribute_index_ = 0;  // bits 0-4 the register, bit 5 palette address source
  bool attribute_flip_flop_data_ = false;
  uint8_t feature_control_ = 0;
  uint8_t subsystem_enable_ = 1;
  Dac dac_;
  std::bitset<65536> card_ports_;
  // Timing depends on a handful of registers; recomputed at the first status read after
  // one of them may have changed.
  mutable FrameTiming timing_;
  mutable bool timing_stale_ = true;
  RetraceIrregularity retrace_irregularity_;
};

}  // namespace vpc
