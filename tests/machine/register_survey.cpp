/*
 * Probes a card's registers through its I/O ports and compares what it finds with tables of
 * expected rows. A register survey writes test patterns to each indexed register and plain port on
 * a locked and an unlocked card, then keeps only the rows that differ from a plain VGA. A mode
 * survey sets video modes one after another on a single machine and lists the extension registers
 * that differ from power-on. ExpectSurvey runs both for each card of a family and reports missing
 * and unexpected rows separately.
 */
#include "register_survey.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>

#include "machine/bios/bios_data_area.h"
#include "machine/vesa/vesa_modes.h"
#include "tests/machine/vesa_fixture.h"

namespace vpc::testing {
namespace {

// 00h and FFh reveal which bits can change. 55h and AAh then check that those bits follow the
// written value independently of each other.
constexpr std::array<uint8_t, 4> kProbes = {0x00, 0xFF, 0x55, 0xAA};
constexpr uint16_t kAttribute = 0x3C0;
constexpr uint16_t kAttributeRead = 0x3C1;
constexpr uint16_t kStatus1 = 0x3DA;

struct Unit {
  // The name is also the row prefix: the two letters plus a two-digit hex index form a register
  // name such as SR07.
  const char* name;
  uint16_t index_port;  // 0: the attribute controller
  int vga_count;        // registers of the plain VGA
};
constexpr Unit kUnits[] = {
    {"SR", kSequencer, 5}, {"GR", kGraphics, 9}, {"CR", kCrtc, 25}, {"AR", 0, 21}};

std::string Hex(uint8_t value) {
  // Two hex digits and the terminating zero fill the buffer exactly.
  char text[3];
  std::snprintf(text, sizeof(text), "%02X", value);
  return text;
}

// One register's accessors through the ports.
struct Access {
  std::function<uint8_t()> read;
  std::function<void(uint8_t)> write;
};

// The returned functions hold a reference to the rig, so they must not outlive it.
Access IndexedAccess(CardRig& rig, const Unit& unit, uint8_t index) {
  if (unit.index_port == 0) {
    return {[&rig, index] {
              // Port 3C0h takes index and data in turn. Reading the status port resets that
              // flip-flop, so the next write is sure to be taken as an index.
              rig.in(kStatus1);
              // Bit 5 keeps the palette connected to the display. Writing an index without it
              // would blank the screen.
              rig.out(kAttribute, uint8_t(index | 0x20));
              return rig.in(kAttributeRead);
            },
            [&rig, index](uint8_t value) {
              rig.in(kStatus1);
              rig.out(kAttribute, uint8_t(index | 0x20));
              rig.out(kAttribute, value);
            }};
  }
  const uint16_t port = unit.index_port;
  return {[&rig, port, index] { return rig.read(port, index); },
          [&rig, port, index](uint8_t value) { rig.write(port, index, value); }};
}

// "value:mask" for a register that stores the bits of a mask, else the raw read-backs.
std::string Cell(const Access& access) {
  const uint8_t value = access.read();
  std::array<uint8_t, 4> reads{};
  for (size_t probe = 0; probe < kProbes.size(); ++probe) {
    access.write(kProbes[probe]);
    reads[probe] = access.read();
    // The original value goes back after every probe, so each probe starts from the same state and
    // a register that controls others does not stay altered.
    access.write(value);
  }
  // A bit counts as stored if it reads 0 after 00h and 1 after FFh. With value E3h and reads E0h,
  // EFh, E5h and EAh, the mask is 1Fh & EFh = 0Fh, all four reads match the prediction, and the
  // cell is "E3:0F". A read-only register gets mask 00h.
  const uint8_t mask = uint8_t(~reads[0] & reads[1]);
  bool stores = true;
  for (size_t probe = 0; probe < kProbes.size(); ++probe) {
    stores &= reads[probe] == uint8_t((kProbes[probe] & mask) | (value & ~mask));
  }
  if (stores) return Hex(value) + ":" + Hex(mask);
  return Hex(value) + ":[" + Hex(reads[0]) + " " + Hex(reads[1]) + " " + Hex(reads[2]) + " " +
         Hex(reads[3]) + "]";
}

// What an index reads on the index port after FFh was written (the bits the port keeps).
uint8_t IndexBits(CardRig& rig, const Unit& unit) {
  if (unit.index_port == 0) {
    rig.in(kStatus1);
    rig.out(kAttribute, 0xFF);
    // Reading 3C0h returns the index and not the data, so this shows which bits of the FFh were
    // kept.
    const uint8_t bits = rig.in(kAttribute);
    rig.in(kStatus1);
    rig.out(kAttribute, 0x20);
    rig.in(kStatus1);  // the flip-flop back at the index
    return bits;
  }
  const uint8_t before = rig.in(unit.index_port);
  rig.out(unit.index_port, 0xFF);
  const uint8_t bits = rig.in(unit.index_port);
  rig.out(unit.index_port, before);
  return bits;
}

struct PlainPort {
  const char* name;
  uint16_t read_port;
  uint16_t write_port;
};
constexpr PlainPort kPlainPorts[] = {
    {"MISC", 0x3CC, 0x3C2}, {"FEAT", 0x3CA, 0x3DA}, {"3C3", 0x3C3, 0x3C3}, {"PEL", 0x3C6, 0x3C6}};

// Every row of `card`, keyed by register name: "locked unlocked". The locked pass runs on a
// card that never saw its keys; the unlocked pass on a second one, its keys written again
// after every register (probing a key may close it).
std::map<std::string, std::string> Cells(std::string_view card, const UnlockSequence& unlock) {
  std::map<std::string, std::string> cells;
  CardRig locked = RigForCard(card);
  CardRig unlocked = RigForCard(card);
  if (unlock) unlock(unlocked);
  std::string index_row;
  for (const Unit& unit : kUnits) {
    // Only the locked card's index ports are recorded, before any register on it has been probed.
    index_row += std::string(" ") + unit.name + Hex(IndexBits(locked, unit));
  }
  cells["index"] = index_row.substr(1);
  for (const Unit& unit : kUnits) {
    // The bits the port keeps serve as the highest index: 07h means registers 0 to 7. For the
    // attribute controller, 1Fh strips bit 5, which is the palette switch and no part of the
    // index. The locked card's limit applies to both cards.
    const int last = IndexBits(locked, unit) & (unit.index_port == 0 ? 0x1F : 0xFF);
    for (int index = 0; index <= last; ++index) {
      const std::string locked_cell = Cell(IndexedAccess(locked, unit, uint8_t(index)));
      const std::string unlocked_cell = Cell(IndexedAccess(unlocked, unit, uint8_t(index)));
      if (unlock) unlock(unlocked);
      cells[unit.name + Hex(uint8_t(index))] = locked_cell + " " + unlocked_cell;
    }
  }
  // Writing 00h to MISC clears its bit 0, which on a VGA moves the CRTC ports to 3Bxh. The plain
  // ports therefore come after the indexed registers, and Cell restores the value after each
  // probe.
  for (const PlainPort& port : kPlainPorts) {
    const auto on = [&port](CardRig& rig) {
      return Access{[&rig, &port] { return rig.in(port.read_port); },
                    [&rig, &port](uint8_t value) { rig.out(port.write_port, value); }};
    };
    cells[port.name] = Cell(on(locked)) + " " + Cell(on(unlocked));
  }
  return cells;
}

const std::map<std::string, std::string>& VgaCells() {
  // The plain VGA is surveyed once, on first use, and then shared by every later comparison.
  static const std::map<std::string, std::string> cells = Cells("vga", nullptr);
  return cells;
}

bool IsVgaRegister(const std::string& name) {
  for (const Unit& unit : kUnits) {
    // Only a unit prefix with two hex digits counts as an indexed register. SR04 is below the
    // count of 5 and so standard, while SR05 is an extension.
    if (name.rfind(unit.name, 0) == 0 && name.size() == 4) {
      return std::stoi(name.substr(2), nullptr, 16) < unit.vga_count;
    }
  }
  return true;  // the index row and the plain ports
}

}  // namespace

std::set<std::string> SurveyRegisters(std::string_view card, const UnlockSequence& unlock) {
  std::set<std::string> rows;
  const std::map<std::string, std::string>& vga = VgaCells();
  for (const auto& [name, cell] : Cells(card, unlock)) {
    const auto standard = vga.find(name);
    // An extension is measured against a register that reads zero and stores nothing, so one that
    // behaves that way yields no row.
    const std::string baseline =
        IsVgaRegister(name) && standard != vga.end() ? standard->second : "00:00 00:00";
    if (cell != baseline) rows.insert(name + " " + cell);
  }
  return rows;
}

std::set<std::string> SurveyModes(std::string_view card) {
  VesaMachine machine{std::string(card)};
  VirtualPc& pc = *machine.pc;
  // Reads the registers beyond the VGA's own in each indexed unit, leaving out the attribute
  // controller, and puts the index port back afterwards.
  const auto extensions = [&pc] {
    std::map<std::string, uint8_t> values;
    for (const Unit& unit : kUnits) {
      if (unit.index_port == 0) continue;
      const uint8_t before = pc.inByte(unit.index_port);
      pc.outByte(unit.index_port, 0xFF);
      const int last = pc.inByte(unit.index_port);
      for (int index = unit.vga_count; index <= last; ++index) {
        pc.outByte(unit.index_port, uint8_t(index));
        values[unit.name + Hex(uint8_t(index))] = pc.inByte(uint16_t(unit.index_port + 1));
      }
      pc.outByte(unit.index_port, before);
    }
    return values;
  };
  const std::map<std::string, uint8_t> power_on = extensions();
  std::set<std::string> rows;
  // Differences are taken against power-on, not against the previous mode. All modes run on one
  // machine, so a value that an earlier mode left behind also shows in the rows of later ones.
  const auto record = [&](uint8_t mode) {
    machine.call(mode);  // int 10h AH = 00h
    std::string row = Hex(mode) + "h";
    if (machine.byte(bda::kVideoMode) != mode) row += " not set";
    for (const auto& [name, value] : extensions()) {
      // The lookup throws if a mode makes an index port keep more bits than at power-on, because
      // the extra registers have no power-on value.
      if (value != power_on.at(name)) row += " " + name + "=" + Hex(value);
    }
    rows.insert(row);
  };
  for (const VesaModeEntry& entry : pc.card().vendorModes()) {
    // Vendor modes without a known definition, or needing more video memory than the card has, are
    // skipped.
    if (const VesaModeDefinition* mode = FindVesaMode(entry.number);
        mode != nullptr && mode->display_bytes <= pc.vga().videoMemorySize()) {
      record(entry.bios_mode);
    }
  }
  // The standard text and graphics modes come last, so their rows show which extension values
  // remain after the vendor modes.
  record(0x03);
  record(0x13);
  return rows;
}

void ExpectSurvey(std::span<const CardEntry> family, const UnlockSequence& unlock,
                  std::initializer_list<SurveyBlock> registers,
                  std::initializer_list<SurveyBlock> modes) {
  const auto expected_for = [](std::string_view card, std::initializer_list<SurveyBlock> blocks) {
    std::set<std::string> rows;
    for (const SurveyBlock& block : blocks) {
      for (std::string_view name : block.cards) {
        // "*" applies a block to every card of the family. The break below stops at the first
        // match, so the block's rows are added once.
        if (name != "*" && name != card) continue;
        for (std::string_view row : block.rows) rows.insert(std::string(row));
        break;
      }
    }
    return rows;
  };
  const auto compare = [](const std::set<std::string>& expected,
                          const std::set<std::string>& actual) {
    std::string missing;
    std::string unexpected;
    for (const std::string& row : expected) {
      if (!actual.count(row)) missing += "\n  - " + row;
    }
    for (const std::string& row : actual) {
      if (!expected.count(row)) unexpected += "\n  + " + row;
    }
    EXPECT_TRUE(missing.empty() && unexpected.empty())
        << "rows the model lacks:" << missing << "\nrows the table lacks:" << unexpected;
  };
  for (const CardEntry& card : family) {
    SCOPED_TRACE(std::string(card.name));
    compare(expected_for(card.name, registers), SurveyRegisters(card.name, unlock));
    compare(expected_for(card.name, modes), SurveyModes(card.name));
  }
}

}  // namespace vpc::testing
