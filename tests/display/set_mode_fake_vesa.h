// A VESA BIOS whose every answer a test chooses, plugged into a virtual PC behind
// interrupt 10h AH = 4Fh. It serves the functions the library calls (4F00h, 4F01h, 4F02h,
// 4F03h, 4F05h, 4F06h, 4F07h, 4F0Ah), records each call, and can give the answers a broken
// BIOS gives: zero granularities, absurd scanline lengths, mode lists without an end.
//
// The information block's strings and the mode list lie in the RAM above the video BIOS
// (segment D000h), where a BIOS's own data would be. A mode set puts the VGA into mode 13h
// underneath, so the first 64 KB window at A0000h really shows video memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/bios/service_extension.h"
#include "machine/bios/video_bios.h"
#include "machine/cpu/callbacks.h"
#include "machine/memory/address_space.h"
#include "machine/virtual_pc.h"

namespace svga_test {

struct FakeMode {
  uint16_t number = 0x101;
  uint16_t attributes = 0x001F;  // supported, extended info, BIOS text, colour, graphics
  uint8_t window_a = 0x07;
  uint8_t window_b = 0x00;
  uint16_t granularity_kb = 64;
  uint16_t window_size_kb = 64;
  uint16_t segment_a = 0xA000;
  uint16_t segment_b = 0x0000;
  uint16_t width = 640;
  uint16_t height = 480;
  uint8_t bits = 8;
  uint32_t physical_base = 0;
};

struct VesaCall {
  uint16_t ax, bx, cx, dx;
};

class FakeVesaBios : public vpc::ServiceExtension {
 public:
  // Where the BIOS data (strings, mode list, protected-mode table) is placed.
  static constexpr uint16_t kDataSegment = 0xD000;
  static constexpr uint16_t kOemOffset = 0x0000;
  static constexpr uint16_t kVendorOffset = 0x0100;
  static constexpr uint16_t kProductOffset = 0x0200;
  static constexpr uint16_t kModeListOffset = 0x0400;
  static constexpr uint16_t kPmTableOffset = 0x0C00;

  explicit FakeVesaBios(vpc::VirtualPc& pc)
      : pc_(pc),
        window_callback_(pc_.callbacks().add(
            [this](vpc::CpuContext& cpu) {
              const svga::CpuRegisters& regs = cpu.regs;
              pm_window_calls.push_back({0x4F05, Low(regs.ebx), Low(regs.ecx), Low(regs.edx)});
              windowControl(cpu.regs);
            },
            vpc::CallbackReturn::registers)) {
    pc_.videoBios().setVesaBios(this);
    // The set-window entry calls back into this BIOS (callback instruction, RET); the
    // display-start and palette entries are bare RETs.
    pm_table = {6,
                0,
                11,
                0,
                12,
                0,
                0x0F,
                0x0B,
                uint8_t(window_callback_),
                uint8_t(window_callback_ >> 8),
                0xC3,
                0xC3,
                0xC3};
  }
  ~FakeVesaBios() override { pc_.videoBios().setVesaBios(nullptr); }
  FakeVesaBios(const FakeVesaBios&) = delete;
  FakeVesaBios& operator=(const FakeVesaBios&) = delete;

  // 4F00h.
  bool present = true;
  uint16_t version = 0x0200;
  std::string oem = "Fake VESA BIOS";
  std::string vendor = "Vendor";
  std::string product = "Product";
  uint32_t capabilities = 0x1;
  uint16_t total_memory_64k = 16;
  std::vector<uint16_t> mode_list = {0x101};
  bool terminate_list = true;
  // Far pointer of the mode list; 0 puts it at kDataSegment:kModeListOffset.
  uint32_t mode_list_pointer = 0;

  // 4F01h / 4F02h.
  std::vector<FakeMode> modes = {FakeMode{}};
  int set_mode_failures = 0;  // this many 4F02h calls fail, then they work
  uint16_t current_mode = 0x0003;

  // 4F06h. `scanline_answer` is AX of every 4F06h call (AL other than 4Fh: unsupported).
  uint16_t scanline_answer = 0x004F;
  // CX reported by "get" (BL = 1); 0 reports the width last set, or the mode's width.
  uint16_t reported_width = 0;

  // 4F07h.
  uint16_t display_start_answer = 0x004F;
  uint16_t reported_start_x = 0;
  uint16_t reported_start_y = 0;

  // 4F05h: the bank each window shows (BH = 0 sets it, BH = 1 reports it).
  uint16_t window_banks[2] = {0, 0};

  // 4F0Ah.
  bool protected_mode_interface = false;
  std::vector<uint8_t> pm_table;

  std::vector<VesaCall> calls;
  std::vector<VesaCall> pm_window_calls;  // through the protected-mode set-window entry

  std::vector<VesaCall> callsOf(uint16_t function) const {
    std::vector<VesaCall> found;
    for (const VesaCall& call : calls) {
      if (call.ax == function) found.push_back(call);
    }
    return found;
  }

  bool handle(vpc::CpuContext& cpu) override {
    svga::CpuRegisters& regs = cpu.regs;
    const VesaCall call{Low(regs.eax), Low(regs.ebx), Low(regs.ecx), Low(regs.edx)};
    calls.push_back(call);
    if (!present) return true;  // AX unchanged: no VESA BIOS
    const uint32_t buffer = uint32_t{regs.es} * 16 + Low(regs.edi);
    switch (call.ax) {
      case 0x4F00: return controllerInfo(regs, buffer);
      case 0x4F01: return modeInfo(regs, call.cx, buffer);
      case 0x4F02: return setMode(regs, call.bx);
      case 0x4F03:
        Answer(regs, 0x004F);
        SetLow(regs.ebx, current_mode);
        return true;
      case 0x4F05: windowControl(regs); return true;
      case 0x4F06: return scanline(regs, call);
      case 0x4F07: return displayStart(regs, call);
      case 0x4F0A: return protectedModeTable(cpu);
      default: return true;
    }
  }

  const FakeMode* find(uint16_t number) const {
    for (const FakeMode& mode : modes) {
      if (mode.number == number) return &mode;
    }
    return nullptr;
  }

 private:
  static uint16_t Low(uint32_t value) { return static_cast<uint16_t>(value); }
  static void SetLow(uint32_t& reg, uint16_t value) { reg = (reg & 0xFFFF0000u) | value; }
  static void Answer(svga::CpuRegisters& regs, uint16_t ax) { SetLow(regs.eax, ax); }

  vpc::AddressSpace& memory() { return pc_.memory(); }
  void writeWord(uint32_t linear, uint16_t value) { memory().writeWord(linear, value); }
  void writeDword(uint32_t linear, uint32_t value) { memory().writeDword(linear, value); }
  void writeText(uint32_t linear, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
      memory().writeByte(linear + uint32_t(i), uint8_t(text[i]));
    memory().writeByte(linear + uint32_t(text.size()), 0);
  }
  static uint32_t Far(uint16_t segment, uint16_t offset) {
    return (uint32_t{segment} << 16) | offset;
  }
  static uint32_t Linear(uint16_t segment, uint16_t offset) {
    return uint32_t{segment} * 16 + offset;
  }

  bool controllerInfo(svga::CpuRegisters& regs, uint32_t buffer) {
    for (uint32_t i = 0; i < 512; ++i) memory().writeByte(buffer + i, 0);
    writeText(buffer, "VESA");
    writeWord(buffer + 4, version);
    writeText(Linear(kDataSegment, kOemOffset), oem);
    writeDword(buffer + 6, Far(kDataSegment, kOemOffset));
    writeDword(buffer + 10, capabilities);
    const uint32_t list =
        mode_list_pointer != 0 ? mode_list_pointer : Far(kDataSegment, kModeListOffset);
    for (size_t i = 0; i < mode_list.size(); ++i) {
      const uint32_t offset = ((list & 0xFFFF) + uint32_t(i) * 2) & 0xFFFF;
      writeWord((list >> 16) * 16 + offset, mode_list[i]);
    }
    if (terminate_list) {
      const uint32_t offset = ((list & 0xFFFF) + uint32_t(mode_list.size()) * 2) & 0xFFFF;
      writeWord((list >> 16) * 16 + offset, 0xFFFF);
    }
    writeDword(buffer + 14, list);
    writeWord(buffer + 18, total_memory_64k);
    writeText(Linear(kDataSegment, kVendorOffset), vendor);
    writeText(Linear(kDataSegment, kProductOffset), product);
    writeDword(buffer + 22, Far(kDataSegment, kVendorOffset));
    writeDword(buffer + 26, Far(kDataSegment, kProductOffset));
    Answer(regs, 0x004F);
    return true;
  }

  bool modeInfo(svga::CpuRegisters& regs, uint16_t number, uint32_t buffer) {
    const FakeMode* mode = find(number);
    if (mode == nullptr) {
      Answer(regs, 0x014F);
      return true;
    }
    for (uint32_t i = 0; i < 256; ++i) memory().writeByte(buffer + i, 0);
    writeWord(buffer + 0, mode->attributes);
    memory().writeByte(buffer + 2, mode->window_a);
    memory().writeByte(buffer + 3, mode->window_b);
    writeWord(buffer + 4, mode->granularity_kb);
    writeWord(buffer + 6, mode->window_size_kb);
    writeWord(buffer + 8, mode->segment_a);
    writeWord(buffer + 10, mode->segment_b);
    writeWord(buffer + 16, mode->width);
    writeWord(buffer + 18, mode->width);
    writeWord(buffer + 20, mode->height);
    memory().writeByte(buffer + 25, mode->bits);
    writeDword(buffer + 40, mode->physical_base);
    Answer(regs, 0x004F);
    return true;
  }

  bool setMode(svga::CpuRegisters& regs, uint16_t bits) {
    const uint16_t number = bits & 0x3FFF;
    if (number < 0x100) {
      pc_.videoBios().setMode(static_cast<uint8_t>(number));
      current_mode = number;
      Answer(regs, 0x004F);
      return true;
    }
    const FakeMode* mode = find(number);
    if (mode == nullptr || set_mode_failures > 0) {
      if (set_mode_failures > 0) --set_mode_failures;
      Answer(regs, 0x014F);
      return true;
    }
    pc_.videoBios().setMode(0x13 | 0x80);
    current_mode = number;
    logical_width_ = mode->width;
    Answer(regs, 0x004F);
    return true;
  }

  bool scanline(svga::CpuRegisters& regs, const VesaCall& call) {
    Answer(regs, scanline_answer);
    if (scanline_answer != 0x004F) return true;
    if ((call.bx & 0xFF) == 0) logical_width_ = call.cx;
    const uint16_t width = reported_width != 0 ? reported_width : logical_width_;
    SetLow(regs.ecx, width);
    SetLow(regs.ebx, width);  // bytes per scanline of an 8-bit mode
    SetLow(regs.edx, total_memory_64k != 0 && width != 0
                         ? static_cast<uint16_t>(uint32_t{total_memory_64k} * 65536 / width)
                         : 0);
    return true;
  }

  bool displayStart(svga::CpuRegisters& regs, const VesaCall& call) {
    Answer(regs, display_start_answer);
    if ((call.bx & 0xFF) == 1 && display_start_answer == 0x004F) {
      SetLow(regs.ecx, reported_start_x);
      SetLow(regs.edx, reported_start_y);
    }
    return true;
  }

  void windowControl(svga::CpuRegisters& regs) {
    const uint16_t bx = Low(regs.ebx);
    const int window = bx & 1;
    if ((bx >> 8) == 1) {
      SetLow(regs.edx, window_banks[window]);
    } else {
      window_banks[window] = Low(regs.edx);
    }
    Answer(regs, 0x004F);
  }

  bool protectedModeTable(vpc::CpuContext& cpu) {
    if (!protected_mode_interface) return true;
    for (size_t i = 0; i < pm_table.size(); ++i) {
      memory().writeByte(Linear(kDataSegment, kPmTableOffset) + uint32_t(i), pm_table[i]);
    }
    cpu.regs.es = kDataSegment;
    SetLow(cpu.regs.edi, kPmTableOffset);
    SetLow(cpu.regs.ecx, static_cast<uint16_t>(pm_table.size()));
    Answer(cpu.regs, 0x004F);
    return true;
  }

  vpc::VirtualPc& pc_;
  uint16_t window_callback_;
  uint16_t logical_width_ = 640;
};

}  // namespace svga_test
