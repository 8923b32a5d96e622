// DOS directory search (find-first 4Eh, find-next 4Fh) over the host file system.
//
// Names are DOS paths relative to the current directory ('\' or '/' between parts, an
// optional drive letter, a leading separator for the root). Directory parts match host
// directories regardless of case; the last part is a pattern with '*' and '?' matched
// the DOS way, against host names that are valid 8.3 names (others are invisible to DOS).
// Entries come in name order; directories only when the attributes ask for them.
//
// Results go into the DTA as DOS lays it out: 15h attribute, 16h time, 18h date, 1Ah size
// (dword), 1Eh name (ASCIIZ, upper case). Bytes 00h-14h hold the search state: the
// template at 01h, the attributes at 0Ch, the next entry at 0Dh and the host's search
// handle at 0Fh.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/memory/address_space.h"

namespace vpc {

namespace dos_error {
inline constexpr uint16_t kInvalidFunction = 0x01;
inline constexpr uint16_t kFileNotFound = 0x02;
inline constexpr uint16_t kPathNotFound = 0x03;
inline constexpr uint16_t kInvalidHandle = 0x06;
inline constexpr uint16_t kNoMoreFiles = 0x12;
}  // namespace dos_error

inline constexpr uint32_t kDtaSize = 43;

class DosFileSearch {
 public:
  explicit DosFileSearch(AddressSpace& memory) : memory_(memory) {}

  // 0 on success, else a DOS error code. `dta` is the DTA's linear address.
  uint16_t findFirst(const std::string& name, uint16_t attributes, uint32_t dta);
  uint16_t findNext(uint32_t dta);

  // The directory DOS names are relative to; empty = the process's current directory.
  void setCurrentDirectory(std::filesystem::path directory) { current_ = std::move(directory); }

 private:
  struct Entry {
    std::string name;  // upper-case 8.3
    uint8_t attributes = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t size = 0;
  };
  struct Search {
    std::vector<Entry> entries;
    uint16_t generation = 0;
  };
  static constexpr int kSearchSlots = 32;

  bool resolveDirectory(const std::vector<std::string>& parts,
                        std::filesystem::path& directory) const;
  std::vector<Entry> list(const std::filesystem::path& directory,
                          const std::array<char, 11>& pattern, uint16_t attributes) const;
  void writeEntry(uint32_t dta, const Entry& entry, uint16_t next_index, uint16_t handle);

  AddressSpace& memory_;
  std::filesystem::path current_;
  std::array<Search, kSearchSlots> searches_{};
  int next_slot_ = 0;
  uint16_t generation_ = 0;
};

}  // namespace vpc
