// An IBM XGA or XGA-2 display adapter (or one compatible with them): its POS registers,
// its I/O registers at 2100h + 16 x instance and its memory-mapped coprocessor area.
//
// POS 2: bit 0 enables the adapter, bits 1-3 are its instance (0-7), bits 4-7 place its
// 8 KB ROM at C0000h + n x 8 KB; the last 1 KB of that ROM space holds the coprocessor
// registers of the eight instances, 128 bytes each. POS 4 bits 1-7 are bits 25-31 of its
// 4 MB video memory aperture (the instance gives bits 22-24).
// I/O registers (io = 2100h + 16 x instance): io+0 operating mode (1 = VGA, 4 = extended
// graphics), io+1 aperture control (1 = a 64 KB aperture at A0000h), io+4 interrupt
// enable, io+5 interrupt status (bit 0 start of blanking, bit 1 start of picture; set by
// the display, cleared by writing 1), io+8 aperture index (64 KB bank), io+9 memory access
// mode (bits 0-2 pixel size, bit 3 Motorola order), io+10/io+11 index and data of the
// register file. Register file: 40h-42h display start and 44h-45h line pitch (eight-byte
// units), 52h bits 0-3 the monitor ID the display cable reports (0Fh: no display), 60h/61h
// palette index, 64h palette mask, 65h palette data (red, green, blue, then the next
// entry).
// The coprocessor registers are ordinary memory to the program: the adapter reads them
// when it works (pixelMap here), as the coprocessor fetches its parameters.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "machine/cards/micro_channel.h"

namespace vpc {

class AddressSpace;
class Clock;

struct XgaAdapterConfig {
  uint16_t pos_id = 0x8FDB;  // 8FDBh XGA, 8FDAh XGA-2
  uint8_t instance = 6;
  uint8_t rom_index = 6;         // POS 2 bits 4-7: ROM at C0000h + n x 8 KB
  uint8_t aperture_bits = 0x00;  // POS 4 bits 1-7
  uint8_t monitor_id = 0x0B;     // register 52h bits 0-3
  bool enabled = true;           // POS 2 bit 0, as the setup program left it
};

// What the coprocessor reads for pixel map A..D (index 1..4 in its map index register).
struct XgaPixelMap {
  uint8_t index = 0;
  uint32_t base = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t format = 0;
};

class XgaAdapter final : public PosAdapter {
 public:
  static constexpr uint16_t kIoBase = 0x2100;
  static constexpr uint32_t kRomBytes = 0x2000;
  static constexpr uint32_t kCoprocessorOffset = 0x1C00;
  static constexpr uint32_t kCoprocessorBytes = 0x80;

  explicit XgaAdapter(const XgaAdapterConfig& config);

  // The machine's memory (ROM image and coprocessor area) and clock (the status bits).
  void attach(AddressSpace& memory, const Clock& clock);
  void reset();

  // PosAdapter
  uint16_t posId() const override { return config_.pos_id; }
  uint8_t pos(int number) const override;
  void setPos(int number, uint8_t value) override;

  bool enabled() const { return pos_[0] & 0x01; }
  uint8_t instance() const { return (pos_[0] >> 1) & 7; }
  uint16_t ioBase() const { return uint16_t(kIoBase + 16 * instance()); }
  uint32_t romBase() const { return 0xC0000 + uint32_t(pos_[0] >> 4) * kRomBytes; }
  uint32_t coprocessorBase() const {
    return romBase() + kCoprocessorOffset + instance() * kCoprocessorBytes;
  }
  uint32_t apertureBase() const;

  // The I/O registers, decoded while enabled.
  bool decodes(uint16_t port) const {
    return enabled() && port >= ioBase() && port < ioBase() + 16;
  }
  uint8_t readIo(uint16_t port);
  void writeIo(uint16_t port, uint8_t value);

  // For the card and tests.
  uint8_t operatingMode() const { return io_[0] & 0x07; }
  bool apertureAtA0000() const { return (io_[1] & 0x03) == 0x01; }
  uint8_t apertureIndex() const { return io_[8]; }
  uint8_t memoryAccessMode() const { return io_[9]; }
  uint8_t interruptEnable() const { return io_[4]; }
  uint8_t registerValue(uint8_t index) const { return registers_[index]; }
  std::array<uint8_t, 3> paletteEntry(int index) const { return palette_[size_t(index) & 0xFF]; }
  XgaPixelMap pixelMap() const;

 private:
  uint8_t interruptStatus();
  void writeRegister(uint8_t value);

  XgaAdapterConfig config_;
  AddressSpace* memory_ = nullptr;
  const Clock* clock_ = nullptr;
  std::array<uint8_t, 4> pos_{};  // POS 2-5
  std::array<uint8_t, 16> io_{};
  std::array<uint8_t, 256> registers_{};
  std::array<std::array<uint8_t, 3>, 256> palette_{};
  int palette_component_ = 0;
  std::array<uint64_t, 2> status_cleared_at_{};  // ticks of the last clear of bits 0 and 1
};

// The XGA adapters of one machine, for the card that carries them: their I/O ports and
// the dispatch of an access to the adapter that decodes it.
class XgaAdapters {
 public:
  XgaAdapter& add(const XgaAdapterConfig& config);
  size_t size() const { return adapters_.size(); }
  XgaAdapter& at(size_t index) { return *adapters_[index]; }
  const XgaAdapter& at(size_t index) const { return *adapters_[index]; }

  // 2100h-217Fh: the eight instances' registers.
  static std::vector<uint16_t> Ports();
  // False when no enabled adapter decodes the port.
  bool read(uint16_t port, uint8_t& value);
  bool write(uint16_t port, uint8_t value);

  void attach(AddressSpace& memory, const Clock& clock);
  void reset();

 private:
  std::vector<std::unique_ptr<XgaAdapter>> adapters_;
};

}  // namespace vpc
