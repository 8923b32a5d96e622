// Every card of the catalogue: a card without a VESA personality answers no VESA call, and
// the BIOS of every card with one agrees with itself - the list, the mode information, the
// mode set, the picture, the windows and the logical width and display start it reports.
#include <gtest/gtest.h>

#include <bit>
#include <ostream>
#include <string>

#include "machine/cards/catalogue.h"
#include "vesa_fixture.h"

namespace vpc {

// Sits in vpc itself, outside the unnamed namespace: googletest finds it by argument-dependent
// lookup on CardEntry, and without it a failing case would print the raw bytes of the entry.
inline void PrintTo(const CardEntry& entry, std::ostream* out) { *out << entry.name; }

namespace {

using testing::kVbeOk;
using testing::VesaMachine;

class VesaCatalogueTest : public ::testing::TestWithParam<CardEntry> {};

// One window as the mode information block describes it: attribute byte 2 or 3, segment word 8 or
// 10. The index in the array is the window number handed to setBank.
struct Window {
  uint8_t attributes;
  uint16_t segment;
};

// Both windows on one bank, then every writable window writes and every readable window
// reads there: whichever window serves an address, it must show that bank.
void CheckWindowsAtBank(VesaMachine& machine, const Window (&windows)[2],
                        uint32_t granularity_bytes, uint16_t bank, uint8_t value) {
  // Positioning a window that lacks kWindowExists could fail the assertion, so it is skipped. A
  // failed assertion returns from this helper alone; the caller goes on with its next check.
  for (int window = 0; window < 2; ++window) {
    if (windows[window].attributes & kWindowExists) {
      ASSERT_EQ(machine.setBank(window, bank), kVbeOk);
    }
  }
  // Bank 1 at a granularity of 64 KB gives 0x10123; a window at segment A000h reaches that byte at
  // A0123h.
  const uint32_t offset = bank * granularity_bytes + 0x123;
  for (const Window& window : windows) {
    if ((window.attributes & (kWindowExists | kWindowWritable)) !=
        (kWindowExists | kWindowWritable))
      continue;
    machine.writeWindow(uint32_t(window.segment) * 16 + 0x123, value);
    EXPECT_EQ(machine.videoByte(offset), value) << "written through " << std::hex << window.segment;
  }
  // The byte to read is placed straight into video memory, one further on and with another value,
  // so the read check does not depend on the write check before it.
  machine.setVideoByte(offset + 1, uint8_t(value + 1));
  for (const Window& window : windows) {
    if ((window.attributes & (kWindowExists | kWindowReadable)) !=
        (kWindowExists | kWindowReadable))
      continue;
    EXPECT_EQ(machine.readWindow(uint32_t(window.segment) * 16 + 0x124), uint8_t(value + 1))
        << "read through " << std::hex << window.segment;
  }
}

TEST_P(VesaCatalogueTest, AnswersConsistently) {
  const CardEntry& entry = GetParam();
  VesaMachine machine{std::string(entry.name)};
  ASSERT_NE(machine.pc, nullptr);
  const VesaPersonality* personality = machine.pc->card().vesaPersonality();
  // Without VBE the call must come back with AX untouched; a BIOS that knows the function puts 4Fh
  // in AL.
  if (personality == nullptr) {
    EXPECT_EQ(machine.call(0x4F00).ax, 0x4F00);
    EXPECT_EQ(machine.call(0x4F02, 0x101).ax, 0x4F02);
    return;
  }
  const uint32_t vram = machine.pc->videoMemoryKb() * 1024;
  const uint32_t framebuffer = machine.pc->card().linearFramebufferBase();
  // The signature asks for the VBE 2 form of the answer and must be in place before the call,
  // since the answer lands in the same buffer.
  testing::WriteString(*machine.pc, VesaMachine::kBuffer, "VBE2");
  ASSERT_EQ(machine.call(0x4F00).ax, kVbeOk);
  EXPECT_EQ(machine.bufferWord(4), personality->version);
  // Memory is reported in blocks of 64 KB: 1 MB reads as 16.
  EXPECT_EQ(machine.bufferWord(18), vram / 0x10000);
  EXPECT_FALSE(machine.string(machine.bufferDword(6)).empty());

  std::vector<uint16_t> modes;
  // The whole list is copied before the loop below, whose 4F01h calls overwrite the buffer.
  for (uint32_t at = VesaMachine::Linear(machine.bufferDword(14));; at += 2) {
    const uint16_t mode = machine.word(at);
    if (mode == 0xFFFF) break;
    modes.push_back(mode);
    // A list that lacks its FFFFh end mark fails at the 256th entry instead of running on through
    // memory.
    ASSERT_LT(modes.size(), 256u) << "mode list without end";
  }
  EXPECT_FALSE(modes.empty());

  for (uint16_t mode : modes) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    ASSERT_EQ(machine.call(0x4F01, 0, mode).ax, kVbeOk);
    const uint16_t attributes = machine.bufferWord(0);
    EXPECT_EQ(attributes & 0x0B, 0x0B) << "listed, so supported, with colour and information";
    const uint16_t width = machine.bufferWord(18);
    const uint16_t height = machine.bufferWord(20);
    const uint8_t bits = machine.bufferByte(25);
    // What follows counts on one byte per pixel, so that a line's length in bytes equals its
    // width; other depths and the modes below 100h stop here.
    if (mode < 0x100 || bits != 8) continue;

    const uint16_t granularity_kb = machine.bufferWord(4);
    const uint16_t size_kb = machine.bufferWord(6);
    const Window windows[2] = {{machine.bufferByte(2), machine.bufferWord(8)},
                               {machine.bufferByte(3), machine.bufferWord(10)}};
    EXPECT_EQ(windows[0].attributes, personality->windows.a_attributes);
    EXPECT_EQ(windows[1].attributes, personality->windows.b_attributes);
    // Window sizes are in KB: the step is a power of two, no larger than the window, and the
    // window fits one real-mode segment.
    EXPECT_TRUE(std::has_single_bit(uint32_t(granularity_kb)));
    EXPECT_LE(granularity_kb, size_kb);
    EXPECT_LE(size_kb, 64);
    EXPECT_EQ(attributes & 0x10, 0x10);
    // Bit 7 must be set exactly when the card has a framebuffer address and its personality offers
    // linear access; either one alone is not enough.
    EXPECT_EQ((attributes & 0x80) != 0, framebuffer != 0 && personality->linear_framebuffer);
    if (attributes & 0x80) {
      EXPECT_EQ(machine.bufferDword(40), framebuffer);
    }
    EXPECT_EQ(machine.bufferWord(16), width);

    ASSERT_EQ(machine.setMode(mode), kVbeOk);
    EXPECT_EQ(machine.call(0x4F03).bx, mode);
    const Frame frame = machine.pc->renderFrame();
    EXPECT_TRUE(frame.graphics);
    EXPECT_EQ(frame.width, width);
    EXPECT_EQ(frame.height, height);
    const double refresh_hz = machine.pc->vga().timing().refreshHz();
    EXPECT_GT(refresh_hz, 55.0);
    EXPECT_LT(refresh_hz, 75.0);
    const testing::Vbe line = machine.call(0x4F06, 0x01);
    EXPECT_EQ(line.ax, kVbeOk);
    EXPECT_EQ(line.bx, width);
    // The number of whole lines that fit the memory: 1 MB at 640 bytes gives 1638, the part line
    // dropped.
    EXPECT_EQ(line.dx, vram / width);
    const testing::Vbe start = machine.call(0x4F07, 0x01);
    EXPECT_EQ(start.ax, kVbeOk);
    EXPECT_EQ(start.cx, 0);
    EXPECT_EQ(start.dx, 0);

    const uint32_t granularity_bytes = uint32_t(granularity_kb) * 1024;
    // With 1 MB and steps of 64 KB this is bank 15. Bank 1 shows that the window leaves the start
    // of memory, the last bank that it reaches the end, and the two values differ so that bytes
    // from the first pass cannot satisfy the second.
    const uint16_t last_bank = uint16_t(vram / granularity_bytes - 1);
    CheckWindowsAtBank(machine, windows, granularity_bytes, 1, 0x31);
    CheckWindowsAtBank(machine, windows, granularity_bytes, last_bank, 0x41);
  }
  // Leaving the last mode tested for text must also clear the graphics state the renderer sees.
  ASSERT_EQ(machine.setMode(0x03), kVbeOk);
  EXPECT_FALSE(machine.pc->renderFrame().graphics);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, VesaCatalogueTest,
                         ::testing::ValuesIn(CardCatalogue().begin(), CardCatalogue().end()),
                         [](const ::testing::TestParamInfo<CardEntry>& case_info) {
                           std::string name(case_info.param.name);
                           // Googletest allows letters, digits and underscores in a case name, so
                           // "a-b" becomes "a_b". Two cards whose names differ just in that
                           // character would collide.
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace vpc
