// Functions 4F05h-4F09h and the protected-mode entries: banks, logical scan line length,
// display start and palette, all through the card's own registers and read back from
// what the VGA core and the card now show.
#include <algorithm>
#include <array>

#include "machine/bios/video_interrupt.h"
#include "machine/vesa/vesa_bios.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

constexpr uint8_t kSet = 0x00;
constexpr uint8_t kGet = 0x01;
constexpr uint8_t kSetBytes = 0x02;
constexpr uint8_t kGetMaximum = 0x03;
constexpr uint8_t kSetDuringRetrace = 0x80;
constexpr uint8_t kSetSecondary = 0x02;
constexpr uint8_t kGetSecondary = 0x03;
constexpr uint8_t kDacBits = 6;
constexpr uint32_t kPaletteEntries = 256;
constexpr uint32_t kPaletteEntryBytes = 4;  // blue, green, red, alignment
constexpr uint32_t kMaximumLineBytes = 0xFFFF;
// The protected-mode start address counts 4-byte units in 256-colour modes.
constexpr uint32_t kProtectedModeStartUnit = 4;
// In the packed modes the attribute controller pans by whole pixels, up to 7.
constexpr uint8_t kPanningMask = 0x07;

uint16_t Scanlines(uint32_t vram_bytes, uint32_t line_bytes) {
  return line_bytes == 0 ? 0 : uint16_t(std::min<uint32_t>(vram_bytes / line_bytes, 0xFFFF));
}

}  // namespace

void VesaBios::windowControl(CpuContext& cpu) {
  const VesaPersonality& bios = *personality();
  const uint8_t action = High8(cpu.regs.ebx);
  const uint8_t window_number = Low8(cpu.regs.ebx);
  if ((action != kSet && action != kGet) || window_number > 1) return answer(cpu, Status::failed);
  const VesaWindow window = window_number == 0 ? VesaWindow::a : VesaWindow::b;
  const uint8_t attributes =
      window == VesaWindow::a ? bios.windows.a_attributes : bios.windows.b_attributes;
  if (!(attributes & kWindowExists)) return answer(cpu, Status::failed);
  // A framebuffer mode has no windows to bank.
  if (activeExtendedMode() != nullptr && (active_.flags & vbe::kLinearFramebuffer)) {
    return answer(cpu, Status::invalid_in_mode);
  }
  if (action == kSet) {
    vga_.card().setWindowBank(window, Low16(cpu.regs.edx));
  } else {
    SetLow16(cpu.regs.edx, uint16_t(vga_.card().windowBank(window)));
  }
  answer(cpu, Status::success);
}

void VesaBios::reportLogicalWidth(CpuContext& cpu, uint32_t line_bytes) const {
  SetLow16(cpu.regs.ebx, uint16_t(line_bytes));
  SetLow16(cpu.regs.ecx, uint16_t(line_bytes));  // one byte per pixel
  SetLow16(cpu.regs.edx, Scanlines(videoMemoryBytes(), line_bytes));
}

uint32_t VesaBios::maximumLineBytes(const VesaModeDefinition& mode) {
  // The longest line that memory holds for the whole screen and the chip's offset register
  // takes exactly, found by asking the chip (which refuses what it cannot have and rounds
  // up to its unit), then put back.
  Card& card = vga_.card();
  const uint32_t current = vga_.snapshot().line_bytes;
  const uint32_t memory_limit =
      std::min<uint32_t>(videoMemoryBytes() / mode.height, kMaximumLineBytes);
  uint32_t low = mode.bytes_per_line;
  uint32_t high = memory_limit;
  while (low < high) {
    const uint32_t middle = low + (high - low + 1) / 2;
    if (card.setLineOffset(middle)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  uint32_t maximum = low;
  while (maximum > mode.bytes_per_line &&
         !(card.setLineOffset(maximum) && vga_.snapshot().line_bytes == maximum)) {
    --maximum;
  }
  card.setLineOffset(current);
  return maximum;
}

void VesaBios::logicalWidth(CpuContext& cpu) {
  const VesaModeDefinition* mode = activeExtendedMode();
  if (mode == nullptr) return answer(cpu, Status::invalid_in_mode);
  const uint8_t action = Low8(cpu.regs.ebx);
  Card& card = vga_.card();
  switch (action) {
    case kSet:
    case kSetBytes: {
      const uint32_t requested = Low16(cpu.regs.ecx);  // pixels and bytes are one here
      if (personality()->faults.logical_width_unchecked) {
        card.setLineOffset(requested);
        trusted_line_bytes_ = requested;
        reportLogicalWidth(cpu, requested);
        return answer(cpu, Status::success);
      }
      if (requested < mode->bytes_per_line) return answer(cpu, Status::failed);
      const uint32_t previous = vga_.snapshot().line_bytes;
      if (!card.setLineOffset(requested)) return answer(cpu, Status::not_supported);
      // The chip rounds up to its unit; the whole screen must still fit.
      const uint32_t programmed = vga_.snapshot().line_bytes;
      if (uint64_t(programmed) * mode->height > videoMemoryBytes()) {
        card.setLineOffset(previous);
        return answer(cpu, Status::failed);
      }
      trusted_line_bytes_ = 0;
      reportLogicalWidth(cpu, programmed);
      return answer(cpu, Status::success);
    }
    case kGet:
      reportLogicalWidth(
          cpu, trusted_line_bytes_ != 0 ? trusted_line_bytes_ : vga_.snapshot().line_bytes);
      return answer(cpu, Status::success);
    case kGetMaximum: {
      const uint32_t maximum = maximumLineBytes(*mode);
      SetLow16(cpu.regs.ebx, uint16_t(maximum));
      SetLow16(cpu.regs.ecx, uint16_t(maximum));
      return answer(cpu, Status::success);
    }
    default: return answer(cpu, Status::failed);
  }
}

void VesaBios::displayStart(CpuContext& cpu) {
  if (activeExtendedMode() == nullptr) return answer(cpu, Status::invalid_in_mode);
  const uint8_t action = Low8(cpu.regs.ebx);
  const DisplaySnapshot display = vga_.snapshot();
  if (display.line_bytes == 0) return answer(cpu, Status::failed);
  if (action == kGet) {
    const uint32_t start = display.start_byte + uint32_t(display.pixel_panning);
    SetHigh8(cpu.regs.ebx, 0);
    SetLow16(cpu.regs.ecx, uint16_t(start % display.line_bytes));
    SetLow16(cpu.regs.edx, uint16_t(start / display.line_bytes));
    return answer(cpu, Status::success);
  }
  if (action != kSet && action != kSetDuringRetrace) return answer(cpu, Status::failed);
  const uint64_t offset = uint64_t(Low16(cpu.regs.edx)) * display.line_bytes + Low16(cpu.regs.ecx);
  if (offset >= videoMemoryBytes() || !vga_.card().setDisplayStart(uint32_t(offset))) {
    return answer(cpu, Status::failed);
  }
  // The start registers hold whole units; the attribute controller pans by the rest.
  const uint32_t programmed = vga_.snapshot().start_byte;
  vga_.setReg(VgaUnit::attribute, vga::kArHorizontalPanning,
              uint8_t((offset - programmed) & kPanningMask));
  answer(cpu, Status::success);
}

void VesaBios::protectedModeDisplayStart(CpuContext& cpu) {
  const uint8_t action = Low8(cpu.regs.ebx);
  if (activeExtendedMode() == nullptr) return answer(cpu, Status::invalid_in_mode);
  if (action != kSet && action != kSetDuringRetrace) return answer(cpu, Status::failed);
  const uint64_t address = Low16(cpu.regs.ecx) | uint64_t(Low16(cpu.regs.edx)) << 16;
  const uint64_t offset = address * kProtectedModeStartUnit;
  if (offset >= videoMemoryBytes() || !vga_.card().setDisplayStart(uint32_t(offset))) {
    return answer(cpu, Status::failed);
  }
  answer(cpu, Status::success);
}

void VesaBios::dacWidth(CpuContext& cpu) {
  // The DAC keeps 6 bits per primary and cannot be switched (Capabilities bit 0 clear): a
  // request for any width leaves it at 6 and says so.
  const uint8_t action = Low8(cpu.regs.ebx);
  if (action != kSet && action != kGet) return answer(cpu, Status::failed);
  SetHigh8(cpu.regs.ebx, kDacBits);
  answer(cpu, Status::success);
}

void VesaBios::paletteData(CpuContext& cpu) {
  const uint8_t action = Low8(cpu.regs.ebx);
  if (action == kSetSecondary || action == kGetSecondary) return answer(cpu, Status::not_supported);
  if (action != kSet && action != kGet && action != kSetDuringRetrace)
    return answer(cpu, Status::failed);
  const uint32_t count = Low16(cpu.regs.ecx);
  const uint32_t first = Low16(cpu.regs.edx);
  const std::optional<uint32_t> table = callerAddress(cpu);
  const uint32_t size_bytes = count * kPaletteEntryBytes;
  if (first + count > kPaletteEntries || !table) return answer(cpu, Status::failed);
  Dac& dac = vga_.dac();
  if (action == kGet) {
    if (!InRam(*table, size_bytes)) return answer(cpu, Status::failed);
    for (uint32_t entry = 0; entry < count; ++entry) {
      const std::array<uint8_t, 3> rgb = dac.entry(int(first + entry));
      const uint32_t at = *table + entry * kPaletteEntryBytes;
      memory_.writeByte(at, rgb[2]);
      memory_.writeByte(at + 1, rgb[1]);
      memory_.writeByte(at + 2, rgb[0]);
      memory_.writeByte(at + 3, 0);
    }
    return answer(cpu, Status::success);
  }
  if (uint64_t(*table) + size_bytes > kAddressSpaceSize) return answer(cpu, Status::failed);
  for (uint32_t entry = 0; entry < count; ++entry) {
    const uint32_t at = *table + entry * kPaletteEntryBytes;
    dac.setEntry(int(first + entry),
                 {memory_.readByte(at + 2), memory_.readByte(at + 1), memory_.readByte(at)});
  }
  answer(cpu, Status::success);
}

}  // namespace vpc
