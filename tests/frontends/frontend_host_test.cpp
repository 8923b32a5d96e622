// The host the machine calls at key waits and polls, seen through DOS keyboard calls of a
// real virtual PC, with a recording display and scripted key sources.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontends/frontend_host.h"
#include "frontends/key_codes.h"
#include "frontends/png_file.h"
#include "machine/input/mouse_driver.h"
#include "machine/virtual_pc.h"

namespace frontends {
namespace {

namespace fs = std::filesystem;

// The two vectors grow together, so the same position in both describes one show() call.
class RecordingDisplay final : public Display {
 public:
  void show(const vpc::Frame& frame, ShowReason reason) override {
    reasons.push_back(reason);
    graphics.push_back(frame.graphics);
  }
  std::vector<ShowReason> reasons;
  std::vector<bool> graphics;
};

// Gives nothing for `quiet_waits` sleeps, then `keys`; ends after that when `then_end`.
class FakeKeySource final : public KeySource {
 public:
  FakeKeySource(int quiet_waits, std::vector<vpc::KeyStroke> keys, bool then_end)
      : quiet_waits_(quiet_waits), keys_(std::move(keys)), then_end_(then_end) {}
  // The keys are handed over once, and ended_ is set only together with them, so a source never
  // reports its end before its keys are out.
  void takeKeys(std::vector<vpc::KeyStroke>& keys) override {
    if (waits < quiet_waits_ || delivered_) return;
    keys.insert(keys.end(), keys_.begin(), keys_.end());
    delivered_ = true;
    ended_ = then_end_;
  }
  // Returns at once and only counts: the number of sleeps stands in for time, which keeps the
  // tests independent of the clock.
  void waitForInput(int) override { ++waits; }
  bool ended() const override { return ended_; }
  int waits = 0;

 private:
  int quiet_waits_;
  std::vector<vpc::KeyStroke> keys_;
  bool then_end_;
  bool delivered_ = false;
  bool ended_ = false;
};

// ASSERT_TRUE needs a function returning void, so a failed creation is recorded here and the null
// pointer still goes back to the caller.
std::unique_ptr<vpc::VirtualPc> MakePc() {
  std::string error;
  std::unique_ptr<vpc::VirtualPc> pc = vpc::VirtualPc::Create(vpc::MachineConfig{}, error);
  EXPECT_TRUE(pc) << error;
  return pc;
}

// INT 21h with AH = `function`; returns AL.
int Dos(vpc::VirtualPc& pc, uint8_t function) {
  svga::CpuRegisters regs;
  regs.eax = uint32_t{function} << 8;
  pc.softwareInterrupt(0x21, regs);
  return int(regs.eax & 0xFF);
}

// Waits until a key is there. An extended key takes two reads, a 0 and then its scan code.
int ReadKey(vpc::VirtualPc& pc) { return Dos(pc, 0x08); }
// Only asks whether a key is ready and leaves it for a later read.
bool KeyWaiting(vpc::VirtualPc& pc) { return Dos(pc, 0x0B) != 0; }

// A mode number below 256 leaves AH at 0, which selects the BIOS function that sets the mode.
void SetMode(vpc::VirtualPc& pc, uint8_t mode) {
  svga::CpuRegisters regs;
  regs.eax = mode;
  pc.softwareInterrupt(0x10, regs);
}

TEST(FrontendHost, ScriptAnswersEachWaitInOrderThenQ) {
  auto pc = MakePc();
  HostSetup setup;
  setup.script = ScriptSteps{KeyForCharacter('a'), kEnterKey, kUpKey};
  FrontendHost host(std::move(setup));
  pc->setHost(&host);
  // Three script steps give four bytes, as the up key reads as 0x00 and then 0x48. The two q at
  // the end show that the answer repeats once the script is used up.
  const std::vector<int> expected = {'a', 0x0D, 0x00, 0x48, 'q', 'q'};
  for (size_t read = 0; read < expected.size(); ++read) {
    EXPECT_EQ(ReadKey(*pc), expected[read]) << "read " << read;
  }
}

// The text wait must not use up a file number: after one text wait and two graphics waits,
// 0002.png exists and 0003.png does not.
TEST(FrontendHost, SnapshotsOnlyWhileAGraphicsModeIsOn) {
  char name[] = "/tmp/frontend_host_XXXXXX";
  const fs::path directory = mkdtemp(name);
  std::string error;
  std::unique_ptr<SnapshotWriter> snapshots = SnapshotWriter::Create(directory.string(), error);
  ASSERT_TRUE(snapshots) << error;
  auto pc = MakePc();
  RecordingDisplay display;
  HostSetup setup;
  setup.display = &display;
  setup.script = ScriptSteps{};
  setup.snapshots = snapshots.get();
  FrontendHost host(std::move(setup));
  pc->setHost(&host);

  ReadKey(*pc);  // text mode 03h
  EXPECT_FALSE(fs::exists(directory / "0001.png"));
  SetMode(*pc, 0x13);
  ReadKey(*pc);
  ReadKey(*pc);
  vpc::Frame frame;
  ASSERT_TRUE(ReadPng((directory / "0002.png").string(), frame, error)) << error;
  EXPECT_EQ(frame.width, 320);
  EXPECT_EQ(frame.height, 200);
  EXPECT_FALSE(fs::exists(directory / "0003.png"));
  EXPECT_FALSE(host.snapshotFailed());
  // The display is shown all three waits, including the text one that left no snapshot.
  EXPECT_EQ(display.reasons, std::vector<ShowReason>(3, ShowReason::key_wait));
  EXPECT_EQ(display.graphics, (std::vector<bool>{false, true, true}));
  fs::remove_all(directory);
}

TEST(FrontendHost, ScriptedMouseStepsReachTheDriverOnePerPollAndBeforeTheNextKey) {
  auto pc = MakePc();
  HostSetup setup;
  setup.script =
      ScriptSteps{ScriptStep::MouseMove(100, 50), ScriptStep::MouseButton(true, kLeftButton),
                  KeyForCharacter('a'), ScriptStep::MouseMove(3, 4),
                  ScriptStep::MouseButton(false, kLeftButton),
                  // Beyond the driver's limits (640x200 after its reset).
                  ScriptStep::MouseMove(32767, 32767)};
  FrontendHost host(std::move(setup));
  pc->setHost(&host);
  vpc::MouseDriver& driver = pc->mouseDriver();
  // Each poll takes one mouse step: the first only moves, so the button is still up, and the
  // second presses it. Neither reports a key, although 'a' comes next in the script.
  EXPECT_FALSE(KeyWaiting(*pc));
  EXPECT_EQ(driver.x(), 100);
  EXPECT_EQ(driver.y(), 50);
  EXPECT_EQ(driver.buttons(), 0);
  EXPECT_FALSE(KeyWaiting(*pc));
  EXPECT_EQ(driver.buttons(), kLeftButton);
  EXPECT_EQ(ReadKey(*pc), 'a');
  // The wait after the last key takes the rest of the mouse steps, then ends the script.
  EXPECT_EQ(ReadKey(*pc), 'q');
  EXPECT_EQ(driver.buttons(), 0);
  // The position is the last move held to the driver's limits, not (3,4), so a single key wait
  // took all three remaining steps.
  EXPECT_EQ(driver.x(), 639);
  EXPECT_EQ(driver.y(), 199);
}

TEST(FrontendHost, ScriptedPollsGiveAKeyOnlyAfterManyInARow) {
  auto pc = MakePc();
  HostSetup setup;
  setup.script = ScriptSteps{KeyForCharacter('x'), KeyForCharacter('y')};
  FrontendHost host(std::move(setup));
  pc->setHost(&host);
  // A flush loop (poll, read while waiting) sees no key and leaves the script alone.
  EXPECT_FALSE(KeyWaiting(*pc));
  // One poll was already made above. The poll that finds the key leaves the loop before it is
  // counted, hence the + 1 below: if the key came at the third poll, polls would be 2. The upper
  // bound ends the loop if no key ever comes.
  int polls = 1;
  while (!KeyWaiting(*pc) && polls < 10 * ScriptedKeys::kPollsPerKey) ++polls;
  EXPECT_EQ(polls + 1, ScriptedKeys::kPollsPerKey);
  // The successful poll did not consume 'x'. The read of 'y' then shows that a blocking read needs
  // no run of polls first.
  EXPECT_EQ(ReadKey(*pc), 'x');
  EXPECT_EQ(ReadKey(*pc), 'y');
}

TEST(FrontendHost, InteractiveWaitSleepsUntilASourceHasKeys) {
  auto pc = MakePc();
  RecordingDisplay display;
  FakeKeySource keys(3, {KeyForCharacter('k'), KeyForCharacter('l')}, false);
  HostSetup setup;
  setup.display = &display;
  setup.key_sources = {&keys};
  FrontendHost host(std::move(setup));
  pc->setHost(&host);
  EXPECT_EQ(ReadKey(*pc), 'k');
  // The source is empty until three sleeps have passed; the fourth look finds both keys, so there
  // is no further sleep.
  EXPECT_EQ(keys.waits, 3);
  EXPECT_EQ(ReadKey(*pc), 'l');  // already queued: no second key wait
  // The picture is shown once for the whole wait, not again after each sleep.
  EXPECT_EQ(display.reasons, std::vector<ShowReason>{ShowReason::key_wait});
}

TEST(FrontendHost, AClosedSourceGivesItsKeysThenQForEver) {
  const struct {
    const char* name;
    bool scripted;
  } cases[] = {{"interactive", false}, {"scripted", true}};
  for (const auto& test : cases) {
    auto pc = MakePc();
    // What a window does when it is closed.
    FakeKeySource window(0, {QuitKey(), kEscapeKey}, true);
    HostSetup setup;
    setup.key_sources = {&window};
    // The scripted case must give the same answers: 'a' is never read, because a source that has
    // ended overrides the script.
    if (test.scripted) setup.script = ScriptSteps{KeyForCharacter('a')};
    FrontendHost host(std::move(setup));
    pc->setHost(&host);
    EXPECT_EQ(ReadKey(*pc), 'q') << test.name;
    // The source's own keys come out in order, Escape included, before the repeated q takes over.
    EXPECT_EQ(ReadKey(*pc), 0x1B) << test.name;
    EXPECT_EQ(ReadKey(*pc), 'q') << test.name;
    EXPECT_EQ(ReadKey(*pc), 'q') << test.name;
  }
}

TEST(FrontendHost, ScriptedRunIgnoresKeysTypedIntoTheWindow) {
  auto pc = MakePc();
  // Unlike a closed window, this source does not end, so its 'z' must appear neither before the
  // script's key nor in place of the q after it.
  FakeKeySource window(0, {KeyForCharacter('z')}, false);
  HostSetup setup;
  setup.key_sources = {&window};
  setup.script = ScriptSteps{KeyForCharacter('a')};
  FrontendHost host(std::move(setup));
  pc->setHost(&host);
  EXPECT_EQ(ReadKey(*pc), 'a');
  EXPECT_EQ(ReadKey(*pc), 'q');
}

}  // namespace
}  // namespace frontends
