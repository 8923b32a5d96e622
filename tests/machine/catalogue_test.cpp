// The card catalogue: lookup by name, and what every row must give.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "machine/cards/catalogue.h"

namespace vpc {
namespace {

// Pins down the card catalogue: FindCard ignores letter case but accepts no shortened, extended or
// padded name, and the default card must be a row it can find. One test walks the whole catalogue,
// builds each row's card at its default memory size and checks the option ROM that the card
// offers, so a new row is covered without a test of its own.
TEST(Catalogue, FindsThePlainVga) {
  const CardEntry* entry = FindCard("vga");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->name, "vga");
  EXPECT_EQ(entry->description, "plain VGA (no SVGA extensions, no VESA BIOS)");
  EXPECT_EQ(entry->default_vram_kb, 256u);
  ASSERT_EQ(entry->vram_sizes_kb.size(), 1u);
  EXPECT_EQ(entry->vram_sizes_kb[0], 256u);
  // Comparing pointers shows that both spellings reach the same row.
  EXPECT_EQ(FindCard("VGA"), entry);
}

TEST(Catalogue, DefaultCardIsInTheCatalogue) {
  EXPECT_EQ(DefaultCardName(), "cirrus-gd5434");
  EXPECT_EQ(FindCard(DefaultCardName())->default_vram_kb, 2048u);
  EXPECT_NE(FindCard(DefaultCardName()), nullptr);
}

TEST(Catalogue, RejectsUnknownNames) {
  for (const char* name : {"", "vg", "vga2", "svga", " vga", "vga "}) {
    EXPECT_EQ(FindCard(name), nullptr) << '"' << name << '"';
  }
}

TEST(Catalogue, EveryRowIsUsable) {
  std::set<std::string> names;
  for (const CardEntry& entry : CardCatalogue()) {
    SCOPED_TRACE(std::string(entry.name));
    // insert reports false in second when the name is already in the set.
    EXPECT_TRUE(names.insert(std::string(entry.name)).second) << "duplicate name";
    for (char c : entry.name) EXPECT_FALSE(c >= 'A' && c <= 'Z');
    EXPECT_FALSE(entry.description.empty());
    // The default size must be one of the sizes that the row itself lists.
    bool default_listed = false;
    for (uint32_t size : entry.vram_sizes_kb) default_listed |= size == entry.default_vram_kb;
    EXPECT_TRUE(default_listed);
    ASSERT_NE(entry.factory, nullptr);
    const std::unique_ptr<Card> card = entry.create(entry.default_vram_kb);
    ASSERT_NE(card, nullptr);
    // An option ROM: signature, length in 512-byte blocks, bytes summing to zero.
    const std::span<const uint8_t> rom = card->romImage();
    // Bytes 0 to 2 are read below, so the length is checked first.
    ASSERT_GE(rom.size(), 3u);
    ASSERT_LE(rom.size(), 0x8000u);
    EXPECT_EQ(rom[0], 0x55);
    EXPECT_EQ(rom[1], 0xAA);
    // For a 32 KB image the length byte is 40h: 64 * 512 = 32768.
    EXPECT_EQ(size_t(rom[2]) * 512, rom.size());
    uint8_t sum = 0;
    // The cast keeps the sum modulo 256, which is what has to come out as zero.
    for (uint8_t byte : rom) sum = uint8_t(sum + byte);
    EXPECT_EQ(sum, 0);
  }
}

TEST(Catalogue, PlainVgaRomIdentifiesAsIbmCompatible) {
  const std::unique_ptr<Card> card = FindCard("vga")->create(256);
  const std::span<const uint8_t> rom = card->romImage();
  ASSERT_EQ(rom.size(), 0x8000u);
  // The end iterator is exclusive: the three letters sit at 1Eh to 20h.
  EXPECT_EQ(std::string(rom.begin() + 0x1E, rom.begin() + 0x21), "IBM");
  EXPECT_EQ(card->linearFramebufferBase(), 0u);
  EXPECT_EQ(card->indexMask(VgaUnit::sequencer), 0x07);
  EXPECT_EQ(card->indexMask(VgaUnit::graphics), 0x0F);
  EXPECT_EQ(card->indexMask(VgaUnit::crtc), 0x1F);
}

}  // namespace
}  // namespace vpc
