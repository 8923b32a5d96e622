// A detected chip on its card, in a 256-colour display (BIOS mode 13h registers: the 64 KB
// window at A0000h, doubleword addressing), ready for SetBankingMethod. Video memory holds
// a pattern with a distinct byte at nearly every offset, and the DAC a palette with a
// distinct colour per index, so a rendered pixel tells which video-memory byte it shows.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>

#include "chip_fixture.h"
#include "machine/cards/catalogue.h"
#include "machine/render/renderer.h"
#include "svga/chips/chip_driver.h"
#include "svga/modes/library_state.h"
#include "svga/chips/detect_chipset.h"
#include "svga/core/graphics_state.h"

namespace chips_test {

// The byte the pattern holds at a video-memory offset.
inline uint8_t PatternAt(uint32_t offset) {
  return static_cast<uint8_t>((offset * 2654435761u) >> 24);
}

inline std::array<uint8_t, 3> ColourOfIndex(uint8_t index) {
  return {static_cast<uint8_t>(index & 0x3F), static_cast<uint8_t>(index >> 6), 0};
}

class BankTest : public ChipTest {
 protected:
  BankTest() { svga::ResetLibraryState(); }
  ~BankTest() override { svga::ResetLibraryState(); }

  // The card with `vram_kb` (0: its default), detected; total_vram as InitGraphics finds
  // it.
  ChipBench& start(const char* card_name, uint32_t vram_kb = 0) {
    const vpc::CardEntry* entry = vpc::FindCard(card_name);
    EXPECT_NE(entry, nullptr) << card_name;
    vram_bytes_ = (vram_kb != 0 ? vram_kb : entry->default_vram_kb) * 1024;
    ChipBench& machine = attach(entry->create(vram_bytes_ / 1024), vram_bytes_ / 1024);
    machine.core().loadStandardMode(0x13);
    for (int index = 0; index < 256; ++index) {
      machine.core().dac().setEntry(index, ColourOfIndex(static_cast<uint8_t>(index)));
    }
    uint8_t* bytes = machine.core().memory().videoMemory().data();
    for (uint32_t offset = 0; offset < vram_bytes_; ++offset) bytes[offset] = PatternAt(offset);
    EXPECT_EQ(svga::DetectChipset(), 1) << card_name;
    svga::gs.total_vram = static_cast<int32_t>(vram_bytes_);
    machine.log.clear();
    return machine;
  }

  uint32_t vramBytes() const { return vram_bytes_; }

  uint8_t videoByte(uint32_t offset) {
    bench().core().memory().synchronize();
    return bench().core().memory().videoMemory().read(offset);
  }
  void setVideoByte(uint32_t offset, uint8_t value) {
    bench().core().memory().synchronize();
    bench().core().memory().videoMemory().write(offset, value);
  }

  vpc::DisplaySnapshot display() { return bench().core().snapshot(); }
  vpc::Frame render() {
    vpc::AddressSpace& memory = bench().core().memory();
    memory.synchronize();
    return vpc::RenderFrame(bench().core().snapshot(),
                            std::span<const uint8_t>(memory.videoMemory().data(), vram_bytes_));
  }
  static std::array<uint8_t, 3> RenderedColour(uint8_t index) {
    const std::array<uint8_t, 3> dac = ColourOfIndex(index);
    return {vpc::DacComponentTo8Bit(dac[0]), vpc::DacComponentTo8Bit(dac[1]),
            vpc::DacComponentTo8Bit(dac[2])};
  }

 private:
  uint32_t vram_bytes_ = 0;
};

}  // namespace chips_test
