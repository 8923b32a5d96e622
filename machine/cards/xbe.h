// ISA boards with XGA-compatible adapters whose video BIOS carries the XGA BIOS extension.
//
// Interrupt 10h AX = 4E00h fills the 256-byte block at ES:DI: "VESA", the extension's
// version (word at 04h), a far pointer to the OEM name (06h), capabilities (dword at 0Ah,
// 0) and the number of adapters (word at 0Eh), and returns AX = 004Eh. AX = 4E01h with
// CX = adapter number fills the adapter's 256-byte block: its number (00h), POS ID (02h),
// the real-mode segment of its coprocessor registers (dword at 0Ch), its I/O base (word at
// 10h), its 4 MB aperture (dword at 12h) and its memory in 64 KB units (word at 2Ch); for
// a number it does not have it returns AX = 014Eh. A block that would not lie in
// conventional memory is refused the same way. The display is a VGA without a VESA BIOS;
// the adapters' registers are those of machine/cards/xga_adapter.h, decoded at their
// instance's ports without a Micro Channel.
#pragma once

#include <span>

#include "machine/cards/catalogue.h"

namespace vpc {

std::span<const CardEntry> XbeCards();

}  // namespace vpc
