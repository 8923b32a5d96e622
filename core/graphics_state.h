// GraphicsState: the one global record of the library.
//
// This first cut holds the fields of the platform layer; the rest of the record (mode,
// geometry, view, pages, windows and banks, flag bits, routine table) is filled in with
// the graphics-state work. Keep the names and types below: platform/ relies on them.
#pragma once

#include <cstdint>

#include "colour/palette_types.h"

namespace svga {

// lib_flags bits used by the platform layer.
inline constexpr uint32_t kLibPageLockFailed = 1u << 3;
inline constexpr uint32_t kLibNoPageLocking = 1u << 30;

// mode_flags bit set from FpuPresent.
inline constexpr uint32_t kModeFpuPresent = 0x02;

struct LockedRegion {
  uintptr_t address = 0;
  uint32_t length = 0;
};

struct GraphicsState {
  uint32_t lib_flags = 0;
  uint32_t card_flags = 0;
  uint32_t mode_flags = 0;

  // DOS transfer buffer (allocated by InitGraphics).
  uint16_t xfer_buf_sel = 0;
  uint16_t xfer_buf_seg = 0;
  int32_t xfer_buf_size = 0;
  uintptr_t xfer_buf_base = 0;  // host address of PC linear address 0

  // Selectors made on first use.
  uint16_t bios_data_sel = 0;
  uint16_t colour_text_sel = 0;
  uint16_t mono_text_sel = 0;
  uint16_t graphics_sel = 0;
  uint16_t first_mb_sel = 0;

  // Page-locked regions.
  LockedRegion* locked_list = nullptr;
  int32_t locked_count = 0;
  int32_t locked_cap = 0;

  int32_t cpu_type = 0;

  // Report log and data files.
  char report_name[14] = {};
  char search_dir[2][100] = {};
  uint32_t name_counter = 0x2127AC1F;  // next value UniqueName hands out

  // Palettes.
  PaletteList palette_list;
  Palette* current_palette = nullptr;
  char current_palette_name[20] = {};
  ConversionTable* current_conversion = nullptr;
};

extern GraphicsState gs;

}  // namespace svga
