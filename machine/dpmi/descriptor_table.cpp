/*
 * Hands out and looks up descriptors in an array that is sized once, so a pointer from find stays
 * valid as long as the table. A slot's owner alone marks it free or in use: allocate sets it,
 * release resets it and find hides free slots. The start-up segments lie below the range allocate
 * searches.
 */
#include "machine/dpmi/descriptor_table.h"

namespace vpc {
namespace {

constexpr uint8_t kCodeAccess = 0x9A;  // present, ring 0, execute/read
constexpr uint8_t kDataAccess = 0x92;  // present, ring 0, read/write

Descriptor Flat(uint8_t access, DescriptorOwner owner) {
  return Descriptor{0, 0xFFFFFFFF, access, 0x40, owner};
}

}  // namespace

DescriptorTable::DescriptorTable() : entries_(kEntries) {
  entries_[kProgramCode] = Flat(kCodeAccess, DescriptorOwner::program);
  entries_[kProgramData] = Flat(kDataAccess, DescriptorOwner::program);
  entries_[kMachineCode] = Flat(kCodeAccess, DescriptorOwner::machine);
  entries_[kMachineData] = Flat(kDataAccess, DescriptorOwner::machine);
}

// The low three bits must be exactly 4: 000Ch gives index 1, but 000Fh, the same slot at privilege
// 3, gives nothing.
std::optional<int> DescriptorTable::indexOf(uint16_t selector) {
  if ((selector & 0x07) != kSelectorBits) return std::nullopt;
  const int index = selector >> 3;
  if (index <= 0 || index >= kEntries) return std::nullopt;
  return index;
}

std::optional<uint16_t> DescriptorTable::allocate(int count, DescriptorOwner owner) {
  if (count <= 0) return std::nullopt;
  int run = 0;
  for (int index = kFirstFree; index < kEntries; ++index) {
    // A used slot restarts the count: with 6 in use and 5, 7 and 8 free, a request for 2 returns
    // slot 7.
    run = entries_[index].owner == DescriptorOwner::free ? run + 1 : 0;
    if (run == count) {
      const int first = index - count + 1;
      for (int entry = first; entry <= index; ++entry) {
        entries_[entry] = Descriptor{0, 0, kDataAccess, 0x40, owner};
      }
      return selectorOf(first);
    }
  }
  return std::nullopt;
}

void DescriptorTable::release(uint16_t selector) {
  if (const std::optional<int> index = indexOf(selector)) entries_[*index] = Descriptor{};
}

Descriptor* DescriptorTable::find(uint16_t selector) {
  const std::optional<int> index = indexOf(selector);
  if (!index || entries_[*index].owner == DescriptorOwner::free) return nullptr;
  return &entries_[*index];
}

const Descriptor* DescriptorTable::find(uint16_t selector) const {
  return const_cast<DescriptorTable*>(this)->find(selector);
}

}  // namespace vpc
