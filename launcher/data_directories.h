// Where programs started on the virtual PC find the library's data files (the shipped
// fonts) without setting anything up: beside the program in an installed prefix, else in
// the build tree they were built in.
#pragma once

namespace launcher {

// Sets the library's two search directories to those of <program>/../share/svga and the
// build tree's share/svga that exist, in that order.
void SetDefaultDataDirectories();

}  // namespace launcher
