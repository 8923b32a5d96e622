// A public tree with one name left without its comment: the reference check must fail on it.
#pragma once

#include "svga/shapes.h"

/// The library of this small tree.
namespace svga {}
