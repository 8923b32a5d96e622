/*
 * Sets scanline length and display start on a VGA whose CRTC answers at the colour ports. A start
 * offset is split in two: the quotient goes to the CRTC start registers and the remainder to pixel
 * panning, written last. WriteCrtc keeps 8 bits of each value, so higher offset bits are dropped.
 */
#include "svga/chips/vga_crtc.h"

#include "svga/platform/ports.h"

namespace svga {
namespace {

constexpr uint16_t kCrtcIndexPort = 0x3D4;
constexpr uint16_t kInputStatusPort = 0x3DA;
constexpr uint16_t kAttributePort = 0x3C0;
constexpr uint8_t kPanningRegisterScreenOn = 0x33;
constexpr uint8_t kCrtcStartHigh = 0x0C;
constexpr uint8_t kCrtcStartLow = 0x0D;
constexpr uint8_t kCrtcOffset = 0x13;

void WriteCrtc(uint8_t index, uint32_t value) {
  OutWord(kCrtcIndexPort, static_cast<uint16_t>(index | ((value & 0xFF) << 8)));
}

}  // namespace

void WritePixelPanning(uint8_t panning) {
  (void)InByte(kInputStatusPort);
  OutByte(kAttributePort, kPanningRegisterScreenOn);
  OutByte(kAttributePort, panning);
}

void crtcOffsetK8(uint32_t width) { WriteCrtc(kCrtcOffset, width / 8); }

void crtcOffsetK4(uint32_t width) { WriteCrtc(kCrtcOffset, width / 4); }

void crtcStart19(uint32_t offset) {
  // Offset 12345h gives 24h in the high register, 68h in the low one and panning 5.
  WriteCrtc(kCrtcStartHigh, offset >> 11);
  WriteCrtc(kCrtcStartLow, offset >> 3);
  WritePixelPanning(static_cast<uint8_t>(offset & 7));
}

void crtcStart18(uint32_t offset) {
  WriteCrtc(kCrtcStartHigh, offset >> 10);
  WriteCrtc(kCrtcStartLow, offset >> 2);
  WritePixelPanning(static_cast<uint8_t>(offset & 3));
}

}  // namespace svga
