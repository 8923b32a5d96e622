#include "test/demonstration.h"

#include <cstdio>

#include "platform/addresses.h"
#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/real_mode.h"

namespace svgatest {
namespace {

constexpr int kVideoInterrupt = 0x10;
constexpr uint16_t kSetMode13 = 0x0013;  // AH 00h set mode, AL 13h: 320x200, 256 colours
constexpr uint16_t kSetMode03 = 0x0003;  // AH 00h set mode, AL 03h: 80x25 colour text
constexpr uint16_t kGetMode = 0x0F00;    // AH 0Fh: AL = current mode
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint32_t kGraphicsWindow = 0xA0000;

constexpr uint8_t kWhite = 15;
constexpr int kBarCount = 8;
constexpr int kBarWidth = kDemonstrationWidth / kBarCount;
constexpr uint8_t kFirstBar = 1;
constexpr int kRampSteps = 64;
constexpr int kRampStepWidth = kDemonstrationWidth / kRampSteps;
constexpr uint8_t kRedBlueRamp = 16;
constexpr uint8_t kGreyRamp = kRedBlueRamp + kRampSteps;
constexpr int kBarsEnd = 100;
constexpr int kRedBlueEnd = 150;

constexpr DacColour kBarColours[kBarCount] = {
    {63, 0, 0},  {0, 63, 0},  {0, 0, 63},   {0, 63, 63},
    {63, 0, 63}, {63, 63, 0}, {42, 42, 42}, {42, 21, 0},
};

bool OnDiagonal(int x, int y) {
  // One pixel per column from the top left to the bottom right corner, rounded.
  const int last_x = kDemonstrationWidth - 1;
  const int last_y = kDemonstrationHeight - 1;
  return y == (x * last_y + last_x / 2) / last_x;
}

int VideoBios(uint16_t ax) {
  svga::RealModeRegs regs;
  regs.ax = ax;
  return svga::RealModeInt(kVideoInterrupt, regs, regs);
}

}  // namespace

uint8_t DemonstrationPixel(int x, int y) {
  if (x == 0 || y == 0 || x == kDemonstrationWidth - 1 || y == kDemonstrationHeight - 1 ||
      OnDiagonal(x, y)) {
    return kWhite;
  }
  if (y < kBarsEnd) return static_cast<uint8_t>(kFirstBar + x / kBarWidth);
  if (y < kRedBlueEnd) return static_cast<uint8_t>(kRedBlueRamp + x / kRampStepWidth);
  return static_cast<uint8_t>(kGreyRamp + x / kRampStepWidth);
}

DacColour DemonstrationColour(uint8_t index) {
  if (index == kWhite) return {63, 63, 63};
  if (index >= kFirstBar && index < kFirstBar + kBarCount) return kBarColours[index - kFirstBar];
  if (index >= kRedBlueRamp && index < kRedBlueRamp + kRampSteps) {
    const auto step = static_cast<uint8_t>(index - kRedBlueRamp);
    return {static_cast<uint8_t>(63 - step), 0, step};
  }
  if (index >= kGreyRamp && index < kGreyRamp + kRampSteps) {
    const auto step = static_cast<uint8_t>(index - kGreyRamp);
    return {step, step, step};
  }
  return {};
}

int RunDemonstration() {
  std::printf("\nSVGA library demonstration: 320x200 in 256 colours (mode 13h)\n");
  std::printf("Press any key in the picture to return to text mode.\n");
  VideoBios(kSetMode13);
  if ((VideoBios(kGetMode) & 0xFF) != 0x13) {
    std::printf("\nThe video BIOS did not set mode 13h.\n");
    return 1;
  }
  // The DAC write index steps on by itself after each red, green, blue triple.
  svga::OutByte(kDacWriteIndex, 0);
  for (int index = 0; index < 256; ++index) {
    const DacColour colour = DemonstrationColour(static_cast<uint8_t>(index));
    svga::OutByte(kDacData, colour.red);
    svga::OutByte(kDacData, colour.green);
    svga::OutByte(kDacData, colour.blue);
  }
  // Mode 13h shows the first 64000 bytes of the window linearly; no port access until
  // the picture is written, so the pointer stays good.
  uint8_t* screen = svga::HostAddress(kGraphicsWindow, svga::MemoryAccess::write);
  if (!screen) {
    VideoBios(kSetMode03);
    std::printf("\nNo video memory at A0000h.\n");
    return 1;
  }
  for (int y = 0; y < kDemonstrationHeight; ++y) {
    for (int x = 0; x < kDemonstrationWidth; ++x) {
      screen[y * kDemonstrationWidth + x] = DemonstrationPixel(x, y);
    }
  }
  int key = svga::WaitKey();
  if (key == 0) key = 0x100 | svga::WaitKey();  // an extended key: its scan code follows
  VideoBios(kSetMode03);
  if (key >= 0x20 && key < 0x7F) {
    std::printf("Back in text mode after the key '%c'.\n", key);
  } else {
    std::printf("Back in text mode after the key %s%02Xh.\n", key > 0xFF ? "0, " : "", key & 0xFF);
  }
  return 0;
}

}  // namespace svgatest
