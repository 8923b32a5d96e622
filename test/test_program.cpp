/*
 * Runs one whole test session from hardware detection to the closing report. RunTestProgram
 * detects the chip and initialises the library first, because the identity text and the check for
 * usable banks read what detection found. The console answers travel in one Answers value to the
 * mode set and then to the three method calls, which run only once the mode is on. The tests share
 * the library's global state, so each one starts from what the one before it left.
 */
#include "test/test_program.h"

#include <cstdio>

#include "svga/svga.h"
#include "test/console_dialogue.h"
#include "test/program_texts.h"
#include "test/test_routines.h"
#include "test/visual_tests.h"

namespace svgatest {

using svga::gs;

namespace {

struct Answers {
  // An answer that is not a number keeps these: mode 0 becomes the default mode, and
  // method 0 keeps what detection found.
  int32_t mode = 0;
  int32_t scanline_method = kMethodDetected;
  int32_t display_offset_method = kMethodDetected;
  int32_t banking_method = 0;
};

// Read once per run, right after the mode is set, so UseRetraceTimer has to be called before
// RunTestProgram.
bool starts_retrace_timer = false;

}  // namespace

void UseRetraceTimer(bool on) { starts_retrace_timer = on; }

bool HasBankSwitchingForTests() {
  const svga::ChipIdentity& chip = svga::chip_identity;
  if (chip.chipSetup == nullptr) return false;
  // The XGA, XBE and IIT drivers switch no banks the tests could use.
  return chip.ChipFamily != svga::kFamilyXga && chip.ChipFamily != svga::kFamilyXbe &&
         chip.ChipFamily != svga::kFamilyIit;
}

bool ShowsGraphics() {
  if (!HasBankSwitchingForTests()) return false;
  // Set before InitGraphics, and it stays set after this function returns.
  svga::gs.lib_flags |= svga::kLibSkipBenchmark;
  svga::InitGraphics();
  for (const int32_t mode : {257, 259, 261}) {
    int32_t width = 0, height = 0, bits = 0;
    // One byte per pixel, multiplied in 64 bits: 640x480 needs 307200 bytes of vram_size.
    if (svga::GetModeInfo(mode, &width, &height, &bits) == 0 && width > 0 &&
        int64_t{width} * height <= svga::gs.vram_size) {
      return true;
    }
  }
  return false;
}

namespace {

Answers AskForModeAndMethods() {
  Answers answers;
  std::printf("\n\nSelect mode (257,259,261)  => ");
  ReadDecimalAnswer(answers.mode);
  // Negative answers fall back too: 255 becomes 257 while 256 stands. Higher numbers go on
  // unchecked, and SetS8Mode's result decides.
  if (answers.mode < kFirstVesaMode) answers.mode = kDefaultMode;
  std::printf("\nSelect scanline length method (0-Std, 1-K8, 2-K4) => ");
  ReadDecimalAnswer(answers.scanline_method);
  std::printf("\nSelect display offset method (0-Std, 1-19 bit, 2-18 bit) => ");
  ReadDecimalAnswer(answers.display_offset_method);
  std::printf("\nSelect banking method (0-Std, 1-Attempt 64kb banks, 2-Simplest possible) => ");
  ReadDecimalAnswer(answers.banking_method);
  return answers;
}

}  // namespace

int32_t RunGraphicsTests() {
  BankFillTest();
  DrawLineFan();
  ReadKey();
  VerticalFlipTest();
  ReadKey();
  DrawLineFan();
  ReadKey();
  HorizontalMirrorTest();
  ReadKey();
  // Stays raised through the panning and the memory test, which tries bank numbers up to 256.
  gs.max_bank = kUnlimitedBanks;
  LogicalWidthTest();
  ReadKey();
  HorizontalPanningTest();
  VerticalPanningTest();
  return ExtraMemTest();
}

int RunTestProgram() {
  svga::DetectChipset();
  svga::InitGraphics();
  PrintBanner();
  PrintIdentity();

  // No graphics tests ran: the memory test has no result, which prints as 0 kB.
  int32_t memory_test_bytes = kNoWrapFound;
  if (!HasBankSwitchingForTests()) {
    std::printf("\nThere are no protected mode routines for this card");
    ReadKey();
  } else {
    std::printf("\n\nProtected mode support exists.");
    const Answers answers = AskForModeAndMethods();
    std::printf("\nPress any key to start graphics\n");
    ReadKey();
    if (svga::SetS8Mode(answers.mode, 0) != svga::kSetModeDone) {
      std::printf("\nFailed setting graphics through VESA\n");
      ReadKey();
    } else {
      svga::ClearView(0);
      if (starts_retrace_timer) svga::StartRetraceTimer();
      svga::SetBankingMethod(answers.banking_method);
      ApplyScanlineMethod(answers.scanline_method);
      ApplyDisplayOffsetMethod(answers.display_offset_method);
      memory_test_bytes = RunGraphicsTests();
    }
  }

  // Runs on every path, even when no mode was set, and before PrintFindings, which reads the
  // fields closing leaves.
  svga::CloseGraphics();
  PrintFindings(memory_test_bytes);
  std::printf("\n\nAny key to exit\n");
  return ReadKey();
}

}  // namespace svgatest
