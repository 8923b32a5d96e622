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
#include "svga/core/font_record.h"
#include "svga/core/geometry.h"
#include "svga/core/image_record.h"
#include "svga/core/palette_types.h"
#include "svga/core/routine_table.h"

namespace svga {

/// A block of memory the library has page-locked, to be unlocked by CloseGraphics.
struct LockedRegion {
  uintptr_t address = 0;  ///< host address of the first locked byte
  uint32_t length = 0;    ///< locked bytes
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

/// Saved views the view stack holds.
inline constexpr int32_t kViewStackViews = 64;
inline constexpr int32_t kViewStackInts = kViewStackViews * 4;  ///< limit of view_sp
/// Page starts recorded in page_start.
inline constexpr int32_t kMaxPages = 16;
/// Save slots of saved_w_bank and saved_r_bank.
inline constexpr int32_t kSavedBankSlots = 10;
/// Pages of video memory the screen cache can queue for.
inline constexpr int32_t kMaxCachePages = 256;
/// Places of retrace_hooks; the first empty one ends the list.
inline constexpr int32_t kRetraceHookSlots = 17;
/// Categories of mode tables: by depth, the tweaked VGA modes first.
inline constexpr int32_t kModeCategories = 6;
/// Entries of one mode table.
inline constexpr int32_t kModeTableEntries = 32;
/// Places of image_importers.
inline constexpr int32_t kMaxImageImporters = 10;
/// split_line when the screen is not split.
inline constexpr int32_t kNoSplitLine = 1023;

/// One mode of a mode table.
struct ModeTableEntry {
  uint16_t width = 0;   ///< pixels per row
  uint16_t height = 0;  ///< rows
  uint16_t mode = 0;    ///< VESA mode number, or the index of a tweaked mode
};

/// The modes of one category, in the order BuildModeTables sorts them.
struct ModeTable {
  int32_t count = 0;                             ///< entries in use
  ModeTableEntry entry[kModeTableEntries] = {};  ///< the modes, count of them valid
};

/// The library's one global record: the mode, its geometry and windows, the lists and the routine
/// table (gs).
struct GraphicsState {
  uint32_t lib_flags = 0;   ///< library options and state bits (kLib* in flags.h)
  uint32_t card_flags = 0;  ///< what the card offers (kCard* in flags.h)
  uint32_t mode_flags = 0;  ///< what the current mode uses (kMode* in flags.h)
  // ChipFlags bytes 2 and 3 as merged by SetBankingMethod beside card_flags and mode_flags.
  uint8_t chip_capabilities = 0;  ///< ChipFlags byte 2: what the chip's own bank switching can do
  /// ChipFlags byte 3: what the chip's set-up asks of the banking.
  uint8_t chip_method_requests = 0;

  // Mode and lifecycle.
  int32_t cur_mode = -1;  ///< the mode established by SetS8Mode; -1 before one
  /// 1 while a mode set by SetS8Mode (or an image as the screen) is on, else -1.
  int32_t graph_on = -1;
  /// The BIOS video mode found by InitGraphics, restored by CloseGraphics.
  int32_t start_mode = -1;

  // Geometry.
  int32_t physx = 0;        ///< visible pixels per row
  int32_t physy = 0;        ///< visible rows
  int32_t logx = 0;         ///< pixels per row of the logical screen
  int32_t logy = 0;         ///< rows of the logical screen
  int32_t bpr = 0;          ///< bytes per row of the logical screen
  int32_t color_bits = 0;   ///< bits per pixel of the mode (8 in the 256-colour modes)
  int32_t page_origin = 0;  ///< linear offset of the page drawing goes to
  int32_t screen_bpr = 0;   ///< the screen's bpr while drawing goes into an image
  int32_t screen_logx = 0;  ///< the screen's logx while drawing goes into an image
  int32_t screen_logy = 0;  ///< the screen's logy while drawing goes into an image
  int32_t disp_x = 0;       ///< display start: first visible pixel of a row
  int32_t disp_y = 0;       ///< display start: first visible row
  /// Line-compare row of the split screen; kNoSplitLine when there is none.
  int32_t split_line = kNoSplitLine;

  // View (inclusive clip rectangle) and the saved views.
  int32_t viewx1 = 0;                    ///< left column of the view, inclusive
  int32_t viewy1 = 0;                    ///< top row of the view, inclusive
  int32_t viewx2 = 0;                    ///< right column of the view, inclusive
  int32_t viewy2 = 0;                    ///< bottom row of the view, inclusive
  Box view_stack[kViewStackViews] = {};  ///< views saved by PushView
  int32_t view_sp = 0;                   ///< integers in use: 4 per saved view

  // Pages.
  int32_t page_size = 0;               ///< bytes of one page: bpr rounded up to 4, times physy
  int32_t n_pages = 0;                 ///< whole pages in video memory
  int32_t page_start[kMaxPages] = {};  ///< linear offset of each of the first pages

  // Windows and banks.
  uint8_t* w_window = nullptr;         ///< where the write window appears in host memory
  uint8_t* r_window = nullptr;         ///< where the read window appears in host memory
  uint8_t* screen_w_window = nullptr;  ///< the screen's w_window while drawing goes into an image
  uint8_t* screen_r_window = nullptr;  ///< the screen's r_window while drawing goes into an image
  int32_t bank_granularity = 0;        ///< bytes per bank number: the unit of the bank registers
  int32_t bank_size = 0;               ///< bytes one window shows
  int32_t bank_mask = 0;               ///< bank_size - 1
  int32_t banks_per_window = 0;        ///< bank_size / bank_granularity
  int32_t screen_bank_size = 0;        ///< the screen's bank_size while drawing goes into an image
  /// log2(bank_granularity): a linear offset shifted right by it is its bank.
  int32_t pow_adr_to_bank = 0;
  int32_t max_bank = 0;                ///< highest bank number the bank routines accept
  int32_t w_bank = 0;                  ///< bank mapped for writing
  int32_t w_win_start = 0;             ///< first linear offset the write window maps
  int32_t w_win_end = 0;               ///< first linear offset past the write window
  int32_t r_bank = 0;                  ///< bank mapped for reading
  int32_t r_win_start = 0;             ///< first linear offset the read window maps
  int32_t r_win_end = 0;               ///< first linear offset past the read window
  BankRoutine writeBankPtr = nullptr;  ///< switches the write bank of the hardware
  /// Switches the read bank of the hardware (writeBankPtr on one-window cards).
  BankRoutine readBankPtr = nullptr;
  BankRoutine bothBankPtr = nullptr;           ///< switches both banks of the hardware
  int32_t saved_w_bank[kSavedBankSlots] = {};  ///< write banks kept by saveBanks, one per slot
  int32_t saved_r_bank[kSavedBankSlots] = {};  ///< read banks kept by saveBanks, one per slot

  // The copy of the VESA protected-mode interface (4F0Ah) and its entry points.
  uint8_t* pm_code = nullptr;  ///< the copied block, null while the interface is not used
  const uint8_t* pm_set_window = nullptr;         ///< set-window entry inside the copy
  const uint8_t* pm_set_display_start = nullptr;  ///< set-display-start entry inside the copy
  const uint8_t* pm_set_palette = nullptr;        ///< set-palette entry inside the copy

  // Video memory and VESA.
  int32_t vram_size = 0;      ///< video memory the established mode can use, in bytes
  int32_t total_vram = 0;     ///< video memory the VESA BIOS reports (4F00h), in bytes
  int32_t vbe_version = 0;    ///< VESA version in BCD (0200h is 2.0); 0 before InitGraphics
  char oem_string[64] = {};   ///< the VESA OEM string
  char oem_vendor[64] = {};   ///< the VESA vendor name
  char oem_product[64] = {};  ///< the VESA product name
  /// The modes the card offers, one table per category.
  ModeTable mode_tables[kModeCategories] = {};

  // Benchmark results.
  int32_t speed_alu = 0;       ///< integer instruction speed
  int32_t speed_muldiv = 0;    ///< multiply and divide speed
  int32_t speed_copy1k = 0;    ///< copy speed of 1 KB blocks
  int32_t speed_copy128k = 0;  ///< copy speed of 128 KB blocks
  int32_t speed_copy1m = 0;    ///< copy speed of 1 MB blocks
  int32_t speed_index = 0;     ///< the weighted mean of the speed results
  int32_t speed_video = 0;     ///< video memory write speed (MeasureVideoWriteSpeed only)

  // DOS transfer buffer (allocated by InitGraphics).
  uint16_t xfer_buf_sel = 0;    ///< protected-mode selector of the buffer
  uint16_t xfer_buf_seg = 0;    ///< real-mode segment of the buffer
  int32_t xfer_buf_size = 0;    ///< its size in bytes (4096)
  uintptr_t xfer_buf_base = 0;  ///< host address of PC linear address 0

  // Selectors made on first use.
  uint16_t bios_data_sel = 0;    ///< the BIOS data area at 400h
  uint16_t colour_text_sel = 0;  ///< colour text memory at B8000h
  uint16_t mono_text_sel = 0;    ///< monochrome text memory at B0000h
  uint16_t graphics_sel = 0;     ///< graphics memory at A0000h
  uint16_t first_mb_sel = 0;     ///< the whole first megabyte

  // Page-locked regions.
  LockedRegion* locked_list = nullptr;  ///< the regions locked, locked_count of them
  int32_t locked_count = 0;             ///< entries in use
  int32_t locked_cap = 0;               ///< entries there is room for

  int32_t cpu_type = 0;  ///< 3 for a 386, 4 for a 486 without CPUID, else the CPUID family

  // Report log and data files.
  char report_name[14] = {};           ///< the report log's file name; empty while there is none
  char search_dir[2][100] = {};        ///< the two data-file search directories
  uint32_t name_counter = 0x2127AC1F;  ///< next value UniqueName hands out

  // Palettes.
  PaletteList palette_list;            ///< the listed palettes
  Palette* current_palette = nullptr;  ///< the palette drawing uses, or null
  char current_palette_name[20] = {};  ///< its name
  /// The table RGB colours are converted through, or null.
  ConversionTable* current_conversion = nullptr;
  ConversionList conversion_list;  ///< the listed colour conversion tables

  // Images.
  ImageList image_list;  ///< the listed images

  // Fonts: the list, the current font the current-font text operations draw with, and a
  // second font that is only kept loaded. Both are references into the list.
  FontList font_list;                                       ///< the listed fonts
  Font* current_font = nullptr;                             ///< the font text draws with
  char current_font_name[kSelectedFontNameChars + 1] = {};  ///< the current font's name
  Font* second_font = nullptr;                              ///< a second font kept loaded
  char second_font_name[kSelectedFontNameChars + 1] = {};   ///< the second font's name
  int32_t text_cursor_colour = 13;                          ///< the entry field's cursor

  // Screen cache: one block split into one queue of 32-bit entries per page of video memory.
  int32_t cache_page_size = 0;    ///< bytes of video memory one cache page covers
  int32_t cache_page_shift = 0;   ///< log2(cache_page_size)
  int32_t cache_page_mask = 0;    ///< cache_page_size - 1
  uint32_t* cache_buf = nullptr;  ///< the block of every page's queue, null while the cache is off
  int32_t cache_pages = 0;        ///< pages queued for: vram_size / cache_page_size
  int32_t cache_per_page = 0;     ///< entries one page's queue holds
  uint32_t* cache_start[kMaxCachePages + 1] = {};  ///< the last one is the end of the block
  uint32_t* cache_ptr[kMaxCachePages] = {};        ///< next free entry of each page's queue
  int32_t cache_op = 0;  ///< operation put into every new entry (0 stores)

  // Drawing redirected into a memory image.
  ImageRecord* target_image = nullptr;  ///< the image drawToImage was given last

  // Retrace timer.
  int32_t timer_divisor = 0;  ///< 0 means 65536
  int32_t tick_count = 0;     ///< ticks since installation
  /// PIT counts summed over the ticks; passes the previous handler its share.
  int32_t timer_total = 0;
  int32_t nominal_period = 0;  ///< measured frame period in PIT counts, less the tick's lead
  int32_t timer_period = 0;    ///< the current reload, adapted every tick
  int32_t timer_jitter = 0;    ///< mean deviation of the measured periods
  int32_t timer_phase = 0;     ///< delay added while a display-start change waits
  int32_t spin_count = 0;      ///< loop passes spent waiting for the retrace in the last tick
  RetraceHook retrace_hooks[kRetraceHookSlots] = {};  ///< per-frame routines, filled from the front
  FarAddress old_timer_vector;     ///< the interrupt 8 handler found at installation
  uint8_t* timer_stack = nullptr;  ///< top of the tick's 8 KB stack block
  int32_t timer_busy = 0;          ///< set while a tick runs, so a second one skips its work
  int32_t stopwatch_start = 0;     ///< PIT count at StartStopwatch
  int32_t stopwatch_ticks = 0;     ///< tick_count at StartStopwatch
  int32_t stopwatch_overhead = 0;  ///< PIT counts a start and a read cost

  // Pixel stream.
  int32_t stream_x = 0;      ///< column of the stream's current pixel
  int32_t stream_y = 0;      ///< row of the stream's current pixel
  int32_t stream_width = 0;  ///< pixels per row of the stream
  int32_t stream_end_x = 0;  ///< the column past each row's end
  int32_t stream_ofs = 0;    ///< byte offset of the current pixel from w_win_start

  // Edge storage of the region fills and the region the flood fills record into.
  EdgeRow* edge_table = nullptr;  ///< one entry per scanline, null until a region fill needs it
  int32_t edge_table_rows = 0;    ///< scanlines edge_table has room for
  EdgeRow* edge_pool = nullptr;   ///< overflow blocks chained behind full scanlines
  int32_t edge_pool_size = 0;     ///< the size of edge_pool
  Region recorded_region;         ///< the region a recording flood fill leaves

  // Image importers.
  /// Routines that read other picture formats, tried in order.
  ImageImporter image_importers[kMaxImageImporters] = {};
  int32_t image_importer_count = 0;  ///< entries in use

  // Mouse cursor.
  int32_t mouse_x = 0;                 ///< cursor column (the hot spot)
  int32_t mouse_y = 0;                 ///< cursor row (the hot spot)
  int32_t mouse_hot_x = 0;             ///< hot spot column inside the cursor image
  int32_t mouse_hot_y = 0;             ///< hot spot row inside the cursor image
  ImageRecord* mouse_image = nullptr;  ///< the cursor image (listed as "%MOUSEIM")
  ImageRecord* mouse_bg = nullptr;     ///< the screen under the cursor (listed as "%MOUSEBG")
  int32_t mouse_key = 0;               ///< cursor colour left undrawn; -1 draws it opaque
  uint8_t mouse_flags = 0;             ///< 01h drawn, 02h enabled, 04h frozen
  int32_t mouse_show_level = -1;       ///< 0 shown, below 0 hidden; starts at -1
  /// Buttons down (01h left, 02h right) and their press and release events.
  uint8_t mouse_buttons = 0;
  uint8_t mouse_busy = 0;     ///< set while the program changes the cursor or an event is handled
  uint8_t mouse_pending = 0;  ///< button events that arrived while busy
  Box mouse_view;             ///< the clip rectangle of the cursor's last drawing
  uint8_t* mouse_stack = nullptr;           ///< block address + 3FFh
  MouseEventHook mouseEventHook = nullptr;  ///< optional routine called with each mouse event

  RoutineTable routines;  ///< the operations of the mode that is set
};

/// The library's state.
extern GraphicsState gs;

}  // namespace svga
