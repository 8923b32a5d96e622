// The DPMI host's local descriptor table: base, limit and access rights per selector.
//
// Selectors are index * 8 + 4 (the LDT, requested privilege 0: the host runs the program
// at ring 0, as an extender on plain DOS does). The first entries exist from the start:
// the program's flat code and data segments and the machine's own code and data
// segments; programs cannot free or change those.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vpc {

enum class DescriptorOwner { free, machine, program, client, dos_block };

struct Descriptor {
  uint32_t base = 0;
  uint32_t limit = 0;       // in bytes; the host chooses page granularity above 1 MB
  uint8_t access = 0x92;    // present, ring 0, read/write data
  uint8_t extended = 0x40;  // D/B (32-bit) and AVL of the access rights' high byte
  DescriptorOwner owner = DescriptorOwner::free;
};

class DescriptorTable {
 public:
  static constexpr int kEntries = 8192;
  static constexpr uint16_t kSelectorBits = 0x0004;

  DescriptorTable();

  uint16_t programCodeSelector() const { return selectorOf(kProgramCode); }
  uint16_t programDataSelector() const { return selectorOf(kProgramData); }
  uint16_t machineCodeSelector() const { return selectorOf(kMachineCode); }
  uint16_t machineDataSelector() const { return selectorOf(kMachineData); }

  // `count` consecutive free descriptors as client data segments with base and limit 0;
  // the first selector, or nothing when there is no such run.
  std::optional<uint16_t> allocate(int count, DescriptorOwner owner);
  void release(uint16_t selector);

  // The descriptor of a selector in use, or nullptr.
  Descriptor* find(uint16_t selector);
  const Descriptor* find(uint16_t selector) const;

  static uint16_t selectorOf(int index) { return static_cast<uint16_t>(index * 8 + kSelectorBits); }

 private:
  static constexpr int kProgramCode = 1;
  static constexpr int kProgramData = 2;
  static constexpr int kMachineCode = 3;
  static constexpr int kMachineData = 4;
  static constexpr int kFirstFree = 5;

  static std::optional<int> indexOf(uint16_t selector);

  std::vector<Descriptor> entries_;
};

}  // namespace vpc
