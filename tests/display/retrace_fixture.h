// The retrace timer's tests: a virtual PC on the virtual clock (the default card) in BIOS
// mode 13h, with the few GraphicsState fields the timer reads filled in as SetS8Mode
// would for the 320x200 mode; the library reset to its start-up state around each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "machine/cards/card.h"
#include "machine/clock.h"
#include "machine/memory/address_space.h"
#include "machine/render/frame.h"
#include "machine/vga/vga_core.h"
#include "machine/virtual_pc.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/library_state.h"
#include "svga/platform/machine.h"
#include "svga/platform/page_locking.h"
#include "svga/platform/ports.h"
#include "svga/platform/real_mode.h"
#include "svga/platform/registers.h"
#include "svga/timer/retrace_timer.h"

namespace svga_test {

class RetraceTest : public testing::Test {
 protected:
  void SetUp() override {
    svga::ResetLibraryState();
    std::string error;
    pc_ = vpc::VirtualPc::Create(vpc::MachineConfig{}, error);
    ASSERT_NE(pc_, nullptr) << error;
    svga::AttachMachine(pc_.get());
    SetMode13h();
  }

  void TearDown() override {
    svga::ResetLibraryState();
    svga::AttachMachine(nullptr);
  }

  // BIOS mode 13h, and the geometry SetS8Mode gives the 320x200 mode.
  void SetMode13h() {
    svga::RealModeRegs regs;
    regs.ax = 0x0013;
    svga::RealModeInt(0x10, regs, regs);
    svga::gs.cur_mode = 255;
    svga::gs.graph_on = 1;
    svga::gs.physx = svga::gs.logx = svga::gs.bpr = 320;
    svga::gs.physy = 200;
    svga::gs.vram_size = 65536;
    svga::gs.logy = svga::gs.vram_size / svga::gs.bpr;
    svga::gs.color_bits = 8;
  }

  uint8_t crtc(uint8_t index) const { return pc_->vga().reg(vpc::VgaUnit::crtc, index); }
  uint8_t attribute(uint8_t index) const { return pc_->vga().reg(vpc::VgaUnit::attribute, index); }
  // The BIOS data area's tick count at 46Ch.
  uint32_t biosTicks() const { return pc_->memory().readDword(0x46C); }
  double seconds() const { return double(pc_->clock().ticks()) / double(vpc::kPitHz); }
  // Mode 13h, as the CRTC and the clock select of the BIOS mode give it: 449 lines of
  // 800 dots at 25.175 MHz, 17024 PIT counts per frame.
  static constexpr double kFrameCounts = 449.0 * 800.0 * 1193182.0 / 25175000.0;

  // A picture in video memory: row r of the 320-wide screen in colour r + 1 (mod 256),
  // from offset 0 on for `rows` rows.
  void paintRows(int rows) {
    uint8_t* window = pc_->hostAddress(0xA0000, svga::MemoryAccess::write);
    for (int row = 0; row < rows; ++row)
      for (int x = 0; x < 320; ++x) window[row * 320 + x] = uint8_t(row + 1);
  }
  // A DAC in which every colour index has its own colour: red = index bits 0-5, green =
  // bits 6-7.
  void loadDistinctPalette() {
    svga::OutByte(0x3C8, 0);
    for (int index = 0; index < 256; ++index) {
      svga::OutByte(0x3C9, uint8_t(index & 0x3F));
      svga::OutByte(0x3C9, uint8_t(index >> 6));
      svga::OutByte(0x3C9, 0);
    }
  }
  // The colour index a rendered pixel shows, under loadDistinctPalette.
  static int shownIndex(const vpc::Frame& frame, int x, int y) {
    const std::array<uint8_t, 3> rgb = frame.pixel(x, y);
    return (rgb[0] >> 2) | ((rgb[1] >> 2) << 6);
  }

  std::unique_ptr<vpc::VirtualPc> pc_;
};

}  // namespace svga_test
