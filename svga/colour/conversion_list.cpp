/*
 * Keeps named conversion tables in gs.conversion_list and supplies them from the list, from a file
 * or by building from the palette of the same name, tried in that order as the flags allow. The
 * list owns its tables and two entries may share one block, so a block is freed once its last
 * entry lets go. gs.current_conversion borrows a table, so code that frees or replaces one must
 * also clear or move that pointer. A loaded or built table is entered after it is complete.
 */
#include "svga/colour/conversion_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "svga/colour/conversion_build.h"
#include "svga/colour/palette_list.h"
#include "svga/core/graphics_state.h"
#include "svga/files/data_files.h"
#include "svga/files/name_helpers.h"
#include "svga/files/report_log.h"
#include "svga/files/safe_save.h"

namespace svga {
namespace {

constexpr std::size_t kMaxPathBytes = 4096;

bool IsEmptyName(const char* name) { return name == nullptr || name[0] == '\0'; }

ConversionTable* NewTable() {
  return static_cast<ConversionTable*>(std::malloc(sizeof(ConversionTable)));
}

// Clears gs.current_conversion first when it is the table going, so that it does not point at
// freed memory.
void ReleaseTable(ConversionTable* table) {
  if (table == gs.current_conversion) gs.current_conversion = nullptr;
  std::free(table);
}

void RemoveAt(int32_t index) {
  if (ConversionTable* unreferenced = RemoveNamedAt(gs.conversion_list, index)) {
    ReleaseTable(unreferenced);
  }
}

// name + ".ccv" unless it ends with it already; false when it does not fit.
bool TableFileName(const char* name, char* file, std::size_t file_bytes) {
  const std::size_t length = std::strlen(name);
  // sizeof counts the terminating zero, so 5 bytes are required whether or not the name already
  // has the extension: in 4096 bytes a name may have up to 4091 characters.
  if (length + sizeof kConversionExtension > file_bytes) return false;
  std::memcpy(file, name, length + 1);
  if (!EndsWithIgnoringCase(file, kConversionExtension)) {
    std::memcpy(file + length, kConversionExtension, sizeof kConversionExtension);
  }
  return true;
}

void LogRefusedFile(const char* file, const char* why) {
  char entry[200];
  std::snprintf(entry, sizeof entry, "\nConversion table file %.100s refused: %s\n", file, why);
  LogWrite(entry);
}

// The table in name.ccv, or null when there is no such file. A file that is not exactly
// one table is refused (and logged) and `refused` set.
ConversionTable* LoadTableFile(const char* name, bool& refused) {
  refused = false;
  char file[kMaxPathBytes];
  if (!TableFileName(name, file, sizeof file)) return nullptr;
  std::FILE* stream = OpenDataFile(file, "rb");
  if (stream == nullptr) return nullptr;
  const int64_t size = StreamSize(stream);
  if (size != kConversionTableBytes) {
    std::fclose(stream);
    refused = true;
    LogRefusedFile(file, size < kConversionTableBytes ? "shorter than 32768 bytes"
                                                      : "longer than 32768 bytes");
    return nullptr;
  }
  ConversionTable* table = NewTable();
  if (table == nullptr) {
    std::fclose(stream);
    return nullptr;
  }
  // Reading one item of the full table size makes a short read count as 0 items.
  const bool whole = std::fread(table, sizeof(ConversionTable), 1, stream) == 1;
  std::fclose(stream);
  if (!whole) {
    std::free(table);
    refused = true;
    LogRefusedFile(file, "cannot be read to its end");
    return nullptr;
  }
  return table;
}

// Enters a table the caller made; frees it and gives null when it cannot be entered.
ConversionTable* Enter(const char* name, ConversionTable* table) {
  // A table that is not entered still belongs to the caller of RegisterConversionTable, which is
  // why it is freed here.
  if (RegisterConversionTable(name, table) != 0) {
    std::free(table);
    return nullptr;
  }
  return table;
}

}  // namespace

ConversionTable* GetConversionTable(const char* name, int32_t flags) {
  if (IsEmptyName(name)) return nullptr;
  const int32_t index = FindNamed(gs.conversion_list, name);
  if (index >= 0) {
    ConversionTable* listed = gs.conversion_list.entries[index].block;
    if ((flags & CCV_BUILD) != 0) {
      const Palette* palette = GetPalette(name);
      if (palette == nullptr) return nullptr;
      // The rebuild writes into the listed block, so pointers already handed out see the new
      // cells. BuildConversionTable fails before its first write, so when null is returned the old
      // contents remain.
      if (BuildConversionTable(palette, listed) != kBuildDone) return nullptr;
    }
    return listed;
  }
  if ((flags & CCV_BUILD) == 0) {
    bool refused = false;
    if (ConversionTable* loaded = LoadTableFile(name, refused)) return Enter(name, loaded);
    // A refused file ends the search, while a missing one leads on to a build from the palette.
    if (refused) return nullptr;
  }
  // With both flags set, an unlisted name gets here without a file being tried and yields null.
  if ((flags & CCV_NO_BUILD) != 0) return nullptr;
  const Palette* palette = GetPalette(name);
  if (palette == nullptr) return nullptr;
  ConversionTable* built = NewTable();
  if (built == nullptr) return nullptr;
  if (BuildConversionTable(palette, built) != kBuildDone) {
    std::free(built);
    return nullptr;
  }
  return Enter(name, built);
}

int32_t RegisterConversionTable(const char* name, ConversionTable* table) {
  if (name == nullptr || FindNamed(gs.conversion_list, name) >= 0) return 1;
  if (!AddNamed(gs.conversion_list, kConversionListRules, name, table)) return 3;
  return 0;
}

int32_t UnloadConversionTable(const char* name) {
  if (IsEmptyName(name)) return 1;
  const int32_t index = FindNamed(gs.conversion_list, name);
  if (index < 0) return 1;
  RemoveAt(index);
  return 0;
}

int32_t UnloadConversionTables(int32_t all) {
  ConversionList& list = gs.conversion_list;
  int32_t i = 0;
  while (i < list.count) {
    // The index moves on past a kept entry only; a removal shrinks the list, so the same position
    // is tested again.
    if (all == 0 && list.entries[i].block == gs.current_conversion) {
      ++i;
      continue;
    }
    RemoveAt(i);
  }
  return 0;
}

void FreeConversionTables() {
  // The tables go first because they are reached through the array. With the fields reset, a
  // second call finds nothing to free.
  UnloadConversionTables(1);
  std::free(gs.conversion_list.entries);
  gs.conversion_list.entries = nullptr;
  gs.conversion_list.count = 0;
  gs.conversion_list.capacity = 0;
}

int32_t SaveConversionTable(const char* name, const char* directory) {
  if (IsEmptyName(name)) return 1;
  int32_t index = -1;
  // Just 8 characters count here, unlike in FindNamed: "landscape1" also matches "landscape2", and
  // the first match in list order is written, under the name passed in.
  for (int32_t i = 0; i < gs.conversion_list.count && index < 0; ++i) {
    if (NamesEqual(gs.conversion_list.entries[i].name, name, kConversionSaveNameChars)) index = i;
  }
  if (index < 0) return 2;
  char path[kMaxPathBytes];
  const char* folder = (directory != nullptr && directory[0] != '\0') ? directory : nullptr;
  if (!JoinDataPath(path, sizeof path, folder, kConversionDirectoryChars, name)) return 3;
  if (!EndsWithIgnoringCase(path, kConversionExtension) &&
      AppendIfMissing(path, sizeof path, kConversionExtension) != 0) {
    return 3;
  }
  // An old file of that name survives a save that fails halfway.
  switch (SaveFileWhole(path, gs.conversion_list.entries[index].block, sizeof(ConversionTable))) {
    case SaveResult::saved: return 0;
    case SaveResult::not_created: return 3;
    case SaveResult::not_written: return 4;
  }
  return 4;
}

int32_t ReplaceConversionTable(const char* name, ConversionTable* table) {
  if (IsEmptyName(name) || table == nullptr) return 1;
  const int32_t index = FindNamed(gs.conversion_list, name);
  if (index < 0) return 2;
  ConversionTable* old = gs.conversion_list.entries[index].block;
  if (old == table) return 0;
  // The entry changes before the list is searched for the old block, so it no longer counts as a
  // reference itself; another entry sharing the block keeps it from being freed.
  gs.conversion_list.entries[index].block = table;
  if (gs.current_conversion == old) gs.current_conversion = table;
  if (!BlockListedElsewhere(gs.conversion_list, old, -1)) std::free(old);
  return 0;
}

int32_t RenameConversionTable(const char* old_name, const char* new_name) {
  if (IsEmptyName(old_name) || IsEmptyName(new_name)) return 1;
  const int32_t index = FindNamed(gs.conversion_list, old_name);
  if (index < 0) return 2;
  // A new name that differs from the old in case alone finds the entry itself and gives 3.
  if (FindNamed(gs.conversion_list, new_name) >= 0) return 3;
  StoreName(gs.conversion_list.entries[index].name, new_name, kConversionNameChars);
  return 0;
}

}  // namespace svga
