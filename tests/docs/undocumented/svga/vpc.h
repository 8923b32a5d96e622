// The start on the virtual PC of this small tree.
#pragma once

namespace svga {

/// Runs `program` and returns its result.
int RunOnVirtualPc(int argc, char** argv, int (*program)());

}  // namespace svga
