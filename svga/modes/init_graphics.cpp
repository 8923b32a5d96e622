/*
 * Finds out what the machine and its video BIOS offer and records it in gs for the rest of the
 * library. InitGraphics allocates the transfer buffer first because the VESA queries answer
 * through it; the memory size assumed for a plain VGA is then replaced when a VESA BIOS reports
 * its own. The BIOS's mode list is copied, thinned to the usable modes and handed to the mode
 * tables. A mode query overwrites the buffer, so its contents must be read or copied before the
 * next one.
 */
#include "svga/modes/init_graphics.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "svga/chips/vga_crtc.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/files/log_format.h"
#include "svga/files/report_log.h"
#include "svga/modes/mode_services.h"
#include "svga/modes/mode_tables.h"
#include "svga/modes/vesa_bios.h"
#include "svga/platform/dos_memory.h"
#include "svga/platform/page_locking.h"
#include "svga/platform/processor.h"
#include "svga/timer/retrace_timer.h"
#include "svga/timer/retrace_wait.h"
#include "svga/timer/speed_benchmark.h"
#include "svga/util/math_tables.h"
#include "svga/view/view.h"

namespace svga {
namespace {

namespace vb = vesa_bios;

constexpr uint16_t kDisplayCombination = 0x1A00;
// A BIOS that supports function 1A00h returns 1Ah in AL.
constexpr uint8_t kDisplayCombinationAnswer = 0x1A;
constexpr int32_t kVgaMemoryBytes = 262144;
constexpr int32_t kVesaMemoryUnit = 65536;
constexpr int32_t kVortexVersion = 0x0102;
constexpr char kVortexOem[] = "VORTEX";

const void* CodeAddress(auto routine) { return reinterpret_cast<const void*>(routine); }

void AskVgaBios() {
  RealModeRegs regs;
  regs.ax = kDisplayCombination;
  vb::Call(regs);
  if ((regs.ax & 0xFF) == kDisplayCombinationAnswer) {
    gs.card_flags |= kCardVgaCompatible;
    gs.vram_size = gs.total_vram = kVgaMemoryBytes;
    LogWrite("\nVGA compatible card detected through int 10h, 01a00h\n");
  } else {
    LogWrite("\nFailed to find VGA compatible card\n");
  }
}

// 4F00h with "VBE2" in the buffer, asking for the 2.0 block. True when the BIOS answered;
// `info` then holds the first 256 bytes of the block.
bool AskVesaBios(uint8_t (&info)[vb::kInfoCopyBytes]) {
  uint8_t* buffer = vb::TransferBuffer();
  std::memcpy(buffer, "VBE2", 4);
  RealModeRegs regs;
  regs.ax = vb::kControllerInfo;
  if (vb::CallWithTransferBuffer(regs) != vb::kAnswerOk) return false;
  std::memcpy(info, buffer, sizeof info);
  return true;
}

void RecordVesaFacts(const uint8_t* info) {
  gs.card_flags |= kCardVesa;
  LogWrite("\nSystem responds to VESA int 004fh\n\n");

  vb::CopyFarText(gs.oem_string, vb::DwordAt(info, vb::kInfoOemString), kOemTextChars);
  // Emptied first because the branches for a BIOS below 2.0 and for VORTEX do not fill them, yet
  // both are logged below and printed by PrintOemInfo.
  gs.oem_vendor[0] = '\0';
  gs.oem_product[0] = '\0';
  const int32_t version = vb::WordAt(info, vb::kInfoVersion);
  if (version < vb::kVersion20) {
    gs.vbe_version = version;
  } else if (std::strncmp(gs.oem_string, kVortexOem, 6) == 0) {
    // This BIOS claims 2.0 but its 2.0 fields cannot be trusted.
    gs.vbe_version = kVortexVersion;
    LogWrite("\nThis is the mysterious VORTEX Bios\n");
  } else {
    gs.vbe_version = version;
    vb::CopyFarText(gs.oem_product, vb::DwordAt(info, vb::kInfoOemProduct), kOemTextChars);
    vb::CopyFarText(gs.oem_vendor, vb::DwordAt(info, vb::kInfoOemVendor), kOemTextChars);
    LogWrite("\nVesa 2.0 compatible interface present\n");
  }
  LogWrite(gs.oem_string);
  LogWrite(gs.oem_vendor);
  LogWrite(gs.oem_product);

  // The BIOS counts memory in 64 KB blocks: a count of 64 gives 64 * 65536 = 4194304 bytes.
  const auto total_memory = static_cast<int16_t>(vb::WordAt(info, vb::kInfoTotalMemory));
  gs.vram_size = gs.total_vram = int32_t{total_memory} * kVesaMemoryUnit;
  LogFormatted("\n\nThere is %d bytes of Video Ram\n", gs.total_vram);

  const uint32_t capabilities = vb::DwordAt(info, vb::kInfoCapabilities);
  if ((capabilities & vb::kCapabilityDac8Bit) != 0) {
    gs.card_flags |= kCardDac8Bit;
    LogWrite("\n8 bit DAC out there\n");
  }
  if ((capabilities & vb::kCapabilityNotVga) == 0) {
    gs.card_flags |= kCardVgaCompatible;
    LogWrite("\nVESA confirms VGA Compatible\n");
  } else {
    LogWrite("\nThis card is NOT vga compatible ( VESA message )\n");
  }
}

// The BIOS's mode list, 256 entries at most and always ending: the last entry is FFFFh
// whatever the BIOS put there.
void CopyModeList(const uint8_t* info, uint16_t* modes) {
  const uint32_t list = vb::DwordAt(info, vb::kInfoModeList);
  // Entries past the BIOS's own end mark are copied too, but KeepUsableModes stops at the first
  // FFFFh.
  for (int32_t i = 0; i < kModeListEntries; ++i) {
    modes[i] = vb::FarWord(list, static_cast<uint32_t>(i) * 2);
  }
  modes[kModeListEntries - 1] = vb::kModeListEnd;
}

// Judges the block that the last mode query left in the transfer buffer, so it must run before
// another BIOS call reuses the buffer. All bits of kModeUsable have to be set, and a 4-bit mode
// fails on its depth.
bool ModeBlockUsable() {
  const vb::ModeInfo info = vb::ParseModeInfo(vb::TransferBuffer());
  return (info.attributes & vb::kModeUsable) == vb::kModeUsable && info.bits_per_pixel >= 8;
}

// Keeps the modes whose information block says usable, in their order.
void KeepUsableModes(uint16_t* modes) {
  int32_t kept = 0;
  for (int32_t i = 0; modes[i] != vb::kModeListEnd; ++i) {
    vb::QueryModeInfo(modes[i]);
    // Packing in place works because kept never passes i. With 100h, 101h and 102h listed and 101h
    // unusable, 102h moves to index 1 and the end mark goes to index 2.
    if (ModeBlockUsable()) modes[kept++] = modes[i];
  }
  modes[kept] = vb::kModeListEnd;
}

// A stretch of code given by the addresses of two routines. It spans what lies between them only
// while they keep that order in memory, so moving a routine can change what is locked.
struct CodeRange {
  const void* start;
  const void* end;
};

// Locks every range (each is tried, whatever the others gave); true when one failed.
bool LockCodeRanges(std::initializer_list<CodeRange> ranges) {
  bool failed = false;
  // The |= operator calls LockCode even when failed is already true, which || would not.
  for (const CodeRange& range : ranges) failed |= LockCode(range.start, range.end) != 0;
  return failed;
}

// Code and data that the timer tick, the mouse handler and the bank switching touch at
// interrupt time.
void LockInterruptTimeMemory() {
  if (LockCodeRanges({{CodeAddress(&PushView), CodeAddress(&PopView)},
                      {CodeAddress(&RetraceTimerEntry), CodeAddress(&RetraceTick)},
                      {CodeAddress(&WaitRetracePoll), CodeAddress(&SetDisplayStartNow)},
                      {CodeAddress(&vesaSetDisplayStart), CodeAddress(&crtcStart18)}})) {
    LogWrite("\nPage locking of common code area through DPMI failure\n");
  }
  if (LockCodeRanges({{CodeAddress(&RetraceTick), CodeAddress(&CalibrateRetraceTimer)},
                      {CodeAddress(&saveBanksBanked), CodeAddress(&restoreBanksBanked)},
                      {CodeAddress(&LockCode), CodeAddress(&UnlockAll)}})) {
    LogWrite("\nPage locking of setmode code area through DPMI failure\n");
  }
  const int state = LockBlock(&gs, sizeof gs);
  const int tables = LockBlock(&numeric::math_tables, sizeof numeric::math_tables);
  if (state != 0 || tables != 0) {
    LogWrite("\nPage locking of global variables DPMIG Failure\n");
  }
  if ((gs.lib_flags & kLibPageLockFailed) == 0) {
    LogWrite("\nPage locking of sensitive code areas succeeded\n");
  } else {
    LogWrite("\nPage locking of sensitive code&data OK\n");
  }
}

}  // namespace

int32_t InitGraphics() {
  if ((gs.lib_flags & kLibInitialised) != 0) return kInitAlreadyDone;
  LogWrite("\n\nEntering function InitGraphics()\n=======================================\n\n");

  gs.cpu_type = CpuType();
  if (FpuPresent()) gs.mode_flags |= kModeFpuPresent;

  if (!AllocDosMemory(kTransferBufferBytes, gs.xfer_buf_sel, gs.xfer_buf_seg)) {
    return kInitNoDosMemory;
  }
  // Set as soon as there is a buffer to give back: CloseGraphics does nothing without this flag,
  // so it can still release the buffer after an early return below. A failed allocation leaves the
  // flag clear, and InitGraphics can be tried again.
  gs.lib_flags |= kLibInitialised;
  gs.xfer_buf_size = kTransferBufferBytes;
  LogWrite("\nDos mem allocated OK\n");

  AskVgaBios();

  uint16_t* modes = nullptr;
  uint8_t info[vb::kInfoCopyBytes];
  if (AskVesaBios(info)) {
    RecordVesaFacts(info);
    modes = static_cast<uint16_t*>(std::malloc(kModeListEntries * sizeof(uint16_t)));
    if (modes == nullptr) return kInitNoModeList;
    // A VBE 2.0 BIOS may keep the mode list and the OEM texts inside the block it returned, so
    // both are copied before KeepUsableModes overwrites the transfer buffer with mode blocks.
    CopyModeList(info, modes);
    KeepUsableModes(modes);
  }

  BuildModeTables(modes);
  std::free(modes);
  numeric::BuildMathTables();

  // Needs the kCardVesa flag that RecordVesaFacts sets. Without a VESA BIOS this stores -1, which
  // CloseGraphics takes as no mode to go back to and answers with text mode 3.
  gs.start_mode = GetCurrentMode();
  LogFormatted("\nCurrent graph mode is %d\n", gs.start_mode);

  if ((gs.lib_flags & kLibSkipBenchmark) == 0) RunBenchmark();

  // A lock that fails is only logged; start-up still counts as done.
  LockInterruptTimeMemory();
  return kInitDone;
}

int32_t GetModeInfo(int32_t mode, int32_t* width, int32_t* height, int32_t* bits) {
  if ((gs.card_flags & kCardVesa) == 0 || vb::TransferBuffer() == nullptr) {
    return kModeInfoNoAnswer;
  }
  if (vb::QueryModeInfo(mode) != vb::kAnswerOk) return kModeInfoNoAnswer;
  const bool usable = ModeBlockUsable();
  const vb::ModeInfo info = vb::ParseModeInfo(vb::TransferBuffer());
  if (width != nullptr) *width = usable ? info.x_resolution : 0;
  if (height != nullptr) *height = usable ? info.y_resolution : 0;
  if (bits != nullptr) *bits = usable ? info.bits_per_pixel : 0;
  return usable ? kModeInfoUsable : kModeInfoNotUsable;
}

int32_t GetCurrentMode() {
  if ((gs.card_flags & kCardVesa) == 0) return -1;
  RealModeRegs regs;
  regs.ax = vb::kCurrentMode;
  if (vb::Call(regs) != vb::kAnswerOk) return -1;
  // Bit 15 is not part of the mode number, while bit 14, the linear framebuffer flag, is kept:
  // C101h becomes 4101h. With bit 15 gone, a real mode cannot be mistaken for -1.
  return regs.bx & 0x7FFF;
}

void PrintOemInfo() {
  std::printf("\nOem String       - %s", gs.oem_string);
  std::printf("\nOem Product name - %s", gs.oem_product);
  std::printf("\nOem Vendor name  - %s", gs.oem_vendor);
  // The last line has no newline, so without the flush a line-buffered terminal could hold it
  // back.
  std::fflush(stdout);
}

}  // namespace svga
