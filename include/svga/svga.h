// The svga library: everything an application includes.
#pragma once

#include "core/graphics_state.h"
#include "platform/machine.h"
