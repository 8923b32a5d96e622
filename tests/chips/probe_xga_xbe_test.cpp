// The XGA and XBE probes on the virtual PC: the fields the last adapter sets, the slots'
// setup mode and the interrupt flag around it, the DOS memory the XBE blocks take, and the
// XGA adapter routines and set-up on the adapter that was found.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fuzz/forwarding_machine.h"
#include "machine/cards/card.h"
#include "machine/cards/micro_channel.h"
#include "machine/cards/xga_adapter.h"
#include "machine/dos/dos_memory_arena.h"
#include "machine/dpmi/dpmi_host.h"
#include "machine/memory/address_space.h"
#include "machine/virtual_pc.h"
#include "svga/banking/bank_tracking.h"
#include "svga/chips/banking_method.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/detect_chipset.h"
#include "svga/chips/probes.h"
#include "svga/chips/video_bios.h"
#include "svga/chips/xga_routines.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/library_state.h"

namespace chips_test {
namespace {

using svga::chip_identity;

// What the probe did, in order, with the interrupt flag at the time and whether a slot was
// in setup mode just before and just after.
struct Event {
  enum Kind { in, out, bios } kind;
  uint32_t what;   // port, or AX of an interrupt 15h call
  uint32_t value;  // byte written or read, or BL of the call
  bool interrupts;
  bool setup_before;
  bool setup_after;
};

// The virtual PC seen through the library's machine interface, with every port access and
// system BIOS call recorded.
class RecordingMachine final : public fuzzing::ForwardingMachine {
 public:
  explicit RecordingMachine(vpc::VirtualPc& pc) : ForwardingMachine(pc), virtual_pc_(pc) {}
  std::vector<Event> events;

  uint8_t inByte(uint16_t port) override {
    const bool before = inSetup();
    const uint8_t value = virtual_pc_.inByte(port);
    events.push_back({Event::in, port, value, virtual_pc_.interruptFlag(), before, inSetup()});
    return value;
  }
  uint16_t inWord(uint16_t port) override {
    const uint8_t low = inByte(port);
    return uint16_t(low | inByte(uint16_t(port + 1)) << 8);
  }
  uint32_t inDword(uint16_t port) override {
    const uint16_t low = inWord(port);
    return low | uint32_t(inWord(uint16_t(port + 2))) << 16;
  }
  void outByte(uint16_t port, uint8_t value) override {
    const bool before = inSetup();
    const bool interrupts = virtual_pc_.interruptFlag();
    virtual_pc_.outByte(port, value);
    events.push_back({Event::out, port, value, interrupts, before, inSetup()});
  }
  void outWord(uint16_t port, uint16_t value) override {
    outByte(port, uint8_t(value));
    outByte(uint16_t(port + 1), uint8_t(value >> 8));
  }
  void outDword(uint16_t port, uint32_t value) override {
    outWord(port, uint16_t(value));
    outWord(uint16_t(port + 2), uint16_t(value >> 16));
  }
  bool simulateRealModeInterrupt(uint8_t vector, svga::RealModeCallStruct& call) override {
    const bool before = inSetup();
    const bool interrupts = virtual_pc_.interruptFlag();
    const uint32_t ax = call.eax & 0xFFFF;
    const uint32_t bl = call.ebx & 0xFF;
    const bool ran = virtual_pc_.simulateRealModeInterrupt(vector, call);
    if (vector == 0x15) events.push_back({Event::bios, ax, bl, interrupts, before, inSetup()});
    return ran;
  }

 private:
  bool inSetup() const {
    const vpc::MicroChannel* bus = virtual_pc_.card().microChannel();
    return bus != nullptr && bus->slotInSetup() >= 0;
  }
  vpc::VirtualPc& virtual_pc_;  // the forwarded-to machine, as the virtual PC it is
};

class XgaXbeTest : public ::testing::Test {
 protected:
  ~XgaXbeTest() override {
    svga::AttachMachine(nullptr);
    svga::ResetLibraryState();
  }

  RecordingMachine& start(const std::string& card) {
    std::string error;
    pc_ = vpc::VirtualPc::Create({card}, error);
    EXPECT_NE(pc_, nullptr) << error;
    machine_ = std::make_unique<RecordingMachine>(*pc_);
    svga::ResetLibraryState();
    svga::AttachMachine(machine_.get());
    return *machine_;
  }

  vpc::VirtualPc& pc() { return *pc_; }

  vpc::XgaAdapter& adapterInSlot(int slot) {
    auto* adapter = dynamic_cast<vpc::XgaAdapter*>(pc_->card().microChannel()->adapterIn(slot));
    EXPECT_NE(adapter, nullptr) << slot;
    return *adapter;
  }

 private:
  std::unique_ptr<vpc::VirtualPc> pc_;
  std::unique_ptr<RecordingMachine> machine_;
};

TEST_F(XgaXbeTest, TheLastAdapterFoundSetsTheFields) {
  struct Case {
    const char* card;
    int result, chip_id, ext_port, coprocessor_segment;
    uint32_t aperture;
  };
  for (const Case& c : {
           // The system board XGA: instance 6, ROM space 6, POS 4 = 02h.
           Case{"xga", 1, 380, 0x2160, 0xCDF0, 0x03800000},
           // An XGA-2 in slot 3: instance 1, ROM space 4, POS 4 = 04h.
           Case{"xga-2", 1, 381, 0x2110, 0xC9C8, 0x04400000},
           Case{"xga-8fd8", 1, 0, 0x2120, 0xCFD0, 0x06800000},
           // Both, the XGA-2 in slot 4 found last.
           Case{"xga-pair", 1, 381, 0x2110, 0xC9C8, 0x04400000},
           // No display on the cable: the I/O base stays, nothing else is set.
           Case{"xga-no-display", 0, 0, 0x2110, 0, 0},
           Case{"xbe", 1, 91, 0x2110, 0xC9C8, 0x04400000},
           Case{"xbe-pair", 1, 91, 0x2130, 0xCBD8, 0x08C00000},
       }) {
    SCOPED_TRACE(c.card);
    start(c.card);
    EXPECT_EQ(svga::DetectChipset(), c.result);
    EXPECT_EQ(chip_identity.ChipId, c.chip_id);
    EXPECT_EQ(chip_identity.ExtPort, c.ext_port);
    EXPECT_EQ(chip_identity.CoprocSegment, c.coprocessor_segment);
    EXPECT_EQ(chip_identity.ApertureBase, c.aperture);
  }
}

// Interrupts go off when a slot is put in setup mode and on again when it is released,
// for every slot the probe looks at, and at no other time.
TEST_F(XgaXbeTest, InterruptsAreOffOnlyWhileASlotIsInSetup) {
  RecordingMachine& machine = start("xga-pair");
  ASSERT_EQ(svga::ProbeXga(), 1);
  bool open = false;
  int windows = 0;
  int slots_seen_in_setup = 0;
  for (const Event& event : machine.events) {
    const bool request = (event.kind == Event::out && event.what == 0x94 && event.value == 0xDF) ||
                         (event.kind == Event::bios && event.what == 0xC401);
    const bool release = (event.kind == Event::out && event.what == 0x94 && event.value == 0xFF) ||
                         (event.kind == Event::bios && event.what == 0xC402);
    if (request) {
      EXPECT_FALSE(open) << "a second setup before the release";
      open = true;
      ++windows;
    }
    SCOPED_TRACE(::testing::Message() << std::hex << "event " << event.what << " " << event.value);
    EXPECT_EQ(event.interrupts, !open);
    if (event.setup_before || event.setup_after) {
      EXPECT_TRUE(open);
    }
    if (event.setup_after && request) ++slots_seen_in_setup;
    if (release) open = false;
  }
  EXPECT_FALSE(open);
  EXPECT_EQ(windows, 10) << "slots 0 to 9";
  EXPECT_EQ(slots_seen_in_setup, 9) << "the system board and slots 1-8; slot 9 does not exist";
  EXPECT_TRUE(pc().interruptFlag());
  EXPECT_EQ(pc().card().microChannel()->slotInSetup(), -1);
}

TEST_F(XgaXbeTest, ACallerWithInterruptsOffKeepsThemOff) {
  RecordingMachine& machine = start("xga");
  pc().setInterruptFlag(false);
  ASSERT_EQ(svga::ProbeXga(), 1);
  for (const Event& event : machine.events) EXPECT_FALSE(event.interrupts);
  EXPECT_FALSE(pc().interruptFlag());
}

TEST_F(XgaXbeTest, NoMicroChannelNoAdapterSetup) {
  RecordingMachine& machine = start("vga");
  EXPECT_EQ(svga::ProbeXga(), 0);
  ASSERT_EQ(machine.events.size(), 1u) << "the C400h call, answered with carry";
  EXPECT_EQ(machine.events[0].what, 0xC400u);
}

TEST_F(XgaXbeTest, XbeBlocksComeFromDosMemoryAndGoBack) {
  start("xbe-pair");
  vpc::DosMemoryArena& arena = pc().dpmi().arena();
  const uint32_t free_before = arena.largestFree();
  ASSERT_EQ(svga::ProbeXbe(), 1);
  EXPECT_EQ(arena.largestFree(), free_before);
  // Without DOS memory for the blocks the probe cannot ask the BIOS.
  svga::chip_identity = {};
  arena.setLimit(0);
  EXPECT_EQ(svga::ProbeXbe(), 0);
  EXPECT_EQ(chip_identity.ChipFamily, 0);
  arena.clearLimit();
}

TEST_F(XgaXbeTest, AdapterRoutinesProgramTheAdapterFound) {
  start("xga");
  ASSERT_EQ(svga::DetectChipset(), 1);
  vpc::XgaAdapter& adapter = adapterInSlot(0);
  EXPECT_EQ(adapter.interruptEnable(), 0x00) << "the probe turned its interrupts off";

  pc().outByte(0x2169, 0x0B);
  svga::xgaSetPixelMap(1024, 768, 8);
  const vpc::XgaPixelMap map = adapter.pixelMap();
  EXPECT_EQ(map.index, 1);
  EXPECT_EQ(map.base, chip_identity.ApertureBase);
  EXPECT_EQ(map.width, 1024);
  EXPECT_EQ(map.height, 768);
  EXPECT_EQ(map.format, 3);
  EXPECT_EQ(adapter.operatingMode(), 4);
  EXPECT_TRUE(adapter.apertureAtA0000());
  EXPECT_EQ(adapter.memoryAccessMode(), 0x03) << "Intel byte order, pixel size kept";
  svga::xgaSetPixelMap(640, 480, 16);
  EXPECT_EQ(adapter.pixelMap().format, 4);
  svga::xgaSetPixelMap(640, 480, 4);
  EXPECT_EQ(adapter.pixelMap().format, 2);

  svga::xgaSetPaletteEntryBlanked(0x105, 10, 20, 30);
  EXPECT_EQ(adapter.paletteEntry(5), (std::array<uint8_t, 3>{10, 20, 30}));
  EXPECT_EQ(adapter.registerValue(0x64), 0xFF) << "the mask back on";
  svga::xgaSetPaletteEntry(6, 1, 2, 3);
  EXPECT_EQ(adapter.paletteEntry(6), (std::array<uint8_t, 3>{1, 2, 3}));
}

TEST_F(XgaXbeTest, WaitStatusReturnsAtTheNextEvent) {
  for (int bit : {0, 1}) {
    SCOPED_TRACE(bit);
    start("xga-2");
    ASSERT_EQ(svga::DetectChipset(), 1);
    const uint64_t before = pc().clockTicks();
    svga::xgaWaitStatus(bit);
    const uint64_t waited = pc().clockTicks() - before;
    EXPECT_GT(waited, 0u);
    EXPECT_LE(waited, vpc::kPitHz / 60 + 100) << "within one frame";
    EXPECT_NE(pc().inByte(0x2115) & (1 << bit), 0);
  }
  // A waiting key ends the wait at once.
  start("xga-2");
  ASSERT_EQ(svga::DetectChipset(), 1);
  pc().pushKey({'x', 0x2D});
  const uint64_t before = pc().clockTicks();
  svga::xgaWaitStatus(0);
  EXPECT_LT(pc().clockTicks() - before, 100u);
}

TEST_F(XgaXbeTest, XgaSetupBanksThroughTheApertureIndex) {
  start("xga");
  ASSERT_EQ(svga::DetectChipset(), 1);
  svga::gs.total_vram = 1024 * 1024;
  svga::xgaSetPixelMap(1024, 768, 8);
  ASSERT_EQ(svga::SetBankingMethod(0), 0);
  EXPECT_EQ(svga::gs.bank_size, 0x10000);
  EXPECT_EQ(svga::gs.bank_granularity, 0x10000);
  EXPECT_EQ(svga::chip_driver.displayStartBits, 21);
  svga::setWriteBank(5);
  svga::gs.w_window[0x10] = 0x77;
  pc().inByte(0x3DA);
  EXPECT_EQ(adapterInSlot(0).apertureIndex(), 5);
  EXPECT_EQ(pc().memory().videoMemory().data()[5 * 0x10000 + 0x10], 0x77);

  svga::chip_driver.displayStartRoutine(0x123458);
  vpc::XgaAdapter& adapter = adapterInSlot(0);
  EXPECT_EQ(adapter.registerValue(0x40), 0x8B);
  EXPECT_EQ(adapter.registerValue(0x41), 0x46);
  EXPECT_EQ(adapter.registerValue(0x42), 0x02);
  svga::chip_driver.scanlineRoutine(1280);
  EXPECT_EQ(adapter.registerValue(0x44), 0xA0);
  EXPECT_EQ(adapter.registerValue(0x45), 0x00);
}

// The XBE set-up installs nothing, and nothing an earlier set-up left is taken up.
TEST_F(XgaXbeTest, XbeSetupKeepsTheActiveRoutines) {
  start("xbe");
  ASSERT_EQ(svga::DetectChipset(), 1);
  const svga::BankRoutine active = [](int32_t) {};
  svga::gs.writeBankPtr = svga::gs.readBankPtr = svga::gs.bothBankPtr = active;
  svga::chip_driver.chipWriteBank = svga::chip_driver.chipReadBank =
      svga::chip_driver.chipBothBanks = [](int32_t) { FAIL() << "a stale routine ran"; };
  ASSERT_EQ(svga::SetBankingMethod(0), 0);
  EXPECT_EQ(svga::gs.bothBankPtr, active);
  EXPECT_EQ(svga::gs.writeBankPtr, active);
}

}  // namespace
}  // namespace chips_test
