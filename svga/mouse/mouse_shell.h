// The cursor around a command shell and at the library's reset: the cursor is taken down
// with its settings kept, and made again afterwards from them.
#pragma once

#include <cstdint>

namespace svga {

struct KeptCursor {
  bool enabled = false;
  char image_name[16] = {};  // the cursor image's name in the image list
  int32_t key = 0;
  int32_t hot_x = 0, hot_y = 0;
  int32_t x = 0, y = 0;
  int32_t show_level = -1;
};

// Closes an enabled cursor after noting its settings (the image name must be listed).
KeptCursor TakeDownCursor();
// Enables the cursor again as it was; nothing when it was not enabled.
void RestoreCursor(const KeptCursor& kept);

// For the library reset: the driver forgets the handler and the handler stack is freed.
// The images go with the image list.
void ForgetMouse(bool machine_attached);

}  // namespace svga
