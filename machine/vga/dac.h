// The VGA DAC: 256 entries of three 6-bit components, the pixel mask (3C6h), one address
// register that both 3C7h (read mode) and 3C8h (write mode) load, the data port (3C9h)
// that steps through red, green and blue before the address moves on, and the DAC state
// (3C7h read: the mode the last address load chose).
//
// As on the VGA there is a single address: 3C8h reads the entry the next data access
// reaches, whichever port loaded it, so after 3C7h = 10h and one colour read it reads 11h.
#pragma once

#include <array>
#include <cstdint>

namespace vpc {

class Dac {
 public:
  void reset();

  uint8_t readMask() const { return mask_; }
  void writeMask(uint8_t value) { mask_ = value; }
  void writeReadIndex(uint8_t index);                  // 3C7h write: the address, read mode
  void writeWriteIndex(uint8_t index);                 // 3C8h write: the address, write mode
  uint8_t readWriteIndex() const { return address_; }  // 3C8h read: the address
  uint8_t readState() const;                           // 3C7h: 00h in write mode, 03h in read mode
  uint8_t readData();                                  // 3C9h read
  void writeData(uint8_t value);                       // 3C9h write; only the low 6 bits are kept

  // Internal access for the BIOS and the renderer.
  // Indexes outside 0-255 wrap (entry) or are ignored (setEntry); components keep 6 bits.
  std::array<uint8_t, 3> entry(int index) const { return palette_[index & 0xFF]; }
  void setEntry(int index, std::array<uint8_t, 3> rgb);
  const std::array<std::array<uint8_t, 3>, 256>& palette() const { return palette_; }

 private:
  enum class Mode : uint8_t { write, read };

  std::array<std::array<uint8_t, 3>, 256> palette_{};
  uint8_t mask_ = 0xFF;
  uint8_t address_ = 0;
  uint8_t component_ = 0;  // red, green, blue: where the next data access goes
  Mode mode_ = Mode::write;
  std::array<uint8_t, 3> write_latch_{};
};

}  // namespace vpc
