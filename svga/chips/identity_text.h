// The identity lines the test program prints after detection, for any front end that
// wants to show them the same way.
#pragma once

namespace svga {

/// Writes, each line starting with a newline:
///   "Chip family    => " ChipFamilyName
///   "Full Name      => " ChipFullName(ChipId), empty when the code has no name
///   "Version number => " ChipId
///   "Subversion nr  => " ChipSubversion
///   "Vesa string    => " the VESA OEM string and a blank (left out when it is null)
///   "Video memory   => " VideoMemoryKb
/// into `text` (always terminated when text_size > 0). Returns the length of the whole
/// block, as snprintf does, so a result >= text_size means it was cut short.
int FormatChipIdentity(const char* vesa_oem_string, char* text, int text_size);

}  // namespace svga
