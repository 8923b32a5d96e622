#include "svga/chips/chip_identity.h"

namespace svga {

ChipIdentity chip_identity;

}  // namespace svga
