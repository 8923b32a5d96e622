// Bank switching on the virtual PC: the chips' own bank routines (a few port writes)
// against the VESA BIOS through its protected-mode interface (4F0Ah) and through
// interrupt 10h (4F05h in real mode), with one chip of each family that has bank routines.
// The GD-5434 runs both ways: its chip routines and its own VESA BIOS (VBE 1.2, so
// interrupt 10h) over the same 64 KB window in 16 KB units.
//
// SwitchCost: one call of the active write-bank routine, alternating between the second
// and the third window's bank (whole windows apart, clear of the read window at bank 0), so
// that every call moves the window, as a fill stepping window by window does.
// SameBankCost: the same call with an unchanged bank: the routine's own work (port writes,
// the BIOS call) without the machine's window copies.
// FullScreenFill: the "full" workload (one W x H screen in one colour, the colour the
// iteration number) written window by window: setWriteBank, then one memset per window.
// Bytes per second are pixels per second at 8 bits per pixel. The baseline is the same
// fill into plain memory in 64 KB pieces, each after an out-of-line "bank switch" call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "machine/vga/vga_core.h"
#include "machine/virtual_pc.h"
#include "svga/banking/bank_tracking.h"
#include "svga/banking/vesa_bank_routines.h"
#include "svga/chips/banking_method.h"
#include "svga/chips/detect_chipset.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/close_graphics.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/library_state.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/platform/machine.h"

namespace {

using svga::gs;

enum class Path {
  cirrus_dual,       // GD-5434, two 32 KB windows, 16 KB units
  cirrus_single,     // GD-5434, one 64 KB window ("Simplest possible")
  wd90c33_separate,  // WD90C33, read and write bank, ninth bank bit from a shadow
  compaq_single,     // QVision 1024 one-bank routine: key, GR45, a read of GR40, GR46
  avance_separate,   // ALG2101, write bank on port 3D7h, read bank on 3D6h
  ahead_separate,    // Ahead B, the GR0D nibble of the write bank from a shadow
  primus_separate,   // Primus P2000, write bank on port 3D6h
  realtek_single,    // RTG3106, one bank on port 3D7h ("Simplest possible")
  trident_sr0e,      // TVGA 8900C, SR0E with bit 1 inverted and the high nibble kept
  trident_ports,     // TVGA 8900CL, write bank on port 3D8h
  s3_high_banks,     // 86C928 with 2 MB: CR35, and CR51 from a shadow when bits 4-5 change
  ncr_separate,      // 77C22E, SR18 write bank over the 128 KB window
  mxic_separate,     // MX86010, SR C5 write nibble from a shadow
  oak_separate,      // OTI-077, OAK 11 write nibble from a shadow through 3DEh
  oak87_separate,    // OTI-087, OAK 24
  cirrus_vesa_bios,  // GD-5434, its VESA BIOS's 4F05h through interrupt 10h
  vesa_protected,    // the generic VESA card: 4F05h through the protected-mode interface
  vesa_real_mode,    // the same card, 4F05h through interrupt 10h
};

struct Screen {
  int32_t width;
  int32_t height;
  int32_t vesa_mode;
};

constexpr Screen kScreens[] = {{640, 480, 0x101}, {1024, 768, 0x105}};

// A machine with the library attached and the bank routines of `path` active, or an
// error text.
class Session {
 public:
  Session(Path path, const Screen& screen) : vesa_(IsVesa(path)) {
    gs = svga::GraphicsState{};
    vpc::MachineConfig config;
    config.card = CardOf(path);
    pc_ = vpc::VirtualPc::Create(config, error_);
    if (!pc_) return;
    svga::ResetLibraryState();
    svga::AttachMachine(pc_.get());
    if (vesa_) {
      openVesa(path, screen);
    } else {
      openChip(path);
    }
  }
  ~Session() {
    if (vesa_ && error_.empty()) svga::CloseGraphics();
    svga::AttachMachine(nullptr);
    gs = svga::GraphicsState{};
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const std::string& error() const { return error_; }

 private:
  static bool IsVesa(Path path) {
    return path == Path::cirrus_vesa_bios || path == Path::vesa_protected ||
           path == Path::vesa_real_mode;
  }

  static const char* CardOf(Path path) {
    switch (path) {
      case Path::cirrus_dual:
      case Path::cirrus_single:
      case Path::cirrus_vesa_bios: return "cirrus-gd5434";
      case Path::wd90c33_separate: return "wd-90c33";
      case Path::compaq_single: return "compaq-qv1024";
      case Path::avance_separate: return "al-2101";
      case Path::ahead_separate: return "ahead-b";
      case Path::primus_separate: return "primus-2000";
      case Path::realtek_single: return "rt-3106";
      case Path::trident_sr0e: return "tr-8900c";
      case Path::trident_ports: return "tr-8900cl";
      case Path::s3_high_banks: return "s3-86c928";
      case Path::ncr_separate: return "ncr-77c22e";
      case Path::mxic_separate: return "mxic-86010";
      case Path::oak_separate: return "oak-077";
      case Path::oak87_separate: return "oak-087";
      case Path::vesa_protected:
      case Path::vesa_real_mode: return "vesa";
    }
    return "";
  }

  void openChip(Path path) {
    if (svga::DetectChipset() != 1) {
      error_ = "chip not detected";
      return;
    }
    // A 256-colour mode with the 64 KB window at A0000h, as a mode set leaves it.
    pc_->vga().loadStandardMode(0x13);
    gs.total_vram = static_cast<int32_t>(pc_->videoMemoryKb() * 1024);
    const bool simplest =
        path == Path::cirrus_single || path == Path::compaq_single || path == Path::realtek_single;
    svga::SetBankingMethod(simplest ? svga::kMethodSimplestBit : 0);
  }

  void openVesa(Path path, const Screen& screen) {
    gs.lib_flags |= svga::kLibSkipBenchmark;
    if (svga::InitGraphics() != svga::kInitDone ||
        svga::SetS8Mode(screen.vesa_mode, 0) != svga::kSetModeDone) {
      error_ = "VESA mode not set";
      return;
    }
    if (path == Path::vesa_real_mode) {
      gs.writeBankPtr = gs.readBankPtr = gs.bothBankPtr = svga::intWindowA;
    } else if (path == Path::cirrus_vesa_bios && gs.writeBankPtr != svga::intWindowA) {
      error_ = "the BIOS's interrupt 10h banking was not installed";
    } else if (path == Path::vesa_protected && gs.writeBankPtr != svga::vesaWindowA) {
      error_ = "the protected-mode interface was not installed";
    }
  }

  bool vesa_;
  std::string error_;
  std::unique_ptr<vpc::VirtualPc> pc_;
};

void SwitchCost(benchmark::State& state, Path path) {
  Session session(path, kScreens[0]);
  if (!session.error().empty()) {
    state.SkipWithError(session.error().c_str());
    return;
  }
  const svga::BankRoutine routine = gs.writeBankPtr;
  const int32_t banks[2] = {gs.banks_per_window, 2 * gs.banks_per_window};
  int32_t next = 0;
  for (auto _ : state) {
    routine(banks[next]);
    next ^= 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void SameBankCost(benchmark::State& state, Path path) {
  Session session(path, kScreens[0]);
  if (!session.error().empty()) {
    state.SkipWithError(session.error().c_str());
    return;
  }
  const svga::BankRoutine routine = gs.writeBankPtr;
  const int32_t bank = gs.banks_per_window;
  for (auto _ : state) routine(bank);
  state.SetItemsProcessed(state.iterations());
}

void FullScreenFill(benchmark::State& state, Path path) {
  const Screen& screen = kScreens[state.range(0)];
  Session session(path, screen);
  if (!session.error().empty()) {
    state.SkipWithError(session.error().c_str());
    return;
  }
  const int32_t screen_bytes = screen.width * screen.height;
  const int32_t window_bytes = gs.bank_size;
  int32_t colour = 0;
  for (auto _ : state) {
    for (int32_t offset = 0; offset < screen_bytes; offset += window_bytes) {
      svga::setWriteBank(offset >> gs.pow_adr_to_bank);
      std::memset(gs.w_window, colour & 0xFF, std::min(window_bytes, screen_bytes - offset));
    }
    benchmark::ClobberMemory();
    ++colour;
  }
  state.SetBytesProcessed(state.iterations() * int64_t(screen_bytes));
  state.SetItemsProcessed(state.iterations());
  state.counters["windows"] = (screen_bytes + window_bytes - 1) / window_bytes;
}

// The physical limit of the fill: plain memory in 64 KB pieces, each preceded by an
// out-of-line call that publishes the bank number and returns the window.
uint8_t* volatile published_window = nullptr;
volatile int32_t published_bank = 0;

__attribute__((noinline)) uint8_t* SwitchPlainBank(uint8_t* memory, int32_t bank) {
  published_bank = bank;
  published_window = memory + size_t(bank) * 0x10000;
  return published_window;
}

void PlainMemoryFill(benchmark::State& state) {
  const Screen& screen = kScreens[state.range(0)];
  const int32_t screen_bytes = screen.width * screen.height;
  std::vector<uint8_t> memory(size_t(screen_bytes) + 0x10000);
  int32_t colour = 0;
  for (auto _ : state) {
    for (int32_t offset = 0; offset < screen_bytes; offset += 0x10000) {
      uint8_t* window = SwitchPlainBank(memory.data(), offset >> 16);
      std::memset(window, colour & 0xFF, std::min(0x10000, screen_bytes - offset));
    }
    benchmark::ClobberMemory();
    ++colour;
  }
  state.SetBytesProcessed(state.iterations() * int64_t(screen_bytes));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(SwitchCost, cirrus_dual, Path::cirrus_dual);
BENCHMARK_CAPTURE(SwitchCost, cirrus_single, Path::cirrus_single);
BENCHMARK_CAPTURE(SwitchCost, wd90c33_separate, Path::wd90c33_separate);
BENCHMARK_CAPTURE(SwitchCost, compaq_single, Path::compaq_single);
BENCHMARK_CAPTURE(SwitchCost, avance_separate, Path::avance_separate);
BENCHMARK_CAPTURE(SwitchCost, ahead_separate, Path::ahead_separate);
BENCHMARK_CAPTURE(SwitchCost, primus_separate, Path::primus_separate);
BENCHMARK_CAPTURE(SwitchCost, realtek_single, Path::realtek_single);
BENCHMARK_CAPTURE(SwitchCost, trident_sr0e, Path::trident_sr0e);
BENCHMARK_CAPTURE(SwitchCost, trident_ports, Path::trident_ports);
BENCHMARK_CAPTURE(SwitchCost, s3_high_banks, Path::s3_high_banks);
BENCHMARK_CAPTURE(SwitchCost, ncr_separate, Path::ncr_separate);
BENCHMARK_CAPTURE(SwitchCost, mxic_separate, Path::mxic_separate);
BENCHMARK_CAPTURE(SwitchCost, oak_separate, Path::oak_separate);
BENCHMARK_CAPTURE(SwitchCost, oak87_separate, Path::oak87_separate);
BENCHMARK_CAPTURE(SwitchCost, cirrus_vesa_bios, Path::cirrus_vesa_bios);
BENCHMARK_CAPTURE(SwitchCost, vesa_protected, Path::vesa_protected);
BENCHMARK_CAPTURE(SwitchCost, vesa_real_mode, Path::vesa_real_mode);
BENCHMARK_CAPTURE(SameBankCost, cirrus_dual, Path::cirrus_dual);
BENCHMARK_CAPTURE(SameBankCost, cirrus_single, Path::cirrus_single);
BENCHMARK_CAPTURE(SameBankCost, wd90c33_separate, Path::wd90c33_separate);
BENCHMARK_CAPTURE(SameBankCost, compaq_single, Path::compaq_single);
BENCHMARK_CAPTURE(SameBankCost, avance_separate, Path::avance_separate);
BENCHMARK_CAPTURE(SameBankCost, ahead_separate, Path::ahead_separate);
BENCHMARK_CAPTURE(SameBankCost, primus_separate, Path::primus_separate);
BENCHMARK_CAPTURE(SameBankCost, realtek_single, Path::realtek_single);
BENCHMARK_CAPTURE(SameBankCost, trident_sr0e, Path::trident_sr0e);
BENCHMARK_CAPTURE(SameBankCost, trident_ports, Path::trident_ports);
BENCHMARK_CAPTURE(SameBankCost, s3_high_banks, Path::s3_high_banks);
BENCHMARK_CAPTURE(SameBankCost, ncr_separate, Path::ncr_separate);
BENCHMARK_CAPTURE(SameBankCost, mxic_separate, Path::mxic_separate);
BENCHMARK_CAPTURE(SameBankCost, oak_separate, Path::oak_separate);
BENCHMARK_CAPTURE(SameBankCost, oak87_separate, Path::oak87_separate);
BENCHMARK_CAPTURE(SameBankCost, cirrus_vesa_bios, Path::cirrus_vesa_bios);
BENCHMARK_CAPTURE(SameBankCost, vesa_protected, Path::vesa_protected);
BENCHMARK_CAPTURE(SameBankCost, vesa_real_mode, Path::vesa_real_mode);

// Argument 0: 640 x 480, 1: 1024 x 768.
BENCHMARK_CAPTURE(FullScreenFill, cirrus_dual, Path::cirrus_dual)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, cirrus_single, Path::cirrus_single)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, wd90c33_separate, Path::wd90c33_separate)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, compaq_single, Path::compaq_single)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, avance_separate, Path::avance_separate)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, ahead_separate, Path::ahead_separate)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, primus_separate, Path::primus_separate)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, realtek_single, Path::realtek_single)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, trident_sr0e, Path::trident_sr0e)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, trident_ports, Path::trident_ports)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, s3_high_banks, Path::s3_high_banks)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, ncr_separate, Path::ncr_separate)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, mxic_separate, Path::mxic_separate)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, oak_separate, Path::oak_separate)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, oak87_separate, Path::oak87_separate)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, cirrus_vesa_bios, Path::cirrus_vesa_bios)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, vesa_protected, Path::vesa_protected)->DenseRange(0, 1);
BENCHMARK_CAPTURE(FullScreenFill, vesa_real_mode, Path::vesa_real_mode)->DenseRange(0, 1);
BENCHMARK(PlainMemoryFill)->DenseRange(0, 1);

}  // namespace
