/*
 * Sets a 256-colour mode and fills the shared state gs with its geometry, windows and routines.
 * Both SetS8Mode overloads lead to EstablishMode, which hands an image screen to UseImageAsScreen,
 * or else sets up mode 13h or a VESA mode and then runs the steps common to both. The order
 * matters: windows are worked out before the BIOS sets a VESA mode, bank routines are chosen after
 * it, and services, pages and bank 0 follow once the geometry is settled. A step that fails
 * returns its result code at once.
 */
#include "svga/modes/set_s8_mode.h"

#include "svga/banking/bank_tracking.h"
#include "svga/banking/vesa_bank_routines.h"
#include "svga/colour/palette_list.h"
#include "svga/colour/standard_colormap.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/pixel_stream.h"
#include "svga/draw/image_transfers.h"
#include "svga/draw/svga256.h"
#include "svga/files/log_format.h"
#include "svga/files/report_log.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/mode_services.h"
#include "svga/modes/set_s8_mode_steps.h"
#include "svga/modes/vesa_bios.h"
#include "svga/platform/addresses.h"
#include "svga/platform/interrupts.h"
#include "svga/platform/page_locking.h"
#include "svga/targets/image_target.h"
#include "svga/targets/screen_cache.h"
#include "svga/timer/retrace_timer.h"
#include "svga/timer/retrace_wait.h"
#include "svga/view/pages.h"
#include "svga/view/view.h"

namespace svga {
namespace {

namespace vb = vesa_bios;

constexpr int32_t kLastVgaMode = 15;
constexpr int32_t kLowestLogicalWidth = 300;
constexpr int32_t kHighestLogicalWidth = 2048;
constexpr uint16_t kBiosMode13h = 0x0013;
constexpr uint32_t kVideoAreaStart = 0xA0000;
constexpr int32_t kMcgaWidth = 320;
constexpr int32_t kMcgaHeight = 200;
constexpr int32_t kMcgaBank = 65536;
constexpr int32_t kMcgaShift = 16;

const void* CodeAddress(auto routine) { return reinterpret_cast<const void*>(routine); }

// Each LockCode call names a stretch of code by two of its routines. A failure is only logged, and
// the mode set goes on with that code unlocked.
void LockModeCode() {
  const int tracking = LockCode(CodeAddress(&setWriteBank), CodeAddress(&mapBothAddr));
  const int vesa = LockCode(CodeAddress(&vesaWindowA), CodeAddress(&dummyBank));
  const int services = LockCode(CodeAddress(&saveBanksBanked), CodeAddress(&restoreBanksNone));
  const int targets = LockCode(CodeAddress(&drawToImage), CodeAddress(&drawToScreen));
  if (tracking != 0 || vesa != 0 || services != 0 || targets != 0) {
    LogWrite("\nPage locking of setsvga code area through DPMI failure\n");
  }
  const int drawing =
      LockCode(CodeAddress(&svga256::putPixel), CodeAddress(&svga256::lineYLeftCached));
  const int stream = LockCode(CodeAddress(&beginPixelRow), CodeAddress(&putNextPixel));
  // The mouse cursor saves, restores and draws itself with these at interrupt time.
  const int images =
      LockCode(CodeAddress(&svga256::putImage), CodeAddress(&svga256::getImageTiled));
  if (drawing != 0 || stream != 0 || images != 0) {
    LogWrite("\nPage locking of s8bitap code area through DPMI failure\n");
  }
}

// 4F02h with video memory kept, and the linear framebuffer when it is in use.
bool SetVesaMode(int32_t mode) {
  uint16_t bits = static_cast<uint16_t>(mode) | vb::kKeepVideoMemory;
  // SetUpWindows decides this flag, so it must have run before the mode is set; otherwise the BIOS
  // would be asked for a kind of access that the windows in gs do not match.
  if ((gs.lib_flags & kLibLinearFramebuffer) != 0) bits |= vb::kUseLinearFramebuffer;
  return vb::SetMode(bits) == vb::kAnswerOk;
}

// The logical scanline length: asked for when wider than the screen, then read back. A
// length the BIOS reports outside 300..2048 is a BIOS error: the mode is set afresh.
bool SettleLogicalWidth(int32_t mode, int32_t width) {
  // The answer to this request is not checked, because the read-back below gives the length really
  // in force.
  if (width > gs.physx) {
    LogWrite("\nCorrecting logical screen width\n");
    RealModeRegs request;
    request.ax = vb::kLogicalScanline;
    request.bx = 0;
    request.cx = static_cast<uint16_t>(width);
    vb::Call(request);
  }
  RealModeRegs regs;
  regs.ax = vb::kLogicalScanline;
  regs.bx = 1;
  vb::Call(regs);
  // The low byte of AX says that the function exists, the whole of AX that this call succeeded.
  // The card flag therefore records support even when the query itself fails and logx falls back
  // to physx.
  if ((regs.ax & 0xFF) == vb::kFunctionSupported) {
    gs.card_flags |= kCardLogicalWidth;
    if (regs.ax == vb::kAnswerOk) {
      gs.logx = regs.cx;
      if (gs.logx > kHighestLogicalWidth || gs.logx < kLowestLogicalWidth) {
        LogFormatted("\n Wrong value %d returned from VESA function 04f06h \n", gs.logx);
        if (!SetVesaMode(mode)) {
          LogWrite("\nResetting mode after 04F06h failure failed\n");
          return false;
        }
        // The fresh mode set drops the length asked for, so the line is taken to be as wide as the
        // screen.
        gs.logx = gs.physx;
      } else {
        LogWrite("\nVESA function 04f06h responds correctly\n");
      }
    } else {
      gs.logx = gs.physx;
    }
  } else {
    gs.logx = gs.physx;
    LogWrite("\nAttempt to read virtual width failed\n");
  }
  LogFormatted("\nActual logical width %d\n", gs.logx);
  return true;
}

// Panning counts as supported only when the BIOS reports a display start of 0,0 and then accepts a
// call that sets it. A refusal leaves kModePanning clear and does not fail the mode set.
void SettlePanning() {
  RealModeRegs regs;
  regs.ax = vb::kDisplayStart;
  regs.bx = 1;
  bool panning = false;
  if (vb::Call(regs) == vb::kAnswerOk && regs.cx == 0 && regs.dx == 0) {
    RealModeRegs set;
    set.ax = vb::kDisplayStart;
    set.bx = 0;
    panning = vb::Call(set) == vb::kAnswerOk;
  }
  if (panning) {
    gs.mode_flags |= kModePanning;
    LogWrite("\nDisplay panning support indicated \n");
  } else {
    LogWrite("\nNo display panning support \n");
  }
}

// What a previous mode left in the mode-dependent flags does not describe this one.
void ForgetPreviousModeFlags() {
  // The setup steps mostly just add flags, so a bit left standing here would pass for a property
  // of the new mode. This has to run before SetUpWindows, which sets several of them again.
  gs.card_flags &= ~(kCardBiosText | kCardDualBanks | kCardSeparateReadWrite |
                     kCardReversedWindows | kCardLogicalWidth);
  gs.mode_flags &=
      ~(kModePanning | kModeFastBanking | kModeLinearFramebuffer | kModeWindowInfoInconsistent);
  gs.lib_flags &= ~kLibLinearFramebuffer;
}

int32_t SetUpVesaMode(int32_t mode, int32_t width) {
  if ((gs.card_flags & kCardVesa) == 0) return kSetModeNoVesa;
  if (GetModeInfo(mode, &gs.physx, &gs.physy, &gs.color_bits) != kModeInfoUsable) {
    LogWrite("\nRequested mode reported non supported by VESA BIOS\n");
    return kSetModeNotUsable;
  }
  // Reads the description GetModeInfo left in the transfer buffer, so no other VESA call that uses
  // the buffer may come between the two.
  const vb::ModeInfo info = vb::ParseModeInfo(vb::TransferBuffer());
  LogFormatted("\nwinAAttributes %x winBAttributes %x\n", info.window_a_attributes,
               info.window_b_attributes);
  LogFormatted("\nwinASegment %x winBSegment %x\n", info.window_a_segment, info.window_b_segment);
  LogFormatted("\nwinGranularity %x WinSize %x\n", info.granularity_kb, info.window_size_kb);
  if (info.bits_per_pixel != 8) return kSetModeNot8Bit;
  // Nothing can be drawn in a mode without a size or without video memory.
  if (gs.physx <= 0 || gs.physy <= 0 || gs.total_vram <= 0) {
    LogWrite("\nMode reported without a size or without video memory\n");
    return kSetModeNotUsable;
  }

  ForgetPreviousModeFlags();
  // Works only from the description, so unusable windows are refused while the previous mode is
  // still on the screen.
  const int32_t windows = set_mode_steps::SetUpWindows(info);
  if (windows != kSetModeDone) return windows;

  LogWrite("\nAfter the next keypress the mode will be set\n");
  gs.lib_flags &= ~kLibReportEcho;
  if (!SetVesaMode(mode)) {
    LogWrite("\nMode set failed\n");
    return kSetModeFailed;
  }
  LogWrite("\nMode set success\n");

  if (!SettleLogicalWidth(mode, width)) return kSetModeFailed;
  // Bits are rounded up to whole bytes: 8 bits give (8 + 7) / 8 = 1, so a logical width of 1024
  // makes rows of 1024 bytes.
  gs.bpr = ((gs.color_bits + 7) / 8) * gs.logx;
  // Counts the whole rows that fit in video memory: 1048576 bytes at 1024 per row give 1024 rows,
  // and at 800 per row 1310, the remainder being dropped. The divisor of 1 only guards against a
  // row length of 0.
  gs.logy = gs.vram_size / (gs.bpr != 0 ? gs.bpr : 1);
  LogFormatted("\nlogy -  %d\n", gs.logy);

  SettlePanning();
  // Comes after the mode set because it may test the protected-mode routines by actually moving
  // the windows.
  set_mode_steps::SetUpBankSwitching();
  return kSetModeDone;
}

// kSetModeFailed when the machine maps nothing at A0000h or cannot run the BIOS call.
int32_t SetUpMcgaMode() {
  ForgetPreviousModeFlags();
  // The picture needs 320 * 200 = 64000 bytes, which fit in one bank of 65536. That is why
  // max_bank is 0 and no bank is ever switched in this mode.
  gs.bank_granularity = gs.bank_size = kMcgaBank;
  gs.banks_per_window = 1;
  gs.bank_mask = kMcgaBank - 1;
  gs.cache_page_size = kMcgaBank;
  gs.cache_page_mask = kMcgaBank - 1;
  gs.cache_page_shift = gs.pow_adr_to_bank = kMcgaShift;
  gs.w_window = HostAddress(kVideoAreaStart, MemoryAccess::write);
  gs.r_window = HostAddress(kVideoAreaStart, MemoryAccess::read);
  // Checked before the BIOS call, so a machine without this memory keeps its present screen.
  if (gs.w_window == nullptr || gs.r_window == nullptr) {
    LogFormatted("\nVideo window at adress %X is not mapped\n", kVideoAreaStart);
    return kSetModeFailed;
  }
  gs.physx = gs.logx = gs.bpr = kMcgaWidth;
  gs.physy = gs.logy = kMcgaHeight;
  gs.vram_size = kMcgaBank;
  gs.color_bits = 8;
  gs.max_bank = 0;
  gs.routines.setLogicalWidth = mcgaSetLogicalWidth;
  gs.routines.setDisplayStart = mcgaSetDisplayStart;
  // The pointers get a routine rather than null, so callers such as MapBankZero can call through
  // them without asking which mode is set.
  gs.writeBankPtr = gs.readBankPtr = gs.bothBankPtr = dummyBank;
  gs.w_win_start = gs.r_win_start = 0;
  // The end is one past the last byte of the window, as in MapBankZero.
  gs.w_win_end = gs.r_win_end = kMcgaBank;
  gs.routines.saveBanks = saveBanksNone;
  gs.routines.restoreBanks = restoreBanksNone;
  LogWrite("\nDummy bankswitches installed ( MCGA mode 13 ) \n");
  RealModeRegs regs;
  regs.ax = kBiosMode13h;
  vb::Call(regs);
  // This is a plain video BIOS call, not a VESA one, so AX holds no VESA answer and the carry flag
  // is the test.
  if (regs.carry != 0) {
    LogWrite("\nMode set failed\n");
    return kSetModeFailed;
  }
  return kSetModeDone;
}

void InstallModeServices(int32_t mode) {
  LogWrite("\nSetting up SVGA256 color routine pointers \n");
  gs.routines.enableCache = enableCache;
  gs.routines.startRetraceTimer = StartRetraceTimer;
  // SetS8Mode is overloaded; the cast picks the overload that matches the table's routine type.
  gs.routines.setMode = static_cast<SetModeRoutine>(SetS8Mode);
  InstallSvga256Routines();
  // A palette chosen under an earlier mode is selected again. With no name yet, the choice is left
  // to the first-time step in EstablishMode.
  if (gs.current_palette_name[0] != '\0') SelectPalette(gs.current_palette_name);
  LogWrite("\nSVGA256 color routine pointers installed\n");

  // A mode set ends any drawing into an image: the windows describe the new screen now.
  gs.lib_flags &= ~kLibDrawToImage;
  // The corners are inclusive: a 640x480 mode gives a view from 0,0 to 639,479.
  SetView(0, 0, gs.physx - 1, gs.physy - 1);
  gs.cur_mode = mode;
  // The screen_ fields hold a second copy of the geometry and windows, apart from the working
  // fields. Copied before the setup steps had finished, they would describe the previous mode.
  gs.screen_bpr = gs.bpr;
  gs.screen_logx = gs.logx;
  gs.screen_logy = gs.logy;
  gs.screen_w_window = gs.w_window;
  gs.screen_r_window = gs.r_window;
  gs.screen_bank_size = gs.bank_size;
  gs.routines.drawToImage = drawToImage;
  gs.routines.resumeImageTarget = resumeImageTarget;
  gs.routines.drawToScreen = drawToScreen;
  gs.routines.closeImageTarget = drawToScreen;
  gs.routines.waitRetrace = WaitRetracePoll;
}

// Records bank 0 as current and then moves the windows there, so that gs and the card agree before
// anything is drawn. The bank pointers and bank_size must be in place; with the linear framebuffer
// bank_size is the whole video memory, so the range covers all of it.
void MapBankZero() {
  gs.r_win_start = gs.w_win_start = 0;
  gs.r_win_end = gs.w_win_end = gs.bank_size;
  gs.r_bank = gs.w_bank = 0;
  gs.bothBankPtr(0);
  LogWrite("\nset up RW bank 0 OK\n");
}

// Logs view and page values as well, so it must follow SetView and SetUpPages.
void LogEstablishedMode() {
  LogWrite(
      "\nFollowing mode parameters established : \n"
      "============================================\n");
  LogFormatted("\nphysx = %d   physy = %d   logx = %d   logy = %d   bpr = %d  \n", gs.physx,
               gs.physy, gs.logx, gs.logy, gs.bpr);
  LogFormatted("\nviewx1 = %d  viewy1 = %d  viewx2 = %d   viewy2 = %d\n", gs.viewx1, gs.viewy1,
               gs.viewx2, gs.viewy2);
  LogFormatted("\ncolor bits = %d  page_size = %d  n_pages = %d \n", gs.color_bits, gs.page_size,
               gs.n_pages);
  LogFormatted("\npage 0 at %x  page 1 at %x  page 2 at %x  page 3 at %x\n", gs.page_start[0],
               gs.page_start[1], gs.page_start[2], gs.page_start[3]);
  LogWrite("\nReturning Success Value from SetS8 routine\n");
}

int32_t EstablishMode(int32_t mode, int32_t width, ImageRecord* image) {
  LogWrite("\n\nEntering function SetS8Mode()\n=======================================\n\n");
  // Saved now because InstallModeServices overwrites cur_mode, while the cache decision near the
  // end needs the old value.
  const int32_t mode_on_entry = gs.cur_mode;
  // An image screen needs no BIOS, so this path comes before the check for an initialised library
  // and skips all the steps below.
  if (mode == kModeImageScreen) {
    LockModeCode();
    return UseImageAsScreen(image);
  }
  // After CloseGraphics the transfer buffer is gone, and every VESA call needs it. Nothing
  // is locked before this: CloseGraphics of a library never initialised unlocks nothing.
  if ((gs.lib_flags & kLibInitialised) == 0 || vb::TransferBuffer() == nullptr) {
    return kSetModeNotInitialised;
  }
  LockModeCode();

  const int32_t result = mode == kModeMcga ? SetUpMcgaMode() : SetUpVesaMode(mode, width);
  // Leaving here keeps the old cur_mode and graph_on, but geometry fields and mode flags may
  // already have changed.
  if (result != kSetModeDone) return result;

  if (gs.color_bits != 8) return kSetModeNot8Bit;
  InstallModeServices(mode);
  SetUpPages();
  gs.page_origin = 0;
  LogWrite("\nset up view fit to physical screen OK\n");
  MapBankZero();

  // Runs for the first successful mode only, as kLibModeSet then stays set; later modes get their
  // palette again in InstallModeServices.
  if ((gs.lib_flags & kLibModeSet) == 0) {
    LogWrite("\nAbout to call routine to import colormap\n");
    ImportStandardColormap();
    SelectPalette(kStandardColormapName);
    gs.lib_flags |= kLibModeSet;
    DisableCache();
    LogWrite("\nColormap installed\n");
  }
  // Coming from a mode numbered 15 or below, the cache is turned off; coming from a higher one,
  // its state is left alone.
  if (mode_on_entry <= kLastVgaMode) DisableCache();

  gs.graph_on = 1;
  LogEstablishedMode();
  return kSetModeDone;
}

}  // namespace

int32_t SetS8Mode(int32_t mode, int32_t width) { return EstablishMode(mode, width, nullptr); }

int32_t SetS8Mode(int32_t mode, ImageRecord* image) {
  // A width of 0 is never above the mode's own, so SettleLogicalWidth requests no longer line and
  // only reads the present length.
  return EstablishMode(mode, 0, mode == kModeImageScreen ? image : nullptr);
}

}  // namespace svga
