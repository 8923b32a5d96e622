/*
 * Keeps the named palettes in gs.palette_list consistent with the current-palette pointer and name
 * in gs. Lookups search the list, and GetPalette falls back on the palette file; selecting adds
 * the step of making the result current and loading the DAC. The list owns its blocks, so the
 * current palette is only a borrowed pointer that must be cleared before its block is freed.
 */
#include "svga/colour/palette_list.h"

#include <cstdlib>
#include <cstring>

#include "svga/colour/dac.h"
#include "svga/colour/palette_file.h"
#include "svga/core/graphics_state.h"
#include "svga/files/name_helpers.h"

namespace svga {
namespace {

// Names given to UnloadPalette and RegisterPalette lose what follows 19 characters and
// their extension.
void CutListName(char (&cut)[kCurrentPaletteNameChars + 1], const char* name) {
  CopyName(cut, name, kCurrentPaletteNameChars);
  CutAt(cut, '.');
}

bool IsCurrentPaletteName(const char* name) {
  // This compares up to 19 characters while list lookups compare 8, so a palette selected as
  // "LANDSCAPES" is not recognised here by its entry name "LANDSCAP". The pointer test in
  // ReleasePalette covers that case.
  return NamesEqual(name, gs.current_palette_name, kCurrentPaletteNameChars);
}

// Frees a block no entry refers to any more. The current-palette pointer must never
// outlive its block, whatever name it was selected under.
void ReleasePalette(Palette* palette) {
  if (palette == gs.current_palette) ClearCurrentPalette();
  std::free(palette);
}

void RemovePaletteAt(int32_t index) {
  // A null result means another entry still refers to the block, which then has to stay allocated.
  if (Palette* unreferenced = RemoveNamedAt(gs.palette_list, index)) {
    ReleasePalette(unreferenced);
  }
}

}  // namespace

void ClearCurrentPalette() {
  gs.current_palette = nullptr;
  std::memset(gs.current_palette_name, 0, sizeof gs.current_palette_name);
}

void MakeCurrentPalette(Palette* palette, const char* name) {
  gs.current_palette = palette;
  CopyName(gs.current_palette_name, name, kCurrentPaletteNameChars);
}

int32_t FindPalette(const char* name) { return FindNamed(gs.palette_list, name); }

Palette* GetPalette(const char* name) {
  if (name == nullptr) return nullptr;
  if (!EnsureListExists(gs.palette_list, kPaletteListRules)) return nullptr;
  int32_t index = FindPalette(name);
  if (index >= 0) return gs.palette_list.entries[index].block;
  Palette* loaded = LoadPaletteFile(name);
  if (loaded == nullptr) return nullptr;
  // Ownership passes to the list only when this succeeds; on failure the block is still ours to
  // free.
  if (!AddNamed(gs.palette_list, kPaletteListRules, name, loaded)) {
    std::free(loaded);
    return nullptr;
  }
  return loaded;
}

void UnloadPalette(const char* name) {
  if (name == nullptr) return;
  char cut[kCurrentPaletteNameChars + 1];
  CutListName(cut, name);
  // Tested before the lookup, so a matching current palette is forgotten even when the name is not
  // listed or its block lives on under another entry.
  if (IsCurrentPaletteName(cut)) ClearCurrentPalette();
  int32_t index = FindPalette(cut);
  if (index >= 0) RemovePaletteAt(index);
}

void UnloadPalettes(int all) {
  // The first callback catches the current palette by entry name, the second by block address as
  // the block is freed.
  ClearNamed(
      gs.palette_list, all != 0 ? ListCleanup::everything : ListCleanup::keep_library_names,
      [](const PaletteListEntry& entry) {
        if (IsCurrentPaletteName(entry.name)) ClearCurrentPalette();
      },
      ReleasePalette);
}

// The block must come from malloc or calloc, because ReleasePalette ends its life with std::free.
// On any nonzero result the caller still owns it.
int RegisterPalette(Palette* palette, const char* name) {
  if (palette == nullptr || name == nullptr) return 2;
  char cut[kCurrentPaletteNameChars + 1];
  CutListName(cut, name);
  if (FindPalette(cut) >= 0) return 6;
  if (!AddNamed(gs.palette_list, kPaletteListRules, cut, palette)) return 3;
  return 0;
}

int RenamePalette(const char* old_name, const char* new_name) {
  if (old_name == nullptr || new_name == nullptr || gs.palette_list.entries == nullptr) {
    return 2;
  }
  int32_t index = FindPalette(old_name);
  if (index < 0) return 2;
  // The entry being renamed is searched too, so changing only the case, as from "SKY" to "sky",
  // returns 1.
  if (FindPalette(new_name) >= 0) return 1;
  StoreName(gs.palette_list.entries[index].name, new_name, kPaletteNameChars);
  return 0;
}

int CreatePalette(const char* name) {
  if (name == nullptr) return 2;
  char entered[kPaletteNameChars + 1];
  // Cutting the name first makes the duplicate test see exactly what would be stored.
  StoreName(entered, name, kPaletteNameChars);
  if (FindPalette(entered) >= 0) return 1;
  // Making room before allocating means the later AddNamed needs no failure path that would have
  // to free the palette.
  if (!MakeRoomForEntry(gs.palette_list, kPaletteListRules)) return 3;
  auto* palette = static_cast<Palette*>(std::calloc(1, sizeof(Palette)));
  if (palette == nullptr) return 3;
  for (PaletteEntry& entry : palette->entry) entry.flags = PAL_UNSET;
  AddNamed(gs.palette_list, kPaletteListRules, entered, palette);  // room was made above
  return 0;
}

int CopyPalette(const char* source_name, const char* new_name) {
  if (source_name == nullptr || new_name == nullptr || gs.palette_list.entries == nullptr) {
    return 2;
  }
  int32_t source_index = FindPalette(source_name);
  if (source_index < 0) return 2;
  // Taken before CreatePalette: growing the list moves the entries, not the blocks.
  const Palette* source = gs.palette_list.entries[source_index].block;
  int result = CreatePalette(new_name);
  if (result != 0) return result;
  // CreatePalette appends, so the new entry is the last one. The copy then overwrites its
  // PAL_UNSET flags with the source's.
  Palette* copy = gs.palette_list.entries[gs.palette_list.count - 1].block;
  std::memcpy(copy, source, sizeof(Palette));
  return 0;
}

int SelectPalette(const char* name) {
  // A null name also ends here, since GetPalette returns null for it, and neither the current
  // palette nor the DAC has changed yet.
  Palette* palette = GetPalette(name);
  if (palette == nullptr) return 2;
  MakeCurrentPalette(palette, name);
  LoadDacPalette(palette);
  return 0;
}

}  // namespace svga
