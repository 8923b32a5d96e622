// SetS8Mode steps: the windows through which the mode's video memory is reached and the
// routines that move them.
#include <algorithm>
#include <cstdlib>

#include "svga/banking/vesa_bank_routines.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/files/log_format.h"
#include "svga/files/report_log.h"
#include "svga/modes/mode_services.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/modes/set_s8_mode_steps.h"
#include "svga/platform/addresses.h"
#include "svga/platform/linear_memory.h"
#include "svga/platform/page_locking.h"
#include "svga/platform/real_mode.h"
#include "svga/util/power_of_two.h"

namespace svga::set_mode_steps {
namespace {

namespace vb = vesa_bios;

constexpr int32_t kKilobyte = 1024;
constexpr uint32_t kLinearMapMinimum = 4u << 20;
constexpr int32_t kLinearCachePageShift = 16;
constexpr uint32_t kVideoAreaStart = 0xA0000;
constexpr uint32_t kVideoAreaEnd = 0xC0000;
constexpr uint32_t kFirstMegabyteEnd = 0x100000;
constexpr int kPmTableWords = 3;
constexpr int32_t kLargestWindowBytes = 64 * kKilobyte;

bool PowerOfTwo(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }

uint32_t WindowAddress(uint16_t segment) { return uint32_t{segment} * 16; }

void PlaceWindows(uint16_t write_segment, uint16_t read_segment) {
  gs.w_window = HostAddress(WindowAddress(write_segment), MemoryAccess::write);
  gs.r_window = HostAddress(WindowAddress(read_segment), MemoryAccess::read);
}

void SetUpGeometry(const vb::ModeInfo& info) {
  gs.vram_size = gs.total_vram;
  gs.bank_granularity = info.granularity_kb * kKilobyte;
  gs.bank_size = info.window_size_kb * kKilobyte;
  gs.banks_per_window = gs.bank_granularity > 0 ? gs.bank_size / gs.bank_granularity : 0;
  gs.bank_mask = gs.bank_size - 1;
  PlaceWindows(info.window_a_segment, info.window_a_segment);
  gs.pow_adr_to_bank = bits::Log2(gs.bank_granularity);
  gs.cache_page_shift = bits::Log2(gs.bank_size);
  gs.cache_page_size = gs.bank_size;
  gs.cache_page_mask = gs.bank_size - 1;
  gs.routines.saveBanks = saveBanksBanked;
  gs.routines.restoreBanks = restoreBanksBanked;
  LogFormatted("\nVideo window size %d\n", gs.bank_size);
  LogFormatted("\nVideo window granularity %d\n", gs.bank_granularity);
  LogFormatted("\nVideo window A at adress %X\n", WindowAddress(info.window_a_segment));
  LogFormatted("\nPow Adr To bank %d\n", gs.pow_adr_to_bank);
}

// DPMI maps what it is asked for; a host that maps only the memory the card decodes gets a
// second request for just the video memory before the windows are fallen back on. A
// framebuffer never lies in the first megabyte: a BIOS that says so (PhysBasePtr 0) would
// have the library draw over conventional memory, so such an address is not mapped.
uintptr_t MapFramebuffer(uint32_t physical) {
  if (physical < kFirstMegabyteEnd) return 0;
  const uint32_t video_bytes = static_cast<uint32_t>(std::max(gs.vram_size, 0));
  uintptr_t linear = MapPhysical(physical, std::max(video_bytes, kLinearMapMinimum));
  if (linear == 0 && video_bytes != 0 && video_bytes < kLinearMapMinimum) {
    linear = MapPhysical(physical, video_bytes);
  }
  return linear;
}

bool UseLinearFramebuffer(const vb::ModeInfo& info) {
  LogFormatted("\nVESA supports linear framebuffer at adress %X \n", info.physical_base);
  gs.r_bank = gs.w_bank = 0;
  const uintptr_t linear = MapFramebuffer(info.physical_base);
  if (linear == 0) return false;
  auto* host = reinterpret_cast<uint8_t*>(linear);
  LogFormatted("\nRemapped %X phys addr to %X linear addr \n,", info.physical_base,
               PcLinearAddress(host));
  gs.w_window = gs.r_window = host;
  gs.bank_size = gs.bank_granularity = gs.vram_size;
  gs.bank_mask = gs.vram_size - 1;
  gs.pow_adr_to_bank = bits::Log2(gs.vram_size);
  gs.cache_page_shift = kLinearCachePageShift;
  gs.cache_page_size = 1 << kLinearCachePageShift;
  gs.cache_page_mask = gs.cache_page_size - 1;
  gs.lib_flags |= kLibLinearFramebuffer;
  gs.routines.saveBanks = saveBanksNone;
  gs.routines.restoreBanks = restoreBanksNone;
  return true;
}

// Which window writes and which reads, from the two windows' attributes. Returns the
// segments chosen.
void AnalyseWindows(const vb::ModeInfo& info, uint16_t& write_segment, uint16_t& read_segment) {
  const uint8_t a = info.window_a_attributes;
  const uint8_t b = info.window_b_attributes;
  write_segment = read_segment = info.window_a_segment;
  if ((a & vb::kWindowExists) == 0 || (b & vb::kWindowExists) == 0) {
    LogWrite("\nThe present BIOS/Graph card only support 1 video window. \n");
    return;
  }
  LogWrite("\nThere seems to be 2 Video windows present\n");
  gs.card_flags |= kCardDualBanks;
  if ((a & vb::kWindowReadWrite) != vb::kWindowReadWrite) {
    gs.card_flags |= kCardSeparateReadWrite;
    if ((a & vb::kWindowWritable) != 0) {
      read_segment = info.window_b_segment;
      LogWrite("\nOne read and one write, in std order\n");
    } else {
      write_segment = info.window_b_segment;
      gs.card_flags |= kCardReversedWindows;
      LogWrite("\nOne read and one write, in reversed order\n");
    }
  } else if ((b & vb::kWindowReadWrite) == vb::kWindowReadWrite) {
    read_segment = info.window_b_segment;
    LogWrite("\nTwo read/write windows\n");
  } else if ((b & vb::kWindowReadWrite) == vb::kWindowReadable) {
    gs.card_flags |= kCardSeparateReadWrite;
    read_segment = info.window_b_segment;
    LogWrite("\nOne read and one write, in std order\n");
    LogWrite("\na bank 6, b bank 2, error ?? (WD90C31) \n");
  } else {
    LogWrite("\n2 windows, A-read/write B-??? Incorrect info\n");
    gs.mode_flags |= kModeWindowInfoInconsistent;
  }
}

// The window chosen for writes must say it writes and the one for reads that it reads: a
// BIOS whose windows neither read nor write (or whose window A does not exist) would have
// the library draw through memory that shows nothing.
bool WindowsGiveAccess(const vb::ModeInfo& info) {
  const uint8_t a = info.window_a_attributes;
  const uint8_t b = info.window_b_attributes;
  const auto has = [](uint8_t attributes, uint8_t access) {
    return (attributes & vb::kWindowExists) != 0 && (attributes & access) == access;
  };
  if ((gs.card_flags & kCardDualBanks) == 0 || (gs.mode_flags & kModeWindowInfoInconsistent) != 0)
    return has(a, vb::kWindowReadable | vb::kWindowWritable);
  if ((gs.card_flags & kCardReversedWindows) != 0)
    return has(b, vb::kWindowWritable) && has(a, vb::kWindowReadable);
  return has(a, vb::kWindowWritable) && has(b, vb::kWindowReadable);
}

// A window starts on a multiple of its size (A0000h or B0000h for 64 KB): a card decodes
// its windows on those boundaries, and a BIOS that says otherwise would have the library
// write where nothing is mapped.
bool WindowInVideoArea(uint16_t segment) {
  const uint64_t start = WindowAddress(segment);
  return start >= kVideoAreaStart && start + static_cast<uint64_t>(gs.bank_size) <= kVideoAreaEnd &&
         start % static_cast<uint64_t>(gs.bank_size) == 0;
}

// Bank arithmetic shifts by log2 of the granularity and steps whole windows by
// size / granularity granules: both must be powers of two, the granularity no larger than
// the window, and the window must lie where video memory appears.
bool WindowsUsable(uint16_t write_segment, uint16_t read_segment) {
  // A window is addressed through one segment: it holds at most 64 KB.
  if (!PowerOfTwo(gs.bank_granularity) || !PowerOfTwo(gs.bank_size) ||
      gs.bank_granularity > gs.bank_size || gs.bank_size > kLargestWindowBytes) {
    LogFormatted("\nUnusable video window: granularity %d, size %d\n", gs.bank_granularity,
                 gs.bank_size);
    return false;
  }
  for (uint16_t segment : {write_segment, read_segment}) {
    if (!WindowInVideoArea(segment)) {
      LogFormatted("\nVideo window at adress %X lies outside the video area\n",
                   WindowAddress(segment));
      return false;
    }
  }
  return true;
}

struct WindowRoutines {
  BankRoutine window_a;
  BankRoutine window_b;
  BankRoutine both_windows;
  const char* both_log;
};

constexpr WindowRoutines kProtectedModeRoutines = {vesaWindowA, vesaWindowB, vesaWindowAB,
                                                   "\nBothBank ptr=setPMBank12\n"};
constexpr WindowRoutines kRealModeRoutines = {intWindowA, intWindowB, intWindowAB,
                                              "\nBothBank ptr=setIntBank12 \n"};

void InstallWindowRoutines(const WindowRoutines& routines) {
  // A second window the BIOS described inconsistently is not used: reads go through window
  // A, so window A's routine must move them.
  const bool dual =
      (gs.card_flags & kCardDualBanks) != 0 && (gs.mode_flags & kModeWindowInfoInconsistent) == 0;
  if ((gs.card_flags & kCardReversedWindows) != 0) {
    gs.writeBankPtr = routines.window_b;
    gs.readBankPtr = routines.window_a;
  } else {
    gs.writeBankPtr = routines.window_a;
    gs.readBankPtr = dual ? routines.window_b : routines.window_a;
  }
  if (dual) {
    gs.bothBankPtr = routines.both_windows;
    LogWrite(routines.both_log);
  } else {
    gs.bothBankPtr = gs.writeBankPtr;
    LogWrite("\nBothBank ptr=aBankPtr \n");
  }
}

// 4F0Ah BL = 0: the interface table at ES:DI, CX bytes long, copied into pm_code. False
// (nothing kept) when the BIOS does not offer it, no memory is left for the copy or the
// table's offsets point outside it.
bool CopyProtectedModeInterface() {
  if (gs.vbe_version < vb::kVersion20) return false;
  RealModeRegs regs;
  regs.ax = vb::kProtectedModeInterface;
  regs.bx = 0;
  SegmentRegs sregs;
  if (RealModeIntSeg(kVideoInterrupt, regs, regs, sregs) != vb::kAnswerOk) return false;
  LogWrite("\nMoving Bios PM code \n");
  const uint32_t length = regs.cx;
  if (length < kPmTableWords * 2) return false;
  auto* copy = static_cast<uint8_t*>(std::malloc(length));
  if (copy == nullptr) return false;
  const uint32_t table = (uint32_t{sregs.es} << 16) | regs.di;
  for (uint32_t i = 0; i < length; ++i) copy[i] = vb::FarByte(table, i);
  uint16_t offsets[kPmTableWords];
  for (int i = 0; i < kPmTableWords; ++i) {
    offsets[i] = vb::WordAt(copy, i * 2);
    if (offsets[i] >= length) {
      std::free(copy);
      return false;
    }
  }
  if (LockBlock(copy, length) != 0) {
    LogWrite("\nPage locking of Protected Mode Bankswitch code DPMI failure\n");
  }
  gs.pm_code = copy;
  gs.pm_set_window = copy + offsets[0];
  gs.pm_set_display_start = copy + offsets[1];
  gs.pm_set_palette = copy + offsets[2];
  return true;
}

// The protected-mode interface is relied on only once it has moved a window: each window
// the bank routines will use is set to bank 1 (bank 0 on a card with one bank) through it
// and read back with 4F05h BH = 1, then set to bank 0 again. A machine that does not run
// the copied code refuses the call; a BIOS that cannot report the bank leaves the call's
// acceptance as the only test.
bool ProtectedModeWindowsMove() {
  const bool two_windows = (gs.card_flags & (kCardDualBanks | kCardReversedWindows)) != 0 &&
                           (gs.mode_flags & kModeWindowInfoInconsistent) == 0;
  const int32_t probe_bank = gs.max_bank >= 1 ? 1 : 0;
  for (uint16_t window : {kVesaWindowA, kVesaWindowB}) {
    if (window == kVesaWindowB && !two_windows) break;
    if (!SetWindowProtectedMode(window, probe_bank)) return false;
    int32_t reported = 0;
    if (ReadWindowBank(window, reported) && reported != probe_bank) return false;
    if (!SetWindowProtectedMode(window, 0)) return false;
  }
  return true;
}

// The copy's lock, found in the lock registry by its address (the copy's length is kept
// nowhere else).
void UnlockProtectedModeCopy() {
  const auto address = reinterpret_cast<uintptr_t>(gs.pm_code);
  for (int32_t i = 0; i < gs.locked_count; ++i) {
    if (gs.locked_list[i].address == address) {
      UnlockBlock(gs.pm_code, gs.locked_list[i].length);
      return;
    }
  }
}

}  // namespace

int32_t SetUpWindows(const vb::ModeInfo& info) {
  SetUpGeometry(info);
  if ((info.attributes & vb::kModeBiosText) != 0) gs.card_flags |= kCardBiosText;
  if ((info.attributes & vb::kModeNoWindows) != 0 &&
      (gs.lib_flags & kLibUseLinearFramebuffer) == 0) {
    LogWrite("\nBanking mode requested, Not supported\n");
    return kSetModeNoWindows;
  }
  if ((info.attributes & vb::kModeLinearFramebuffer) != 0) gs.mode_flags |= kModeLinearFramebuffer;

  const bool linear = (info.attributes & vb::kModeLinearFramebuffer) != 0 &&
                      (gs.lib_flags & kLibUseLinearFramebuffer) != 0 && UseLinearFramebuffer(info);
  if (linear) return kSetModeDone;

  uint16_t write_segment = 0, read_segment = 0;
  AnalyseWindows(info, write_segment, read_segment);
  PlaceWindows(write_segment, read_segment);
  if ((info.attributes & vb::kModeNoWindows) != 0 || !WindowsUsable(write_segment, read_segment) ||
      !WindowsGiveAccess(info)) {
    gs.mode_flags |= kModeWindowInfoInconsistent;
    return kSetModeNoWindows;
  }
  // A machine that maps nothing at the window address would have every pixel land at
  // address 0: the windows cannot be used.
  if (gs.w_window == nullptr || gs.r_window == nullptr) {
    LogFormatted("\nVideo window at adress %X is not mapped\n",
                 WindowAddress(gs.w_window == nullptr ? write_segment : read_segment));
    return kSetModeNoWindows;
  }
  return kSetModeDone;
}

void SetUpBankSwitching() {
  ReleaseProtectedModeCopy();
  gs.max_bank = gs.vram_size / gs.bank_granularity - 1;
  const bool linear = (gs.lib_flags & kLibLinearFramebuffer) != 0;
  bool protected_mode = CopyProtectedModeInterface();
  if (protected_mode && !linear && !ProtectedModeWindowsMove()) {
    LogWrite("\nPM bank switch refused or without effect, PM code not used \n");
    ReleaseProtectedModeCopy();
    protected_mode = false;
  }
  if (protected_mode) {
    InstallWindowRoutines(kProtectedModeRoutines);
    gs.routines.setDisplayStart = vesaSetDisplayStart;
    gs.mode_flags |= kModeFastBanking;
    LogWrite("\nPM code all setup \n");
  } else {
    LogWrite("\nSetting up RM interface \n");
    InstallWindowRoutines(kRealModeRoutines);
    gs.routines.setDisplayStart = vesaSetDisplayStart;
    LogWrite("\nRM interface installed \n");
  }
  if ((gs.lib_flags & kLibSafetyBanking) != 0 && (gs.lib_flags & kLibMouseShown) != 0) {
    gs.writeBankPtr = gs.readBankPtr = gs.bothBankPtr;
    LogWrite("\nInstalling safety banking \n");
  }
  gs.routines.setLogicalWidth = vesaSetLogicalWidth;
  if (linear) {
    gs.writeBankPtr = gs.readBankPtr = gs.bothBankPtr = dummyBank;
    LogWrite("\nDummy bankswitches installed (linear ) \n");
  }
}

void ReleaseProtectedModeCopy() {
  if (gs.pm_code == nullptr) return;
  UnlockProtectedModeCopy();
  std::free(gs.pm_code);
  gs.pm_code = nullptr;
  gs.pm_set_window = gs.pm_set_display_start = gs.pm_set_palette = nullptr;
}

}  // namespace svga::set_mode_steps
