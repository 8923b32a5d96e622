#include "machine/cards/cirrus_54xx_registers.h"

namespace vpc::cirrus54 {
namespace {

constexpr uint8_t gate = kExtensionsGate;

// The power-on clocks of the GD-542x/543x data sheets (f = 14.31818 MHz x N / D, D halved
// again when bit 0 of the denominator is set): VCLK0 25.227 MHz (4Ah/2Bh), VCLK1 28.325 MHz
// (5Bh/2Fh), VCLK2 41.165 MHz (45h/30h), VCLK3 36.082 MHz (7Eh/33h); MCLK 50.1 MHz (1Ch).
void DefineSequencer(ExtensionRegisterFile& sequencer, const Cirrus54Variant& variant) {
  sequencer.define({
      {kSr07ExtendedMode, 0x00, 0xFF, gate},
      {0x08, 0x00, 0xFF, gate},  // EEPROM control
      {0x09, 0x00, 0xFF, gate},  // scratch pad 0
      {kSr0AScratch, 0x00, 0xFF, gate},
      {0x0B, 0x4A, 0x7F, gate},  // VCLK numerators 0-3
      {0x0C, 0x5B, 0x7F, gate},
      {0x0D, 0x45, 0x7F, gate},
      {0x0E, 0x7E, 0x7F, gate},
      {kSr0FDramControl, 0x20, static_cast<uint8_t>(~kDramStrapBits), gate},
      {0x10, 0x00, 0xFF, gate},  // hardware cursor position and attributes
      {0x11, 0x00, 0xFF, gate},
      {0x12, 0x00, 0xFF, gate},
      {0x13, 0x00, 0x3F, gate},
      {0x1B, 0x2B, 0x3F, gate},  // VCLK denominators 0-3
      {0x1C, 0x2F, 0x3F, gate},
      {0x1D, 0x30, 0x3F, gate},
      {0x1E, 0x33, 0x3F, gate},
      {0x1F, 0x1C, 0x3F, gate},  // memory clock
  });
  if (variant.lcd_registers) {
    sequencer.define({{0x19, 0x00, 0xFF, gate}, {0x1A, 0x00, 0xFF, gate}});
  }
  if (variant.blt != CirrusBlt::none) {
    sequencer.define({
        {0x14, 0x00, 0xFF, gate},  // scratch pads 2 and 3
        {0x15, 0x00, 0xFF, gate},
        {0x16, 0x00, 0xFF, gate},  // performance tuning (FIFO threshold)
        // Configuration readback: bits 3-5 are the bus straps (111b: ISA).
        {0x17, 0x38, 0xC7, gate},
        {0x18, 0x00, 0xFF, gate},  // signature generator control
    });
  }
}

// The BitBLT registers hold what is written (no engine runs); the GD-5434 and later widen
// the width, height, pitch and address fields.
void DefineBitBlt(ExtensionRegisterFile& graphics, CirrusBlt blt) {
  const bool wide = blt != CirrusBlt::gd5426;
  graphics.define({
      {0x10, 0x00, 0xFF, gate},  // background colour byte 1
      {0x11, 0x00, 0xFF, gate},  // foreground colour byte 1
      {0x20, 0x00, 0xFF, gate},  // width - 1
      {0x21, 0x00, uint8_t(wide ? 0x1F : 0x07), gate},
      {0x22, 0x00, 0xFF, gate},  // height - 1
      {0x23, 0x00, uint8_t(wide ? 0x07 : 0x03), gate},
      {0x24, 0x00, 0xFF, gate},  // destination pitch
      {0x25, 0x00, uint8_t(wide ? 0x1F : 0x0F), gate},
      {0x26, 0x00, 0xFF, gate},  // source pitch
      {0x27, 0x00, uint8_t(wide ? 0x1F : 0x0F), gate},
      {0x28, 0x00, 0xFF, gate},  // destination start
      {0x29, 0x00, 0xFF, gate},
      {0x2A, 0x00, uint8_t(wide ? 0x3F : 0x1F), gate},
      {0x2C, 0x00, 0xFF, gate},  // source start
      {0x2D, 0x00, 0xFF, gate},
      {0x2E, 0x00, uint8_t(wide ? 0x3F : 0x1F), gate},
      {0x30, 0x00, 0xFF, gate},  // BitBLT mode
      // Start (bit 1, clears when the BitBLT is done) and reset (bit 2); bit 0 busy.
      {kGr31BltStartStatus, 0x00, uint8_t(blt == CirrusBlt::gd5436 ? 0x86 : 0x06), gate},
      {0x32, 0x00, 0xFF, gate},  // raster operation
  });
  if (blt != CirrusBlt::gd5436) return;
  graphics.define({
      {0x12, 0x00, 0xFF, gate},  // background and foreground colour bytes 2 and 3
      {0x13, 0x00, 0xFF, gate},
      {0x14, 0x00, 0xFF, gate},
      {0x15, 0x00, 0xFF, gate},
      {0x2F, 0x00, 0x7F, gate},  // destination left-side clipping
      {0x33, 0x00, 0xFF, gate},  // BitBLT mode extensions
      {0x34, 0x00, 0xFF, gate},  // transparent colour
      {0x35, 0x00, 0xFF, gate},
      {0x36, 0x00, 0xFF, gate},
      {0x37, 0x00, 0xFF, gate},
      {0x38, 0x00, 0xFF, gate},  // transparent colour mask
      {0x39, 0x00, 0xFF, gate},
  });
}

void DefineGraphics(ExtensionRegisterFile& graphics, const Cirrus54Variant& variant) {
  graphics.define({kGr09Offset0, 0x00, variant.bank_mask, gate});
  uint8_t mode_mask = 0x0E;
  if (variant.second_bank) {
    graphics.define({kGr0AOffset1, 0x00, variant.bank_mask, gate});
    mode_mask |= kDualPaging;
  }
  if (variant.granularity_16k) mode_mask |= kGranularity16k;
  graphics.define({
      {kGr0BModeExtensions, 0x00, mode_mask, gate},
      {0x0C, 0xFF, 0xFF, gate},  // colour key
      {0x0D, 0x00, 0xFF, gate},  // colour key mask
      {0x0E, 0x00, 0x3F, gate},  // miscellaneous control
  });
  if (variant.blt != CirrusBlt::none) DefineBitBlt(graphics, variant.blt);
}

void DefineCrtc(ExtensionRegisterFile& crtc, const Cirrus54Variant& variant) {
  uint8_t display_mask = 0x33;  // start bit 16, address wrap, offset bit 8, blanking
  if (variant.start_extension_bits >= 2) display_mask |= 0x04;
  if (variant.start_extension_bits >= 3) display_mask |= 0x08;
  crtc.define({
      {0x19, 0x00, 0xFF, gate},  // interlace end
      {0x1A, 0x00, 0xFF, gate},  // miscellaneous control
      {kCr1BExtendedDisplay, 0x00, display_mask, gate},
      {kCr27Id, variant.id, 0x00, gate},
  });
  if (variant.start_extension_bits >= 4) crtc.define({kCr1DOverlay, 0x00, 0x80, gate});
}

}  // namespace

void DefineRegisters(ChipRegisterFiles& registers, const Cirrus54Variant& variant) {
  DefineSequencer(registers.unit(VgaUnit::sequencer), variant);
  DefineGraphics(registers.unit(VgaUnit::graphics), variant);
  DefineCrtc(registers.unit(VgaUnit::crtc), variant);
}

}  // namespace vpc::cirrus54
