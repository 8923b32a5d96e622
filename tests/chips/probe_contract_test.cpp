// The probe contract on every card of the catalogue: after DetectChipset every register the
// probes touched holds its old value, except the few the probes leave changed on purpose
// (the Cirrus Logic 54xx unlock key, the Chips & Technologies XR enable, the flat-panel
// unlock of the Western Digital 90C20/20A/22, the S3 CR38 key, the Mach64's extended-register
// address, the Weitek SR11 lock).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "catalogue_params.h"
#include "machine/cards/catalogue.h"
#include "machine/virtual_pc.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/detect_chipset.h"

namespace {

using Snapshot = std::map<std::string, uint8_t>;

std::string Name(const char* unit, int index) {
  char text[16];
  std::snprintf(text, sizeof(text), "%s%02X", unit, index);
  return text;
}

// Every index of an indexed unit, each register once (the read-back index tells which
// register an index port selected, so aliases are not read twice).
void TakeUnit(svga::Machine& pc, const char* unit, uint16_t index_port, Snapshot& snapshot) {
  const uint8_t saved_index = pc.inByte(index_port);
  std::set<uint8_t> seen;
  for (int index = 0; index < 256; ++index) {
    pc.outByte(index_port, static_cast<uint8_t>(index));
    const uint8_t selected = pc.inByte(index_port);
    if (!seen.insert(selected).second) continue;
    snapshot[Name(unit, selected)] = pc.inByte(static_cast<uint16_t>(index_port + 1));
  }
  pc.outByte(index_port, saved_index);
}

// The Chips & Technologies setup state and XR file, read without leaving a trace.
void TakeChipsTech(svga::Machine& pc, uint16_t setup_port, Snapshot& snapshot) {
  const uint8_t setup = pc.inByte(setup_port);
  snapshot["setup"] = setup;
  pc.outByte(setup_port, setup | 0x10);
  const uint8_t enable = pc.inByte(0x103);
  snapshot["103h"] = enable;
  pc.outByte(0x103, enable | 0x80);
  pc.outByte(setup_port, setup & ~0x10);
  TakeUnit(pc, "XR", (enable & 0x40) ? 0x3B6 : 0x3D6, snapshot);
  pc.outByte(setup_port, setup | 0x10);
  pc.outByte(0x103, enable);
  pc.outByte(setup_port, setup);
}

// The Trident registers of the old register mode, which a write of SR0B selects; the read
// of SR0B after them selects the new mode again, as TakeUnit left it.
void TakeTridentOldMode(svga::Machine& pc, Snapshot& snapshot) {
  pc.outWord(0x3C4, 0x000B);
  for (uint8_t index : {uint8_t(0x0D), uint8_t(0x0E)}) {
    pc.outByte(0x3C4, index);
    snapshot[Name("old SR", index)] = pc.inByte(0x3C5);
  }
  pc.outByte(0x3C4, 0x0B);
  (void)pc.inByte(0x3C5);
}

Snapshot Take(svga::Machine& pc, const std::string& card) {
  Snapshot snapshot;
  snapshot["misc"] = pc.inByte(0x3CC);
  // The Tseng extension key: the Hercules compatibility and display mode control ports.
  snapshot["3BFh"] = pc.inByte(0x3BF);
  snapshot["3D8h"] = pc.inByte(0x3D8);
  TakeUnit(pc, "SR", 0x3C4, snapshot);
  TakeUnit(pc, "GR", 0x3CE, snapshot);
  TakeUnit(pc, "CR", 0x3D4, snapshot);
  // The bank registers on ports of their own (Avance Logic, RealTek, Primus, Trident).
  // On the Chips & Technologies chips 3D6h/3D7h are the XR pair, taken below.
  const bool chips_tech = card.rfind("ct-", 0) == 0;
  for (int port = 0x3D6; port <= 0x3D9 && !chips_tech; ++port) {
    snapshot[Name("port ", port)] = pc.inByte(static_cast<uint16_t>(port));
  }
  if (card.rfind("tr-", 0) == 0) TakeTridentOldMode(pc, snapshot);
  if (card.rfind("oak-", 0) == 0) TakeUnit(pc, "OAK", 0x3DE, snapshot);
  if (card.rfind("iit-", 0) == 0) snapshot["2168h"] = pc.inByte(0x2168);
  // The ATI extended registers (decoded on the Mach64 only once the probe has enabled
  // them) and the Mach64 scratch register.
  if (card.rfind("ati-", 0) == 0 && card != "ati-mach64") TakeUnit(pc, "ATI", 0x1CE, snapshot);
  for (uint16_t byte = 0; byte < 4; ++byte) {
    snapshot["42ECh+" + std::to_string(byte)] = pc.inByte(static_cast<uint16_t>(0x42EC + byte));
  }
  if (card.rfind("ct-", 0) == 0) {
    const bool laptop_chip = card.rfind("ct-655", 0) == 0;
    TakeChipsTech(pc, laptop_chip ? 0x3C3 : 0x46E8, snapshot);
  }
  return snapshot;
}

// What a probe leaves changed on purpose: register -> its value after detection, given its
// value before.
std::map<std::string, uint8_t> Leftovers(const std::string& card, const Snapshot& before) {
  if (card.rfind("ct-", 0) == 0) return {{"103h", before.at("103h") | 0x80}};
  // The Mach64 probe enables the extended registers at 1CEh (GR51:GR50 = 81CEh).
  if (card == "ati-mach64") return {{"GR50", 0xCE}, {"GR51", 0x81}};
  if (card == "wd-90c20" || card == "wd-90c20a" || card == "wd-90c22") return {{"CR34", 0xA6}};
  if (svga::chip_identity.ChipFamily == 29) return {{"SR06", 0x12}};
  if (svga::chip_identity.ChipFamily == 23) return {{"CR38", 0x48}};
  // The Weitek lock bit only moves on the third SR11 write in a row; the probe's single
  // restoring write after testing SR12 leaves the chip unlocked.
  if (card.rfind("weitek-", 0) == 0) return {{"SR11", before.at("SR11") & ~0x20}};
  return {};
}

class ProbeContractTest : public ::testing::TestWithParam<vpc::CardEntry> {};

TEST_P(ProbeContractTest, DetectionRestoresWhatItChanged) {
  const std::string card(GetParam().name);
  std::string error;
  std::unique_ptr<vpc::VirtualPc> pc = vpc::VirtualPc::Create({card}, error);
  ASSERT_NE(pc, nullptr) << error;
  svga::AttachMachine(pc.get());
  svga::chip_identity = {};

  // Values the probes must put back, where power-on leaves zeros: the Tseng key ports and
  // the Mach64 scratch register.
  pc->outByte(0x3BF, 0x01);
  pc->outByte(0x3D8, 0x29);
  pc->outDword(0x42EC, 0x12345678);
  const Snapshot before = Take(*pc, card);
  svga::DetectChipset();
  const Snapshot after = Take(*pc, card);
  const std::map<std::string, uint8_t> leftovers = Leftovers(card, before);

  ASSERT_EQ(before.size(), after.size());
  for (const auto& [name, value] : before) {
    const auto leftover = leftovers.find(name);
    if (leftover != leftovers.end()) {
      EXPECT_EQ(after.at(name), leftover->second) << name << " is left as the probe sets it";
    } else {
      EXPECT_EQ(after.at(name), value) << name;
    }
  }
  for (const auto& [name, value] : leftovers) {
    EXPECT_TRUE(before.count(name)) << name << " was not looked at";
  }
  svga::AttachMachine(nullptr);
  svga::chip_identity = {};
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ProbeContractTest, chips_test::CatalogueCards(),
                         chips_test::CardTestName);

}  // namespace
