/*
 * Issues video BIOS interrupts in real mode and passes registers through two shared images.
 * videoBiosCall takes BX to DI from VideoRegsIn, whereas videoBiosCallBuf takes them as arguments
 * and then overwrites VideoRegsIn with the answers. A videoBiosCall after a buffer call therefore
 * starts with those answers unless the caller sets the registers again.
 */
#include "svga/chips/video_bios.h"

#include "svga/platform/addresses.h"
#include "svga/platform/real_mode.h"
#include "svga/platform/video_interrupt.h"

namespace svga {
namespace {

uint16_t Word(uint32_t value) { return static_cast<uint16_t>(value); }

}  // namespace

VideoRegs VideoRegsIn;
VideoRegs VideoRegsOut;

int videoBiosCall(int ax) {
  RealModeRegs in;
  in.ax = Word(ax);
  in.bx = Word(VideoRegsIn.bx);
  in.cx = Word(VideoRegsIn.cx);
  in.dx = Word(VideoRegsIn.dx);
  in.si = Word(VideoRegsIn.si);
  in.di = Word(VideoRegsIn.di);
  RealModeRegs out;
  RealModeInt(kVideoInterrupt, in, out);
  VideoRegsOut = {out.ax, out.bx, out.cx, out.dx, out.si, out.di};
  // Only AX is copied back, so BX to DI keep the caller's values for a repeated call.
  VideoRegsIn.ax = out.ax;
  return out.ax;
}

void videoBiosCallBuf(int ax, int bx, int cx, int dx, void* buffer) {
  // A buffer at linear 12345h is passed as 1234h:0005h.
  const uint32_t linear = buffer != nullptr ? PcLinearAddress(buffer) : 0;
  RealModeRegs in;
  in.ax = Word(ax);
  in.bx = Word(bx);
  in.cx = Word(cx);
  in.dx = Word(dx);
  in.di = Word(linear & 0x0F);
  SegmentRegs segments;
  segments.es = Word(linear >> 4);
  RealModeRegs out;
  RealModeIntSeg(kVideoInterrupt, in, out, segments);
  VideoRegsIn = {out.ax, out.bx, out.cx, out.dx, out.si, out.di};
}

bool vesaSetMode(int mode) {
  videoBiosCallBuf(vesa_bios::kSetMode, mode, 0, 0, nullptr);
  return Word(VideoRegsIn.ax) == vesa_bios::kAnswerOk;
}

void setTextMode() { videoBiosCall(kSetTextMode); }

}  // namespace svga
