/*
 * Holds the single driver record and shadow set that set-ups fill and bank routines use.
 */
#include "svga/chips/chip_driver.h"

namespace svga {

ChipDriver chip_driver;
ChipShadows chip_shadows;

}  // namespace svga
