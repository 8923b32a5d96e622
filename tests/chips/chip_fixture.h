// Attaches a ChipBench with the card a test names, and clears the chip identity and the
// video BIOS register images around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "chip_bench.h"
#include "machine/cards/catalogue.h"
#include "svga/chips/chip_identity.h"
#include "svga/modes/library_state.h"
#include "svga/chips/video_bios.h"
#include "svga/platform/machine.h"

namespace chips_test {

class ChipTest : public ::testing::Test {
 protected:
  ChipTest() { Clear(); }
  ~ChipTest() override {
    svga::AttachMachine(nullptr);
    Clear();
  }

  ChipBench& attach(std::unique_ptr<vpc::Card> card, uint32_t vram_kb) {
    bench_ = std::make_unique<ChipBench>(std::move(card), vram_kb);
    svga::AttachMachine(bench_.get());
    svga::chip_identity.CrtcPort = 0x3D4;
    return *bench_;
  }

  // A card of the catalogue with its default video memory.
  ChipBench& attach(const char* card_name) {
    const vpc::CardEntry* entry = vpc::FindCard(card_name);
    EXPECT_NE(entry, nullptr) << card_name;
    return attach(entry->create(entry->default_vram_kb), entry->default_vram_kb);
  }

  ChipBench& bench() { return *bench_; }

 private:
  static void Clear() { svga::ResetLibraryState(); }

  std::unique_ptr<ChipBench> bench_;
};

}  // namespace chips_test
