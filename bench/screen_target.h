// Drawing targets on the virtual PC for the drawing benchmark: a VESA 256-colour mode set
// by the library itself (InitGraphics, SetS8Mode) on a card of the machine's catalogue,
// drawn into through the card's linear framebuffer, its 64 KB windows or its windows in
// 4 KB steps. Header only: the benchmark directory builds one program per *_bench.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "machine/virtual_pc.h"
#include "svga/modes/library_state.h"
#include "svga/banking/vesa_bank_routines.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/close_graphics.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/platform/machine.h"

namespace bench {

enum class ScreenAccess {
  framebuffer,  // "vesa": VBE 2.0, the framebuffer mapped through DPMI 0800h
  windows_64k,  // "vesa" without the framebuffer option: one 64 KB window, 64 KB steps, 4F0Ah
  windows_4k,   // "vesa-1window-4k": one 64 KB window in 4 KB steps, 4F05h through int 10h
};

// One machine with the library attached and a mode set, for as long as it lives.
class ScreenSession {
 public:
  ScreenSession(ScreenAccess access, int32_t width, int32_t height, std::string& error) {
    svga::gs = svga::GraphicsState{};
    vpc::MachineConfig config;
    config.card = access == ScreenAccess::windows_4k ? "vesa-1window-4k" : "vesa";
    pc_ = vpc::VirtualPc::Create(config, error);
    if (!pc_) return;
    svga::ResetLibraryState();
    svga::AttachMachine(pc_.get());
    svga::gs.lib_flags |= svga::kLibSkipBenchmark;
    if (access == ScreenAccess::framebuffer) svga::gs.lib_flags |= svga::kLibUseLinearFramebuffer;
    if (svga::InitGraphics() != svga::kInitDone) {
      error = "InitGraphics failed";
      return;
    }
    const int32_t mode = width == 640 ? 0x101 : 0x105;
    if (svga::SetS8Mode(mode, 0) != svga::kSetModeDone) {
      error = "SetS8Mode failed";
      return;
    }
    mode_set_ = true;
    error = Mismatch(access, width, height);
    // The first touch of the framebuffer hands video memory over from the windows (a page
    // fault and a copy); done here so that no timed iteration pays for it.
    if (error.empty()) svga::gs.routines.putPixel(0, 0, 0);
  }
  ~ScreenSession() {
    if (mode_set_) svga::CloseGraphics();
    svga::AttachMachine(nullptr);
    svga::gs = svga::GraphicsState{};
  }
  ScreenSession(const ScreenSession&) = delete;
  ScreenSession& operator=(const ScreenSession&) = delete;

 private:
  // The workloads address rows W bytes apart, and each target must be the access it names.
  static std::string Mismatch(ScreenAccess access, int32_t width, int32_t height) {
    const svga::GraphicsState& gs = svga::gs;
    if (gs.physx != width || gs.physy != height || gs.bpr != width) {
      return "the mode is not " + std::to_string(width) + "x" + std::to_string(height) +
             " with rows of " + std::to_string(width) + " bytes";
    }
    const bool linear = (gs.lib_flags & svga::kLibLinearFramebuffer) != 0;
    switch (access) {
      case ScreenAccess::framebuffer:
        if (!linear) return "the linear framebuffer is not in use";
        break;
      case ScreenAccess::windows_64k:
        if (linear || gs.bank_granularity != 65536 || gs.bank_size != 65536 ||
            gs.writeBankPtr != svga::vesaWindowA) {
          return "not one 64 KB window in 64 KB steps through the protected-mode interface";
        }
        break;
      case ScreenAccess::windows_4k:
        if (linear || gs.bank_granularity != 4096 || gs.bank_size != 65536) {
          return "not one 64 KB window in 4 KB steps";
        }
        break;
    }
    return {};
  }

  std::unique_ptr<vpc::VirtualPc> pc_;
  bool mode_set_ = false;
};

// The session as the drawing benchmark's targets hand it out, or null with `error` set.
inline std::shared_ptr<void> OpenScreen(ScreenAccess access, int32_t width, int32_t height,
                                        std::string& error) {
  auto session = std::make_shared<ScreenSession>(access, width, height, error);
  if (!error.empty()) return nullptr;
  return session;
}

}  // namespace bench
