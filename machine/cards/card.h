// The uniform interface of a display card model.
//
// The VGA core (machine/vga) owns the standard VGA registers. A card extends it: it sees
// every indexed-register access first and may claim it (extension registers, lock gates,
// ID registers, registers that behave differently on that chip), it may own further
// ports (including ports inside the VGA range that the chip redefines), it says how its
// bank registers map the windows at A0000h-BFFFFh onto video memory, which extension
// bits widen the display start and line offset, what its video BIOS ROM holds and where
// its linear framebuffer is decoded.
//
// A card never programs itself through the port bus; the BIOS model and tests use its
// internal setters. Chip state stays private to the card's own file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "machine/cards/vesa_personality.h"
#include "machine/memory/window_map.h"
#include "svga/platform/machine.h"

namespace vpc {

class HiddenDacRegister;
class VgaCore;
class MicroChannel;

enum class VgaUnit { sequencer, graphics, crtc, attribute };

// Extension bits the renderer needs beyond the standard VGA registers.
struct DisplayExtensions {
  // Added to the standard start address (CR0Ch/CR0Dh), in CRTC address units.
  uint32_t start_address_high = 0;
  // Bytes per start-address unit where the chip's extended mode counts the start address
  // in its own unit (8 bytes on chips whose 256-colour modes address memory 64 bits
  // wide); 0 keeps the CRTC's unit (doubleword, word or byte mode).
  uint32_t start_unit_bytes = 0;
  // Added to the standard offset register (CR13h), in the same units as CR13h.
  uint32_t offset_high = 0;
  // Added to the 10-bit vertical display end and line compare of the VGA.
  uint32_t vertical_display_end_high = 0;
  uint32_t line_compare_high = 0;
  // Added to the 10-bit vertical total and vertical retrace start (modes of more than
  // 1024 scan lines).
  uint32_t vertical_total_high = 0;
  uint32_t vertical_retrace_start_high = 0;
  // The chip's own dot clock, when its clock synthesiser or extended clock select drives
  // the display; 0 leaves the clock to Misc Output bits 2-3 (the VGA's crystals).
  uint32_t dot_clock_hz = 0;
  // Bytes after which the CRTC's display address wraps, for a chip that wraps it below the
  // end of video memory (the 256 KB of the VGA while its extended wrap is off); 0 for none.
  uint32_t address_wrap_bytes = 0;
  // The chip's DAC runs a direct-colour mode (its hidden DAC register), which the renderer
  // does not show.
  bool direct_colour_dac = false;
  // The chip's extended 256-colour packed-pixel mode is on, one pixel per dot clock (the renderer
  // then reads video memory as one byte per pixel regardless of the VGA chain-4 and plane
  // settings).
  bool packed_pixel_8bpp = false;
};

class Card {
 public:
  virtual ~Card() = default;

  // Called once, after the core exists and before `reset`.
  virtual void attach(VgaCore& core) { core_ = &core; }
  // Power-on state of the extension registers.
  virtual void reset() {}

  // Indexed registers: return true when the card handled the access (`value` then holds
  // what a read returns). Unclaimed accesses go to the standard VGA register file.
  virtual bool readIndexed(VgaUnit unit, uint8_t index, uint8_t& value) { return false; }
  virtual bool writeIndexed(VgaUnit unit, uint8_t index, uint8_t value) { return false; }
  // Bits the index port of a unit keeps (a plain VGA keeps 3 bits of the sequencer index,
  // 4 of the graphics controller's, 5 of the CRTC's). Chips with more registers keep more.
  virtual uint8_t indexMask(VgaUnit unit) const;

  // Ports the card decodes itself; ports inside the VGA core's range listed here are
  // offered to the card first.
  virtual std::vector<uint16_t> ownedPorts() const { return {}; }
  virtual uint8_t readPort(uint16_t port) { return 0xFF; }
  virtual void writePort(uint16_t port, uint8_t value) {}

  // What the windows show. The default is plain VGA: the memory map select of GR06 picks
  // A0000h/128 KB, A0000h/64 KB, B0000h/32 KB or B8000h/32 KB, all starting at offset 0.
  virtual void windowMap(const VgaCore& core, WindowMap& map) const;
  virtual DisplayExtensions displayExtensions() const { return {}; }
  // The DAC command register the chip hides behind the pixel mask (reached after four
  // reads of 3C6h); nullptr for a plain VGA DAC.
  virtual HiddenDacRegister* hiddenDac() { return nullptr; }
  // The bits of a standard VGA register that stick on this chip, given the VGA's own
  // (`vga_mask`); chips that widen a standard register (Cirrus Logic GR05 bit 2) say so.
  virtual uint8_t standardWriteMask(VgaUnit unit, uint8_t index, uint8_t vga_mask) const {
    return vga_mask;
  }

  // The video BIOS ROM image mapped at C0000h (at most 32 KB).
  virtual std::span<const uint8_t> romImage() const = 0;
  // Physical base of the linear framebuffer; 0 for a card without one.
  virtual uint32_t linearFramebufferBase() const { return 0; }

  // The adapter setup of a Micro Channel machine whose display this card is, for the
  // system BIOS (interrupt 15h C4xxh); nullptr on an ISA machine.
  virtual MicroChannel* microChannel() { return nullptr; }

  // Vendor functions of the card's video BIOS (interrupt 10h), asked for every function the
  // standard BIOS does not have. Returns false when the card's BIOS does not know the
  // function either; `regs` is then unchanged.
  virtual bool videoBiosCall(svga::CpuRegisters& regs) { return false; }

  // The VESA BIOS extension of the card's video BIOS; nullptr for a card without one (the
  // machine's VESA BIOS then answers no 4Fxxh call). A card with a personality implements
  // every setter below with its own registers, so that the BIOS's banking and a
  // chip-native routine agree about what the hardware shows (docs/vesa-bios.md).
  virtual const VesaPersonality* vesaPersonality() const { return nullptr; }
  // The 256-colour modes the chip's own BIOS sets through int 10h AH = 00h, as VESA mode
  // numbers with the vendor's numbers for them. The default is the VESA BIOS's extended
  // modes; a chip whose BIOS predates VESA but had such modes lists them itself.
  virtual std::vector<VesaModeEntry> vendorModes() const;
  // The BIOS has loaded the standard registers of `mode`; the chip adds its own part
  // (packed-pixel mode, clock, high bits of the counts, windows, banks 0). False when the
  // chip cannot show the mode.
  virtual bool programMode(const VesaModeGeometry& mode) { return false; }
  // Any BIOS is about to load a standard VGA mode: the chip's extended display modes off,
  // its bank, start and offset extension bits back to their power-on values.
  virtual void enterStandardMode() {}
  // The bank a window shows, in units of the personality's granularity; the bank
  // registers' widths truncate as the chip's do.
  virtual void setWindowBank(VesaWindow window, uint32_t bank) {}
  virtual uint32_t windowBank(VesaWindow window) const { return 0; }
  // Display start as a byte offset into video memory, rounded down to what the start
  // registers (standard CR0Ch/CR0Dh and the chip's bits) express; the BIOS reads the
  // result back from the VGA core and pans by the rest. False, changing nothing, for an
  // offset beyond the registers.
  virtual bool setDisplayStart(uint32_t byte_offset) { return false; }
  // Bytes from one scan line to the next (CR13h and the chip's bits), rounded up to the
  // offset register's unit. False, changing nothing, for lines the chip cannot have.
  virtual bool setLineOffset(uint32_t bytes) { return false; }

 protected:
  VgaCore* core_ = nullptr;
};

}  // namespace vpc
