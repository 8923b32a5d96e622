// A made-up SVGA chip that no detection probe knows, carrying a VESA BIOS: the `vesa` card
// and its variants, which differ only in what their BIOS reports (version, windows,
// granularity, linear framebuffer, protected-mode interface).
//
// The chip's own registers sit behind an index/data pair of its own, 2D0h/2D1h, well away
// from every vendor register file; the index keeps 4 bits and indexes 09h-0Fh read 00h.
//   00h  chip ID 56h (read-only)
//   01h  mode control: bit 0 packed 256-colour mode (one pixel per dot)
//   02h  window A bank, bits 0-7        03h  window B bank, bits 0-7
//   04h  bank bits 8-11: window A in bits 0-3, window B in bits 4-7
//   05h  window control: bit 0 A reads, bit 1 A writes, bit 2 B reads, bit 3 B writes,
//        bit 4 B at B0000h (else both at the start of the area GR06 opens), bits 5-6 bank
//        granularity (0 4 KB, 1 16 KB, 2 and 3 64 KB), bit 7 A at B0000h; power-on 43h
//        (A reads and writes in 64 KB units: a plain VGA)
//   06h  display start bits 16-19 (in bits 0-3; the start counts 4-byte units)
//   07h  bits 0-1 offset register bits 8-9; bit 4 vertical total bit 10, bit 5 vertical
//        display end bit 10, bit 6 vertical retrace start bit 10, bit 7 line compare bit 10
//   08h  clock select, bits 0-2: 0 the VGA's crystals (Misc Output), 1-7 25.175, 28.322,
//        40, 50, 65, 75, 108 MHz
// Each window is 64 KB. Where both windows cover the same addresses, window B serves the
// accesses it is enabled for and window A the others.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "machine/cards/catalogue.h"
#include "machine/cards/extension_registers.h"

namespace vpc {

// One variant: the catalogue row and what its BIOS reports.
struct GenericVesaVariant {
  CardListing card;
  const char* oem_string = "";
  uint16_t version = 0;  // BCD VBE version
  VesaWindowLayout windows;
  bool linear_framebuffer = false;
  bool protected_mode = false;  // 4F0Ah
};

inline constexpr uint16_t kGenericVesaIndexPort = 0x2D0;
inline constexpr uint16_t kGenericVesaDataPort = 0x2D1;
inline constexpr uint32_t kGenericVesaFramebufferBase = 0xE0000000;

class GenericVesaCard final : public Card {
 public:
  GenericVesaCard(const GenericVesaVariant& variant, uint32_t vram_kb);
  // The same chip behind a BIOS that answers as `personality` says (fuzzing, tests of odd
  // BIOSes). Granularities other than 4, 16 and 64 KB program the chip's 64 KB unit.
  GenericVesaCard(VesaPersonality personality, uint32_t vram_kb);

  void reset() override;
  std::vector<uint16_t> ownedPorts() const override;
  uint8_t readPort(uint16_t port) override;
  void writePort(uint16_t port, uint8_t value) override;
  void windowMap(const VgaCore& core, WindowMap& map) const override;
  DisplayExtensions displayExtensions() const override;
  std::span<const uint8_t> romImage() const override { return rom_; }
  uint32_t linearFramebufferBase() const override;

  const VesaPersonality* vesaPersonality() const override { return &personality_; }
  bool programMode(const VesaModeGeometry& mode) override;
  void enterStandardMode() override;
  void setWindowBank(VesaWindow window, uint32_t bank) override;
  uint32_t windowBank(VesaWindow window) const override;
  bool setDisplayStart(uint32_t byte_offset) override;
  bool setLineOffset(uint32_t bytes) override;

  // The BIOS's answers, for tests that need a faulty or unusual BIOS (granularity 0, a
  // mode list without terminator, ...). The VESA BIOS reads them at every call; the
  // framebuffer address is decided when the machine is built.
  VesaPersonality& editPersonality() { return personality_; }
  // Machine-side access to the chip's registers (tests).
  uint8_t extensionRegister(uint8_t index) const { return registers_.value(index); }

 private:
  void setRegister(uint8_t index, uint8_t value);
  void registerChanged(uint8_t index);
  uint32_t granularityBytes() const;

  VesaPersonality personality_;
  ExtensionRegisterFile registers_;
  uint8_t index_ = 0;
  std::vector<uint8_t> rom_;
};

// The variants, one row each, in catalogue order.
std::span<const GenericVesaVariant> GenericVesaVariants();
std::span<const CardEntry> GenericVesaCards();
std::unique_ptr<Card> CreateGenericVesaCard(VesaPersonality personality, uint32_t vram_kb);

std::unique_ptr<Card> CreateGenericVesaCard(const GenericVesaVariant& variant, uint32_t vram_kb);

}  // namespace vpc
