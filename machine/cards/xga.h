// Micro Channel machines with XGA adapters: the display is a VGA, and the XGA and XGA-2
// adapters sit on the system board (slot 0) or in slots 1-8, each answering POS reads in
// setup mode, its I/O registers at 2100h + 16 x instance and its coprocessor area in its
// ROM space (machine/cards/xga_adapter.h). The system BIOS offers interrupt 15h
// C400h-C402h for them (machine/bios/adapter_setup_bios.h). The first adapter is the one
// whose 64 KB aperture at A0000h (io+1 = 1, bank io+8) shows the machine's video memory;
// the VGA picture is what the renderer shows. There is no VESA BIOS.
#pragma once

#include <span>

#include "machine/cards/catalogue.h"

namespace vpc {

std::span<const CardEntry> XgaCards();

}  // namespace vpc
