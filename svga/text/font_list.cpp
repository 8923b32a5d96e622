/*
 * Keeps fonts in gs.font_list under short names and loads them from files when they are first
 * asked for. GetFont looks a name up and otherwise reads, validates and registers the file.
 * SelectFont and SelectSecondFont go through GetFont and remember both the pointer and the name in
 * gs. Removal runs through RemoveAt, which clears selections of the block before it can be freed.
 * The setters change the font record in place, so the change shows wherever that block is used.
 */
#include "svga/text/font_list.h"

#include <cstdlib>
#include <cstring>

#include "svga/core/graphics_state.h"
#include "svga/files/data_files.h"
#include "svga/text/font_validation.h"

namespace svga {
namespace {

constexpr int kFileNameChars = 16;
constexpr char kExtension[] = ".sft";
constexpr int kExtensionChars = 4;

// The name as an entry keeps it: 8 characters, cut at the first ".".
void EntryName(char (&entry)[kFontNameChars + 1], const char* name) {
  StoreName(entry, name, kFontNameChars);
  if (char* dot = std::strchr(entry, '.')) *dot = '\0';
}

bool EndsWithExtension(const char* name, size_t length) {
  // Without this test a short name such as "a.b" would make the pointer below start before the
  // string.
  if (length < kExtensionChars) return false;
  return NamesEqual(name + length - kExtensionChars, kExtension, kExtensionChars);
}

Font* LoadFontFile(const char* name) {
  // Room for 16 characters, an appended extension and the terminator, so the strcat below cannot
  // run over.
  char file_name[kFileNameChars + kExtensionChars + 1] = {};
  StoreName(file_name, name, kFileNameChars);
  const size_t length = std::strlen(file_name);
  if (!EndsWithExtension(file_name, length)) std::strcat(file_name, kExtension);

  int64_t size = 0;
  uint8_t* block = LoadDataFile(file_name, &size);
  if (block == nullptr) return nullptr;
  // The header is read as a record: a shorter file never reaches that.
  if (size < kFontHeaderBytes || size > UINT32_MAX) {
    std::free(block);
    return nullptr;
  }
  auto* font = reinterpret_cast<Font*>(block);
  // These two fields describe the block in memory, so whatever the file held there is replaced. A
  // leftover width_table value would later be handed to free by FreeFontBlock.
  font->block_size = static_cast<uint32_t>(size);
  font->width_table = nullptr;
  if (ValidateFont(font) != kFontValid) {
    std::free(block);
    return nullptr;
  }
  return font;
}

void ForgetSelection(const Font* font) {
  if (gs.current_font == font) {
    gs.current_font = nullptr;
    // The name has to go with the pointer: Select compares names first and would otherwise report
    // success while no font is selected.
    gs.current_font_name[0] = '\0';
  }
  if (gs.second_font == font) {
    gs.second_font = nullptr;
    gs.second_font_name[0] = '\0';
  }
}

void RemoveAt(int32_t index) {
  Font* font = gs.font_list.entries[index].block;
  // Done while the block still exists, and also when another entry shares it: the selection is
  // cleared although the block stays.
  ForgetSelection(font);
  if (Font* unreferenced = RemoveNamedAt(gs.font_list, index)) FreeFontBlock(unreferenced);
}

int32_t Select(const char* name, Font*& selected,
               char (&selected_name)[kSelectedFontNameChars + 1]) {
  if (selected_name[0] != '\0' && NamesEqual(selected_name, name, kSelectedFontNameChars)) {
    return 0;
  }
  // The selection is written only after the font is found, so a failed call keeps the previous
  // one.
  Font* font = GetFont(name);
  if (font == nullptr) return 1;
  selected = font;
  StoreName(selected_name, name, kSelectedFontNameChars);
  return 0;
}

bool SignedByte(int32_t value) { return value >= -128 && value <= 127; }

}  // namespace

bool BadFont(const void* block) {
  if (block == nullptr) return true;
  const auto* bytes = static_cast<const char*>(block);
  return !NamesEqual(bytes, "SFT", 3);
}

void FreeFontBlock(Font* font) {
  if (font == nullptr) return;
  std::free(font->width_table);
  std::free(font);
}

int32_t FindFont(const char* name) {
  if (name == nullptr) return -1;
  char entry[kFontNameChars + 1];
  EntryName(entry, name);
  return FindNamed(gs.font_list, entry);
}

Font* GetFont(const char* name) {
  if (name == nullptr) return nullptr;
  // Only the shortened name is compared. "Helvetica1" and "Helvetica2" both become "Helvetic", so
  // once the first is listed, asking for the second returns the first without reading a file.
  const int32_t index = FindFont(name);
  if (index >= 0) return gs.font_list.entries[index].block;
  Font* font = LoadFontFile(name);
  if (font == nullptr) return nullptr;
  // The list owns the block only after a 0 from RegisterFont; on failure it still belongs to this
  // function.
  if (RegisterFont(name, font) != 0) {
    FreeFontBlock(font);
    return nullptr;
  }
  return font;
}

int32_t RegisterFont(const char* name, Font* font) {
  if (name == nullptr || font == nullptr) return 1;
  char entry[kFontNameChars + 1];
  EntryName(entry, name);
  return AddNamed(gs.font_list, kFontListRules, entry, font) ? 0 : 2;
}

void UnloadFont(const char* name) {
  const int32_t index = FindFont(name);
  if (index >= 0) RemoveAt(index);
}

void UnloadFonts(int32_t all) {
  FontList& list = gs.font_list;
  if (list.entries == nullptr) return;
  if (all != 0) {
    while (list.count > 0) RemoveAt(0);
    // RemoveAt releases fonts but not the array. Resetting the list afterwards leaves no dangling
    // pointer and lets a second call return at once.
    std::free(list.entries);
    list = FontList{};
    return;
  }
  int32_t i = 0;
  while (i < list.count) {
    const Font* font = list.entries[i].block;
    // The null test matters when no current or second font is set: an entry without a block would
    // otherwise match and be kept.
    if (font != nullptr && (font == gs.current_font || font == gs.second_font)) {
      ++i;
      continue;
    }
    // The index stays put, since another entry may now stand there. Of three different fonts with
    // one selected, two are removed and the loop ends with i and count both 1.
    RemoveAt(i);
  }
}

int32_t SelectFont(const char* name) { return Select(name, gs.current_font, gs.current_font_name); }

int32_t SelectSecondFont(const char* name) {
  return Select(name, gs.second_font, gs.second_font_name);
}

int32_t SetFontSpacing(Font* font, int32_t value) {
  if (BadFont(font) || !SignedByte(value)) return 1;
  font->spacing = static_cast<int8_t>(value);
  return 0;
}

int32_t SetFontBlankWidth(Font* font, int32_t value) {
  if (BadFont(font) || !SignedByte(value)) return 1;
  // A value of -1 is stored as 255, while 200 is refused although it would fit the unsigned field.
  font->blank_width = static_cast<uint8_t>(value);
  return 0;
}

int32_t SetFontProportional(Font* font) {
  if (BadFont(font)) return 1;
  font->flags = static_cast<uint16_t>(font->flags | kFontProportional);
  return 0;
}

int32_t SetFontFixed(Font* font) {
  if (BadFont(font)) return 1;
  // The other flag bits are kept; the cast brings the int result back to the field's 16 bits.
  font->flags = static_cast<uint16_t>(font->flags & ~kFontProportional);
  return 0;
}

}  // namespace svga
