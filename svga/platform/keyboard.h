// Keyboard services.
#pragma once

namespace svga {

/// Reads one key without echo (DOS 08h). An extended key gives 0, then its scan code.
int WaitKey();
/// Reads the keyboard data port 60h once, then asks DOS (0Bh) whether a key is waiting.
bool KeyPressed();
/// Empties the keyboard buffer (DOS 0Ch with AL = 0).
void FlushKeyboard();

}  // namespace svga
