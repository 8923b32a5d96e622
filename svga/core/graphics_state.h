// GraphicsState: the one global record of the library.
//
// Mode-set code fills it, bank tracking keeps the window fields current, and every drawing
// routine reads the geometry and calls through the routine table. Fields are 32-bit signed
// integers unless they hold an address: window and framebuffer addresses are host pointers
// into the machine's memory views (a read view and a write view), heap blocks are typed
// pointers. Initial values other than zero are written beside the field.
#pragma once

#include <cstdint>

#include "svga/core/edge_table_types.h"
#include "svga/core/far_address.h"
#include "svga/core/flags.h"
#include "svga/core/geometry.h"
#include "svga/core/image_record.h"
#include "svga/core/palette_types.h"
#include "svga/core/routine_table.h"

namespace svga {

struct LockedRegion {
  uintptr_t address = 0;
  uint32_t length = 0;
};

/// A hardware bank switch: selects the bank (in units of bank_granularity) of one window.
using BankRoutine = void (*)(int32_t bank);
/// A per-frame routine run by the retrace tick.
using RetraceHook = void (*)();
/// Optional mouse event hook: (events, y, buttons, x) -> int.
using MouseEventHook = int32_t (*)(int32_t events, int32_t y, int32_t buttons, int32_t x);
/// An image importer: (base name, byte offset of its own table entry) -> 0 when it read the
/// picture.
using ImageImporter = int32_t (*)(const char* base_name, int32_t entry_offset);

inline constexpr int32_t kViewStackViews = 64;
inline constexpr int32_t kViewStackInts = kViewStackViews * 4;  ///< limit of view_sp
inline constexpr int32_t kMaxPages = 16;
inline constexpr int32_t kSavedBankSlots = 10;
inline constexpr int32_t kMaxCachePages = 256;
inline constexpr int32_t kRetraceHookSlots = 17;
inline constexpr int32_t kModeCategories = 6;
inline constexpr int32_t kModeTableEntries = 32;
inline constexpr int32_t kMaxImageImporters = 10;
inline constexpr int32_t kNoSplitLine = 1023;

struct ModeTableEntry {
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t mode = 0;  ///< VESA mode number, or the index of a tweaked mode
};

struct ModeTable {
  int32_t count = 0;
  ModeTableEntry entry[kModeTableEntries] = {};
};

struct GraphicsState {
  uint32_t lib_flags = 0;
  uint32_t card_flags = 0;
  uint32_t mode_flags = 0;
  // ChipFlags bytes 2 and 3 as merged by SetBankingMethod beside card_flags and mode_flags.
  uint8_t chip_capabilities = 0;
  uint8_t chip_method_requests = 0;

  // Mode and lifecycle.
  int32_t cur_mode = -1;
  int32_t graph_on = -1;
  int32_t start_mode = -1;

  // Geometry.
  int32_t physx = 0;
  int32_t physy = 0;
  int32_t logx = 0;
  int32_t logy = 0;
  int32_t bpr = 0;
  int32_t color_bits = 0;
  int32_t page_origin = 0;
  int32_t screen_bpr = 0;
  int32_t screen_logx = 0;
  int32_t screen_logy = 0;
  int32_t disp_x = 0;
  int32_t disp_y = 0;
  int32_t split_line = kNoSplitLine;

  // View (inclusive clip rectangle) and the saved views.
  int32_t viewx1 = 0;
  int32_t viewy1 = 0;
  int32_t viewx2 = 0;
  int32_t viewy2 = 0;
  Box view_stack[kViewStackViews] = {};
  int32_t view_sp = 0;  ///< integers in use: 4 per saved view

  // Pages.
  int32_t page_size = 0;
  int32_t n_pages = 0;
  int32_t page_start[kMaxPages] = {};

  // Windows and banks.
  uint8_t* w_window = nullptr;
  uint8_t* r_window = nullptr;
  uint8_t* screen_w_window = nullptr;
  uint8_t* screen_r_window = nullptr;
  int32_t bank_granularity = 0;
  int32_t bank_size = 0;
  int32_t bank_mask = 0;
  int32_t banks_per_window = 0;
  int32_t screen_bank_size = 0;
  int32_t pow_adr_to_bank = 0;
  int32_t max_bank = 0;
  int32_t w_bank = 0;
  int32_t w_win_start = 0;
  int32_t w_win_end = 0;
  int32_t r_bank = 0;
  int32_t r_win_start = 0;
  int32_t r_win_end = 0;
  BankRoutine writeBankPtr = nullptr;
  BankRoutine readBankPtr = nullptr;
  BankRoutine bothBankPtr = nullptr;
  int32_t saved_w_bank[kSavedBankSlots] = {};
  int32_t saved_r_bank[kSavedBankSlots] = {};

  // The copy of the VESA protected-mode interface (4F0Ah) and its entry points.
  uint8_t* pm_code = nullptr;
  const uint8_t* pm_set_window = nullptr;
  const uint8_t* pm_set_display_start = nullptr;
  const uint8_t* pm_set_palette = nullptr;

  // Video memory and VESA.
  int32_t vram_size = 0;
  int32_t total_vram = 0;
  int32_t vbe_version = 0;
  char oem_string[64] = {};
  char oem_vendor[64] = {};
  char oem_product[64] = {};
  ModeTable mode_tables[kModeCategories] = {};

  // Benchmark results.
  int32_t speed_alu = 0;
  int32_t speed_muldiv = 0;
  int32_t speed_copy1k = 0;
  int32_t speed_copy128k = 0;
  int32_t speed_copy1m = 0;
  int32_t speed_index = 0;
  int32_t speed_video = 0;

  // DOS transfer buffer (allocated by InitGraphics).
  uint16_t xfer_buf_sel = 0;
  uint16_t xfer_buf_seg = 0;
  int32_t xfer_buf_size = 0;
  uintptr_t xfer_buf_base = 0;  ///< host address of PC linear address 0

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
  uint32_t name_counter = 0x2127AC1F;  ///< next value UniqueName hands out

  // Palettes.
  PaletteList palette_list;
  Palette* current_palette = nullptr;
  char current_palette_name[20] = {};
  ConversionTable* current_conversion = nullptr;
  ConversionList conversion_list;

  /// Images.
  ImageList image_list;

  // Screen cache: one block split into one queue of 32-bit entries per page of video memory.
  int32_t cache_page_size = 0;
  int32_t cache_page_shift = 0;
  int32_t cache_page_mask = 0;
  uint32_t* cache_buf = nullptr;
  int32_t cache_pages = 0;
  int32_t cache_per_page = 0;
  uint32_t* cache_start[kMaxCachePages + 1] = {};  ///< the last one is the end of the block
  uint32_t* cache_ptr[kMaxCachePages] = {};
  int32_t cache_op = 0;

  /// Drawing redirected into a memory image.
  ImageRecord* target_image = nullptr;

  // Retrace timer.
  int32_t timer_divisor = 0;  ///< 0 means 65536
  int32_t tick_count = 0;
  int32_t timer_total = 0;
  int32_t nominal_period = 0;
  int32_t timer_period = 0;
  int32_t timer_jitter = 0;
  int32_t timer_phase = 0;
  int32_t spin_count = 0;
  RetraceHook retrace_hooks[kRetraceHookSlots] = {};
  FarAddress old_timer_vector;
  uint8_t* timer_stack = nullptr;  ///< top of the tick's 8 KB stack block
  int32_t timer_busy = 0;
  int32_t stopwatch_start = 0;
  int32_t stopwatch_ticks = 0;
  int32_t stopwatch_overhead = 0;

  // Pixel stream.
  int32_t stream_x = 0;
  int32_t stream_y = 0;
  int32_t stream_width = 0;
  int32_t stream_end_x = 0;
  int32_t stream_ofs = 0;

  // Edge storage of the region fills and the region the flood fills record into.
  EdgeRow* edge_table = nullptr;
  int32_t edge_table_rows = 0;
  EdgeRow* edge_pool = nullptr;
  int32_t edge_pool_size = 0;
  Region recorded_region;

  // Image importers.
  ImageImporter image_importers[kMaxImageImporters] = {};
  int32_t image_importer_count = 0;

  // Mouse cursor.
  int32_t mouse_x = 0;
  int32_t mouse_y = 0;
  int32_t mouse_hot_x = 0;
  int32_t mouse_hot_y = 0;
  ImageRecord* mouse_image = nullptr;
  ImageRecord* mouse_bg = nullptr;
  int32_t mouse_key = 0;
  uint8_t mouse_flags = 0;
  int32_t mouse_show_level = -1;
  uint8_t mouse_buttons = 0;
  uint8_t mouse_busy = 0;
  uint8_t mouse_pending = 0;
  Box mouse_view;
  uint8_t* mouse_stack = nullptr;  ///< block address + 3FFh
  MouseEventHook mouseEventHook = nullptr;

  RoutineTable routines;
};

extern GraphicsState gs;

}  // namespace svga
