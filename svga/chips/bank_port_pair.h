// The bank registers the RealTek chips and their Avance Logic successors share: port 3D7h
// maps the window and, while GR0F bit 2 is set, only the write window, port 3D6h then
// mapping the read window over the same 64 KB at A0000h. Banks count 64 KB.
#pragma once

namespace svga {

// Programs GR0F bit 2 for the requested method and installs the arrangement: one bank
// for "Simplest possible", a read and a write bank otherwise.
void InstallPortPairBanks();

}  // namespace svga
