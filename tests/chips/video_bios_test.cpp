// The video BIOS call helpers: which registers go in, where the answers land.
#include "svga/chips/video_bios.h"

#include <gtest/gtest.h>

#include "chip_fixture.h"
#include "machine/cards/vga_card.h"

namespace chips_test {
namespace {

// on_video_interrupt plays the BIOS: it gets the register block of the call and may write answers
// into it. video_calls holds the registers as they were sent, before those answers.
class VideoBiosTest : public ChipTest {
 protected:
  VideoBiosTest() { attach(vpc::CreateVgaCard(256), 256); }
};

TEST_F(VideoBiosTest, CallTakesItsRegistersFromTheInImage) {
  // The values stand in the order AX, BX, CX, DX, SI, DI. The 0x1111 for AX never reaches the
  // BIOS, because the function number passed to the call takes its place.
  svga::VideoRegsIn = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666};
  bench().on_video_interrupt = [](svga::RealModeCallStruct& call) {
    call.eax = 0xA0A0;
    call.ebx = 0xB0B0;
    call.edi = 0xD1D1;
  };
  EXPECT_EQ(svga::videoBiosCall(0x5F00), 0xA0A0);
  ASSERT_EQ(bench().video_calls.size(), 1u);
  const svga::RealModeCallStruct& sent = bench().video_calls[0];
  EXPECT_EQ(sent.eax, 0x5F00u);
  EXPECT_EQ(sent.ebx, 0x2222u);
  EXPECT_EQ(sent.ecx, 0x3333u);
  EXPECT_EQ(sent.edx, 0x4444u);
  EXPECT_EQ(sent.esi, 0x5555u);
  EXPECT_EQ(sent.edi, 0x6666u);
  EXPECT_EQ(svga::VideoRegsOut.ax, 0xA0A0u);
  EXPECT_EQ(svga::VideoRegsOut.bx, 0xB0B0u);
  // The handler leaves CX alone, so the Out image shows the value that was sent.
  EXPECT_EQ(svga::VideoRegsOut.cx, 0x3333u);
  EXPECT_EQ(svga::VideoRegsOut.di, 0xD1D1u);
  // Only AX is copied back into the In image.
  EXPECT_EQ(svga::VideoRegsIn.ax, 0xA0A0u);
  EXPECT_EQ(svga::VideoRegsIn.bx, 0x2222u);
  EXPECT_EQ(svga::VideoRegsIn.di, 0x6666u);
}

TEST_F(VideoBiosTest, BufferCallPointsEsDiAtTheBuffer) {
  struct Case {
    uint32_t linear;  // 0: no buffer
    uint16_t es, di;
  };
  // The segment is the linear address divided by 16 and the offset is the remainder: 0x12345
  // becomes 1234:0005. A null buffer gives 0000:0000.
  for (const Case& c :
       {Case{0x12345, 0x1234, 0x0005}, Case{0x9FFF0, 0x9FFF, 0x0000}, Case{0, 0, 0}}) {
    bench().video_calls.clear();
    bench().on_video_interrupt = [](svga::RealModeCallStruct& call) {
      call.eax = 0x004F;
      call.esi = 0x0777;
    };
    void* buffer = c.linear != 0 ? bench().memoryBase() + c.linear : nullptr;
    svga::videoBiosCallBuf(0x4F01, 0x0101, 0x0002, 0x0003, buffer);
    ASSERT_EQ(bench().video_calls.size(), 1u);
    const svga::RealModeCallStruct& sent = bench().video_calls[0];
    EXPECT_EQ(sent.eax, 0x4F01u);
    EXPECT_EQ(sent.ebx, 0x0101u);
    EXPECT_EQ(sent.ecx, 0x0002u);
    EXPECT_EQ(sent.edx, 0x0003u);
    EXPECT_EQ(sent.es, c.es);
    EXPECT_EQ(sent.edi, c.di);
    EXPECT_EQ(svga::VideoRegsIn.ax, 0x004Fu);
    // This call also brings SI back into the In image, where videoBiosCall brings back AX alone.
    EXPECT_EQ(svga::VideoRegsIn.si, 0x0777u);
    EXPECT_EQ(svga::VideoRegsIn.bx, 0x0101u);
  }
}

TEST_F(VideoBiosTest, VesaModeSetSucceedsOnlyWith004F) {
  struct Case {
    uint32_t returned_ax;
    bool success;
  };
  // AL = 4Fh says that the function is supported and AH = 0 that it worked. 0x014F is a supported
  // call that failed, and 0x4F02 is AX returned as it was sent, as from a BIOS without VESA
  // support.
  for (const Case& c : {Case{0x004F, true}, Case{0x014F, false}, Case{0x4F02, false}}) {
    bench().video_calls.clear();
    bench().on_video_interrupt = [ax = c.returned_ax](svga::RealModeCallStruct& call) {
      call.eax = ax;
    };
    EXPECT_EQ(svga::vesaSetMode(0x101), c.success);
    ASSERT_EQ(bench().video_calls.size(), 1u);
    EXPECT_EQ(bench().video_calls[0].eax, 0x4F02u);
    EXPECT_EQ(bench().video_calls[0].ebx, 0x0101u);
  }
  bench().video_calls.clear();
  bench().on_video_interrupt = nullptr;
  svga::setTextMode();
  ASSERT_EQ(bench().video_calls.size(), 1u);
  // AH = 00h sets a mode and AL = 03h is the 80-column colour text mode.
  EXPECT_EQ(bench().video_calls[0].eax, 0x0003u);
}

TEST_F(VideoBiosTest, RealModeVectorComesFromDpmi0200) {
  uint32_t function = 0, vector = 0;
  // DPMI function 0200h takes the interrupt number in BL and returns the vector as CX:DX. The
  // request is therefore compared in AX and BL only, with the upper bits masked off.
  bench().on_dpmi_interrupt = [&](svga::CpuRegisters& regs) {
    function = regs.eax & 0xFFFF;
    vector = regs.ebx & 0xFF;
    regs.ecx = 0xC000;
    regs.edx = 0x1234;
  };
  uint16_t segment = 0, offset = 0;
  svga::getRealModeVector(0x10, segment, offset);
  EXPECT_EQ(function, 0x0200u);
  EXPECT_EQ(vector, 0x10u);
  EXPECT_EQ(segment, 0xC000);
  EXPECT_EQ(offset, 0x1234);
}

}  // namespace
}  // namespace chips_test
