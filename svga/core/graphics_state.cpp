#include "svga/core/graphics_state.h"
namespace svga {
GraphicsState gs;
}  // namespace svga
