// Function 4F02h: setting a mode, and the BIOS data area fields of an extended mode.
#include <cstdint>

#include "machine/bios/bios_data_area.h"
#include "machine/bios/video_interrupt.h"
#include "machine/vesa/crtc_programming.h"
#include "machine/vesa/vesa_bios.h"
#include "machine/vga/standard_palette.h"

namespace vpc {
namespace {

constexpr uint16_t kFlagBits = vbe::kKeepMemory | vbe::kLinearFramebuffer;

// Tells whether an existing window lies at B0000h, beyond the 64 KB that start at A0000h;
// setExtendedMode then opens the 128 KB area. The segment of a window without kWindowExists is
// ignored.
bool UsesHighWindow(const VesaWindowLayout& layout) {
  const auto at_b000 = [](uint8_t attributes, uint16_t segment) {
    return (attributes & kWindowExists) && segment == 0xB000;
  };
  return at_b000(layout.a_attributes, layout.a_segment) ||
         at_b000(layout.b_attributes, layout.b_segment);
}

}  // namespace

void VesaBios::setMode(CpuContext& cpu) {
  const VesaPersonality& bios = *personality();
  const uint16_t request = Low16(cpu.regs.ebx);
  // BX = C101h splits into mode 101h and both flags.
  const uint16_t number = VesaModeNumber(request);
  const uint16_t flags = request & kFlagBits;
  const bool keep_memory = flags & vbe::kKeepMemory;
  const bool linear = flags & vbe::kLinearFramebuffer;

  if (number < 0x100) {
    // The VGA modes are the VGA BIOS's; they have no framebuffer.
    if (linear || !video_bios_.setMode(uint8_t(number | (keep_memory ? int10::kKeepMemory : 0)))) {
      return answer(cpu, Status::failed);
    }
    // The VGA BIOS number doubles as the mode byte, so currentMode() can match it and return the
    // flags as well.
    active_ = {true, number, flags, uint8_t(number)};
    trusted_line_bytes_ = 0;
    return answer(cpu, Status::success);
  }

  const VesaModeEntry* entry = listedEntry(number);
  const VesaModeDefinition* mode = FindVesaMode(number);
  // Checked before any register is touched, so a refused request leaves the current screen as it
  // was.
  if (entry == nullptr || mode == nullptr || mode->kind != VesaModeKind::extended ||
      mode->display_bytes > videoMemoryBytes()) {
    return answer(cpu, Status::failed);
  }
  if (linear && (!bios.linear_framebuffer || vga_.card().linearFramebufferBase() == 0)) {
    return answer(cpu, Status::failed);
  }
  answer(cpu, setExtendedMode(*mode, *entry, flags));
}

// Looks the number up in the card's own vendor list, not the VESA mode list, so it needs no
// personality. False means the number is not the card's or the mode does not fit its memory. True
// means the request was taken, even if the card then refused the timing and setExtendedMode() fell
// back to text.
bool VesaBios::setVendorMode(uint8_t mode_and_flags) {
  const uint8_t number = mode_and_flags & 0x7F;
  for (const VesaModeEntry& entry : vga_.card().vendorModes()) {
    if (entry.bios_mode != number) continue;
    const VesaModeDefinition* mode = FindVesaMode(entry.number);
    if (mode == nullptr || mode->kind != VesaModeKind::extended ||
        mode->display_bytes > videoMemoryBytes()) {
      return false;
    }
    setExtendedMode(*mode, entry, (mode_and_flags & int10::kKeepMemory) ? vbe::kKeepMemory : 0);
    return true;
  }
  return false;
}

// Callers have already checked that the mode fits the memory and that a framebuffer, if asked for,
// exists. The steps run from standard state through the common VGA registers to the card's own
// programming; BIOS fields, clearing and active_ follow only once the card has accepted the mode.
VesaBios::Status VesaBios::setExtendedMode(const VesaModeDefinition& mode,
                                           const VesaModeEntry& entry, uint16_t flags) {
  Card& card = vga_.card();
  VesaModeGeometry geometry;
  geometry.mode = mode.number;
  geometry.width = mode.width;
  geometry.height = mode.height;
  geometry.bits_per_pixel = mode.bits_per_pixel;
  geometry.line_bytes = mode.bytes_per_line;
  geometry.timing = mode.timing;
  geometry.linear_framebuffer = flags & vbe::kLinearFramebuffer;

  memory_.synchronize();
  card.enterStandardMode();
  // A chip without a VESA BIOS shows its vendor modes through the 64 KB window at A0000h.
  const VesaPersonality* bios = personality();
  const WindowArea area = bios != nullptr && UsesHighWindow(bios->windows) ? WindowArea::a0000_128k
                                                                           : WindowArea::a0000_64k;
  LoadPackedModeRegisters(vga_, geometry, area);
  if (!card.programMode(geometry)) {
    // The card cannot show the mode: leave a screen the user can read.
    video_bios_.setMode(int10::kTextMode);
    // With the record invalid, currentMode() reports the mode byte from the BIOS data area.
    active_ = {};
    return Status::not_supported;
  }
  // The caller can keep its own colours by setting this option bit; the DAC mask is then left
  // alone too.
  if (!(memory_.readByte(bda::kVgaOptions) & int10::kNoDefaultPalette)) {
    Dac& dac = vga_.dac();
    dac.writeMask(0xFF);
    const DacTable& table = StandardDacTable();
    for (int index = 0; index < 256; ++index) dac.setEntry(index, table[index]);
  }
  writeModeFields(mode, entry.bios_mode, flags);
  if (!(flags & vbe::kKeepMemory)) {
    VideoMemory& video_memory = memory_.videoMemory();
    video_memory.fill(0, video_memory.size(), 0x00);
  }
  memory_.synchronize();
  // Stores the same byte that writeModeFields() put in the data area; activeExtendedMode()
  // compares the two, so they must not differ.
  active_ = {true, mode.number, flags, entry.bios_mode};
  // A width taken on trust in an earlier mode must not be reported for this one.
  trusted_line_bytes_ = 0;
  return Status::success;
}

void VesaBios::writeModeFields(const VesaModeDefinition& mode, uint8_t bios_mode, uint16_t flags) {
  // As the VGA BIOS keeps them for its graphics modes: 8x16 character cells, page 0, the
  // cursors at the top left.
  constexpr uint16_t kCellHeight = 16;
  memory_.writeByte(bda::kVideoMode, bios_mode);
  // Character columns of 8 pixels: 640 gives 80, 1280 gives 160.
  memory_.writeWord(bda::kVideoColumns, uint16_t(mode.width / 8));
  memory_.writeWord(bda::kVideoPageSize, 0);  // a screen of more than 64 KB has no size here
  memory_.writeWord(bda::kVideoPageOffset, 0);
  for (uint32_t page = 0; page < 8; ++page) memory_.writeWord(bda::kCursorPositions + page * 2, 0);
  memory_.writeByte(bda::kActivePage, 0);
  // Read back from the VGA core, so it follows the registers loaded just before.
  memory_.writeWord(bda::kCrtcPort, vga_.crtcIndexPort());
  memory_.writeByte(bda::kModeControl, 0x00);
  // The field holds the last row's number, not the count: 480 lines give 29. A partial row is
  // dropped, so 600 lines give 36.
  memory_.writeByte(bda::kVideoRows, uint8_t(mode.height / kCellHeight - 1));
  memory_.writeWord(bda::kCharacterHeight, kCellHeight);
  memory_.writeByte(bda::kVideoControl,
                    uint8_t(0x60 | ((flags & vbe::kKeepMemory) ? int10::kKeepMemory : 0)));
}

}  // namespace vpc
