// A virtual PC with a chosen card, driven the way a program drives the VESA BIOS: int 10h
// through DPMI 0300h with a buffer in DOS memory, and the window views at A0000h.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "machine/bios/video_interrupt.h"
#include "machine/cards/card.h"
#include "machine/memory/address_space.h"
#include "machine/memory/video_memory.h"
#include "machine/render/frame.h"
#include "machine/vga/vga_core.h"
#include "machine/virtual_pc.h"
#include "virtual_pc_test_support.h"

namespace vpc::testing {

inline constexpr uint16_t kVbeOk = vbe::kOk;
inline constexpr uint16_t kVbeFailed = vbe::kFailed;
inline constexpr uint16_t kVbeInvalidInMode = vbe::kInvalidInMode;

struct Vbe {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, es = 0, di = 0;
};

class VesaMachine {
 public:
  explicit VesaMachine(const std::string& card, uint32_t vram_kb = 0) {
    std::string error;
    MachineConfig config;
    config.card = card;
    config.vram_kb = vram_kb;
    pc = VirtualPc::Create(config, error);
    if (pc == nullptr) ADD_FAILURE() << error;
  }

  // INT 10h with AX = 4F00h + function; ES:DI defaults to the buffer.
  Vbe call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    svga::RealModeCallStruct regs{};
    regs.eax = ax;
    regs.ebx = bx;
    regs.ecx = cx;
    regs.edx = dx;
    regs.es = kBufferSegment;
    regs.edi = 0;
    EXPECT_TRUE(pc->simulateRealModeInterrupt(0x10, regs));
    return {uint16_t(regs.eax), uint16_t(regs.ebx), uint16_t(regs.ecx), uint16_t(regs.edx), regs.es,
            uint16_t(regs.edi)};
  }
  uint16_t setMode(uint16_t bx) { return call(0x4F02, bx).ax; }
  uint16_t setBank(int window, uint16_t bank) { return call(0x4F05, uint16_t(window), 0, bank).ax; }

  uint8_t byte(uint32_t linear) { return pc->memory().readByte(linear); }
  uint16_t word(uint32_t linear) { return pc->memory().readWord(linear); }
  uint32_t dword(uint32_t linear) { return pc->memory().readDword(linear); }
  uint8_t bufferByte(uint32_t offset) { return byte(kBuffer + offset); }
  uint16_t bufferWord(uint32_t offset) { return word(kBuffer + offset); }
  uint32_t bufferDword(uint32_t offset) { return dword(kBuffer + offset); }
  static uint32_t Linear(uint32_t far_pointer) {
    return (far_pointer >> 16) * 16 + (far_pointer & 0xFFFF);
  }
  std::string string(uint32_t far_pointer) {
    std::string text;
    for (uint32_t at = Linear(far_pointer); byte(at) != 0 && text.size() < 256; ++at)
      text += char(byte(at));
    return text;
  }
  void fillBuffer(uint8_t value, uint32_t size_bytes = 1024) {
    for (uint32_t at = 0; at < size_bytes; ++at) pc->memory().writeByte(kBuffer + at, value);
  }

  // A byte through the window views, as the program reaches them.
  void writeWindow(uint32_t linear, uint8_t value) {
    pc->hostAddress(linear, svga::MemoryAccess::write)[0] = value;
  }
  uint8_t readWindow(uint32_t linear) {
    return pc->hostAddress(linear, svga::MemoryAccess::read)[0];
  }
  // What video memory holds once the views are brought in.
  uint8_t videoByte(uint32_t offset) {
    pc->memory().synchronize();
    return pc->memory().videoMemory().read(offset);
  }
  void setVideoByte(uint32_t offset, uint8_t value) {
    pc->memory().synchronize();
    pc->memory().videoMemory().write(offset, value);
  }
  // The colour the DAC gives a pixel value, as the renderer shows it.
  std::array<uint8_t, 3> colourOf(uint8_t pixel) {
    const std::array<uint8_t, 3> entry = pc->vga().dac().entry(pixel);
    const auto eight = [](uint8_t component) {
      return uint8_t((component << 2) | (component >> 4));
    };
    return {eight(entry[0]), eight(entry[1]), eight(entry[2])};
  }

  static constexpr uint16_t kBufferSegment = 0x2000;
  static constexpr uint32_t kBuffer = kBufferSegment * 16;

  std::unique_ptr<VirtualPc> pc;
};

}  // namespace vpc::testing
