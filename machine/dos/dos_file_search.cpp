/*
 * Answers a directory search by listing the matching host entries once and then dealing them out
 * one per call. `findFirst` splits the name, walks to the directory, sorts the matches and stores
 * them in a slot of `searches_`; the DTA receives the first entry together with a handle and the
 * index of the next one. `findNext` finds the slot again from that DTA state alone, so files
 * created or deleted meanwhile do not change a search already begun.
 */
#include "machine/dos/dos_file_search.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>

namespace vpc {
namespace {

namespace fs = std::filesystem;
using FcbName = std::array<char, 11>;

constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
constexpr uint8_t kDefaultDrive = 3;  // C:
// Low bits of a handle that hold the slot; they must cover `kSearchSlots` (2^5 = 32), and the 11
// bits left over bound the generation to 7FFh.
constexpr uint16_t kHandleSlotBits = 5;

// DTA offsets.
constexpr uint32_t kDtaDrive = 0x00;
constexpr uint32_t kDtaTemplate = 0x01;
constexpr uint32_t kDtaSearchAttributes = 0x0C;
constexpr uint32_t kDtaNextIndex = 0x0D;
constexpr uint32_t kDtaHandle = 0x0F;
constexpr uint32_t kDtaAttribute = 0x15;
constexpr uint32_t kDtaTime = 0x16;
constexpr uint32_t kDtaDate = 0x18;
constexpr uint32_t kDtaFileSize = 0x1A;
constexpr uint32_t kDtaName = 0x1E;
constexpr uint32_t kDtaNameBytes = 13;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Upper(x) == Upper(y); });
}

// The parts of a DOS path; `absolute` when it starts at the root of the drive.
std::vector<std::string> SplitPath(std::string name, bool& absolute) {
  // The drive letter is dropped, so every drive leads to the same host tree.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
    name.erase(0, 2);
  absolute = !name.empty() && IsSeparator(name[0]);
  // Starting with one empty part keeps `back()` valid. Repeated separators add no parts, but a
  // trailing one leaves an empty last part: `DATA/` gives `DATA` and an empty string, which
  // `findFirst` refuses.
  std::vector<std::string> parts(1);
  for (char c : name) {
    if (IsSeparator(c)) {
      if (!parts.back().empty()) parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

bool ValidNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// A host name in the 11-character form DOS compares (name and extension padded with
// spaces), or nothing when it is no valid 8.3 name.
std::optional<FcbName> FcbOfHostName(const std::string& name) {
  const size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return std::nullopt;
  // The split was at the first dot, so `A.B.C` arrives here with the extension `B.C`, short enough
  // but still no 8.3 name. A name ending in a dot is refused as well.
  if (extension.find('.') != std::string::npos || (dot != std::string::npos && extension.empty()))
    return std::nullopt;
  FcbName fcb;
  fcb.fill(' ');
  for (size_t index = 0; index < base.size(); ++index) {
    if (!ValidNameCharacter(base[index])) return std::nullopt;
    fcb[index] = Upper(base[index]);
  }
  for (size_t index = 0; index < extension.size(); ++index) {
    if (!ValidNameCharacter(extension[index])) return std::nullopt;
    fcb[8 + index] = Upper(extension[index]);
  }
  return fcb;
}

// A search pattern as DOS expands it: '*' fills the rest of its field with '?', and each
// field is cut at its length.
FcbName FcbOfPattern(const std::string& pattern) {
  FcbName fcb;
  fcb.fill(' ');
  const size_t dot = pattern.find('.');
  auto fill = [&fcb](const std::string& text, size_t first, size_t length) {
    for (size_t index = 0; index < text.size() && index < length; ++index) {
      if (text[index] == '*') {
        std::fill(fcb.begin() + first + index, fcb.begin() + first + length, '?');
        return;
      }
      fcb[first + index] = Upper(text[index]);
    }
  };
  fill(pattern.substr(0, dot), 0, 8);
  if (dot != std::string::npos) fill(pattern.substr(dot + 1), 8, 3);
  return fcb;
}

// A '?' also accepts the padding, so `A?.TXT` finds `A.TXT`.
bool Matches(const FcbName& pattern, const FcbName& name) {
  for (size_t index = 0; index < pattern.size(); ++index) {
    if (pattern[index] != '?' && pattern[index] != name[index]) return false;
  }
  return true;
}

std::string DosName(const FcbName& fcb) {
  std::string name(fcb.begin(), fcb.begin() + 8);
  // For a blank field the search yields `npos`, and adding 1 wraps it to 0, which erases the whole
  // string.
  name.erase(name.find_last_not_of(' ') + 1);
  std::string extension(fcb.begin() + 8, fcb.end());
  extension.erase(extension.find_last_not_of(' ') + 1);
  return extension.empty() ? name : name + "." + extension;
}

// DOS packs the local time as hours:5 minutes:6 two-seconds:5 and the date as
// years-since-1980:7 month:4 day:5.
void DosTimestamp(time_t modified, uint16_t& time, uint16_t& date) {
  std::tm local{};
  localtime_r(&modified, &local);
  const int year = local.tm_year + 1900;
  if (year < 1980) {
    time = 0;
    date = (1 << 5) | 1;  // 1 January 1980
    return;
  }
  // 13:45:30 gives 13 << 11 | 45 << 5 | 15 = 6DAFh.
  time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  // Years past 2107 are held at 127, the most that seven bits take; `tm_mon` counts from 0, DOS
  // months from 1.
  date = static_cast<uint16_t>((std::min(year - 1980, 127) << 9) | ((local.tm_mon + 1) << 5) |
                               local.tm_mday);
}

}  // namespace

bool DosFileSearch::resolveDirectory(const std::vector<std::string>& parts,
                                     fs::path& directory) const {
  for (size_t index = 0; index + 1 < parts.size(); ++index) {
    const std::string& part = parts[index];
    if (part == ".") continue;
    if (part == "..") {
      // At the host root `parent_path` returns the root itself, so surplus `..` parts stay there.
      directory = directory.parent_path();
      continue;
    }
    std::error_code error;
    // An exact spelling wins; only when there is none is the directory scanned for a name that
    // differs in case.
    if (fs::is_directory(directory / part, error)) {
      directory /= part;
      continue;
    }
    bool found = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
      if (SameIgnoringCase(entry.path().filename().string(), part) && entry.is_directory(error)) {
        directory = entry.path();
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  std::error_code error;
  return fs::is_directory(directory, error);
}

std::vector<DosFileSearch::Entry> DosFileSearch::list(const fs::path& directory,
                                                      const FcbName& pattern,
                                                      uint16_t attributes) const {
  std::vector<Entry> entries;
  std::error_code error;
  for (const fs::directory_entry& item : fs::directory_iterator(directory, error)) {
    const std::optional<FcbName> fcb = FcbOfHostName(item.path().filename().string());
    if (!fcb || !Matches(pattern, *fcb)) continue;
    struct stat status {};
    // `stat` follows symbolic links, so a link is listed with its target's type, size and time,
    // and one whose target is gone is skipped.
    if (stat(item.path().c_str(), &status) != 0) continue;
    Entry entry;
    entry.name = DosName(*fcb);
    if (S_ISDIR(status.st_mode)) {
      // Directories need the caller's attribute bit; regular files are listed whatever the
      // attributes say.
      if (!(attributes & kDirectory)) continue;
      entry.attributes = kDirectory;
    } else if (S_ISREG(status.st_mode)) {
      entry.attributes =
          static_cast<uint8_t>(kArchive | ((status.st_mode & S_IWUSR) ? 0 : kReadOnly));
      // The DTA has 32 bits for the size, so larger files show FFFFFFFFh.
      entry.size = static_cast<uint32_t>(
          std::min<uint64_t>(static_cast<uint64_t>(status.st_size), 0xFFFFFFFFu));
    } else {
      continue;
    }
    DosTimestamp(status.st_mtime, entry.time, entry.date);
    entries.push_back(entry);
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

uint16_t DosFileSearch::findFirst(const std::string& name, uint16_t attributes, uint32_t dta) {
  bool absolute = false;
  const std::vector<std::string> parts = SplitPath(name, absolute);
  if (parts.back().empty()) return dos_error::kPathNotFound;
  std::error_code error;
  fs::path directory =
      absolute ? fs::path("/") : (current_.empty() ? fs::current_path(error) : current_);
  if (!resolveDirectory(parts, directory)) return dos_error::kPathNotFound;
  const FcbName pattern = FcbOfPattern(parts.back());
  std::vector<Entry> entries = list(directory, pattern, attributes);
  if (entries.empty()) return dos_error::kFileNotFound;

  // Slots are reused in turn, so a new search replaces the one begun 32 searches earlier. A search
  // that fails has returned before this point and uses up no slot.
  const int slot = next_slot_;
  next_slot_ = (next_slot_ + 1) % kSearchSlots;
  generation_ = static_cast<uint16_t>(generation_ % 0x7FF + 1);  // 1..7FFh; 0 marks no search
  searches_[slot] = Search{std::move(entries), generation_};
  // The third search has generation 3 and slot 2, which gives handle 62h.
  const auto handle = static_cast<uint16_t>((generation_ << kHandleSlotBits) | slot);

  for (uint32_t index = 0; index < kDtaAttribute; ++index) memory_.writeByte(dta + index, 0);
  memory_.writeByte(dta + kDtaDrive, kDefaultDrive);
  for (size_t index = 0; index < pattern.size(); ++index) {
    memory_.writeByte(dta + kDtaTemplate + static_cast<uint32_t>(index),
                      static_cast<uint8_t>(pattern[index]));
  }
  memory_.writeByte(dta + kDtaSearchAttributes, static_cast<uint8_t>(attributes));
  // Entry 0 goes out now, so the DTA names 1 as the next.
  writeEntry(dta, searches_[slot].entries.front(), 1, handle);
  return 0;
}

uint16_t DosFileSearch::findNext(uint32_t dta) {
  const uint16_t handle = memory_.readWord(dta + kDtaHandle);
  // The masked slot stays within the array whatever the DTA contains; the generation then tells
  // whether the slot still holds this search.
  const Search& search = searches_[handle & (kSearchSlots - 1)];
  // A search that newer ones have pushed out (or a DTA never filled) has nothing more.
  if (search.generation == 0 || search.generation != (handle >> kHandleSlotBits))
    return dos_error::kNoMoreFiles;
  const uint16_t index = memory_.readWord(dta + kDtaNextIndex);
  // The index comes from guest memory too, so the bound is tested on each call.
  if (index >= search.entries.size()) return dos_error::kNoMoreFiles;
  writeEntry(dta, search.entries[index], static_cast<uint16_t>(index + 1), handle);
  return 0;
}

void DosFileSearch::writeEntry(uint32_t dta, const Entry& entry, uint16_t next_index,
                               uint16_t handle) {
  memory_.writeWord(dta + kDtaNextIndex, next_index);
  memory_.writeWord(dta + kDtaHandle, handle);
  memory_.writeByte(dta + kDtaAttribute, entry.attributes);
  memory_.writeWord(dta + kDtaTime, entry.time);
  memory_.writeWord(dta + kDtaDate, entry.date);
  memory_.writeDword(dta + kDtaFileSize, entry.size);
  // Writes all 13 bytes each time; the zeros behind a short name wipe out what a longer one left
  // there.
  for (uint32_t index = 0; index < kDtaNameBytes; ++index) {
    const char c = index < entry.name.size() ? entry.name[index] : '\0';
    memory_.writeByte(dta + kDtaName + index, static_cast<uint8_t>(c));
  }
}

}  // namespace vpc
