// What the BIOS and DOS set up before the program runs.
//
// Segment F000h: the stop location of real-mode runs, one IRET shared by every vector
// nobody serves, and a callback stub per service: 08h (timer: tick, INT 1Ch, end of
// interrupt, IRET), 10h video, 15h system, 16h keyboard, 21h DOS, 33h mouse; the model
// byte FCh (AT) at F000:FFFEh. The BIOS data area: equipment word 410h (80x25 colour,
// coprocessor), 640 KB at 413h, the keyboard buffer, the video fields of mode 03h, which
// is set last. The timer runs at 18.2 Hz (PIT channel 0, mode 3, reload 65536).
#pragma once

namespace vpc {

class VirtualPc;

void PowerOn(VirtualPc& pc);

}  // namespace vpc
