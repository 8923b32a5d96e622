/*
 * Formats the shared chip_identity as one block of text with a single snprintf call, so the buffer
 * size limits what is written while the return value still gives the full length.
 */
#include "svga/chips/identity_text.h"

#include <cstddef>
#include <cstdio>

#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"

namespace svga {

int FormatChipIdentity(const char* vesa_oem_string, char* text, int text_size) {
  const ChipIdentity& chip = chip_identity;
  const char* full_name = ChipFullName(chip.ChipId);
  const bool vesa = vesa_oem_string != nullptr;
  // A negative size cast straight to size_t would become a huge limit. With 0, snprintf writes
  // nothing and only measures.
  const size_t size = text_size > 0 ? static_cast<size_t>(text_size) : 0;
  return std::snprintf(text, size,
                       "\nChip family    => %s"
                       "\nFull Name      => %s"
                       "\nVersion number => %d"
                       "\nSubversion nr  => %d"
                       "%s%s%s"
                       "\nVideo memory   => %d",
                       chip.ChipFamilyName, full_name != nullptr ? full_name : "",
                       static_cast<int>(chip.ChipId), static_cast<int>(chip.ChipSubversion),
                       vesa ? "\nVesa string    => " : "", vesa ? vesa_oem_string : "",
                       vesa ? " " : "", static_cast<int>(chip.VideoMemoryKb));
}

}  // namespace svga
