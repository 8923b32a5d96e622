// The command register that the DACs of many SVGA chips hide behind the pixel mask: after
// four reads of 3C6h in a row, the next read or write of 3C6h reaches the hidden register
// instead of the mask (that access ends the sequence). An access to 3C7h, 3C8h or 3C9h, or
// a write of 3C6h before the fourth read, starts the count again. The count is the
// DAC's, so the VGA core keeps it; the register itself belongs to the chip (its bits
// select the chip's colour modes).
#pragma once

#include <cstdint>

namespace vpc {

class HiddenDacRegister {
 public:
  HiddenDacRegister(uint8_t reset_value, uint8_t write_mask)
      : reset_value_(reset_value), write_mask_(write_mask), value_(reset_value) {}

  void reset() {
    value_ = reset_value_;
    mask_reads_ = 0;
  }

  // A read of 3C6h: true when it reached the hidden register (`value` is then its
  // content); false when it reads the pixel mask.
  bool readMaskPort(uint8_t& value) {
    if (mask_reads_ == kReadsToOpen) {
      mask_reads_ = 0;
      value = value_;
      return true;
    }
    ++mask_reads_;
    return false;
  }
  // A write of 3C6h: true when it went to the hidden register.
  bool writeMaskPort(uint8_t value) {
    const bool hidden = mask_reads_ == kReadsToOpen;
    mask_reads_ = 0;
    if (hidden) value_ = static_cast<uint8_t>(value & write_mask_);
    return hidden;
  }
  // 3C7h, 3C8h or 3C9h was read or written.
  void otherDacAccess() { mask_reads_ = 0; }

  uint8_t value() const { return value_; }
  // Machine-side setter (the BIOS model): the bits the register keeps.
  void set(uint8_t value) { value_ = static_cast<uint8_t>(value & write_mask_); }

 private:
  static constexpr int kReadsToOpen = 4;

  uint8_t reset_value_;
  uint8_t write_mask_;
  uint8_t value_;
  int mask_reads_ = 0;
};

}  // namespace vpc
