// Where programs started on the virtual PC find the library's data files (the shipped
// fonts) without setting anything up: beside the program in an installed prefix, in the
// prefix the build was configured to install into, else in the build tree.
#pragma once

namespace launcher {

// Sets the library's two search directories to the first two of <program>/../share/svga,
// <configured prefix>/share/svga and the build tree's share/svga that exist.
void SetDefaultDataDirectories();

}  // namespace launcher
