// The VGA DAC: 256 entries of three 6-bit components, the pixel mask (3C6h), the read
// index (3C7h write), the write index (3C8h), the data port (3C9h) that steps through red,
// green and blue before moving to the next entry, and the DAC state (3C7h read).
#pragma once

#include <array>
#include <cstdint>

namespace vpc {

class Dac {
 public:
  void reset();

  uint8_t readMask() const { return mask_; }
  void writeMask(uint8_t value) { mask_ = value; }
  void writeReadIndex(uint8_t index);
  void writeWriteIndex(uint8_t index);
  uint8_t readWriteIndex() const { return write_index_; }
  uint8_t readState() const;      // 3C7h: 00h after a write index, 03h after a read index
  uint8_t readData();             // 3C9h read
  void writeData(uint8_t value);  // 3C9h write; only the low 6 bits are kept

  // Internal access for the BIOS and the renderer.
  // Indexes outside 0-255 wrap (entry) or are ignored (setEntry); components keep 6 bits.
  std::array<uint8_t, 3> entry(int index) const { return palette_[index & 0xFF]; }
  void setEntry(int index, std::array<uint8_t, 3> rgb);
  const std::array<std::array<uint8_t, 3>, 256>& palette() const { return palette_; }

 private:
  std::array<std::array<uint8_t, 3>, 256> palette_{};
  uint8_t mask_ = 0xFF;
  uint8_t read_index_ = 0;
  uint8_t write_index_ = 0;
  uint8_t read_component_ = 0;
  uint8_t write_component_ = 0;
  std::array<uint8_t, 3> write_latch_{};
  bool last_was_read_ = false;
};

}  // namespace vpc
