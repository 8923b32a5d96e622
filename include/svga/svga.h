// The svga library: everything an application includes.
#pragma once

#include "core/graphics_state.h"
#include "platform/machine.h"
#include "platform/addresses.h"
#include "platform/dos_memory.h"
#include "platform/far_memory.h"
#include "platform/interrupts.h"
#include "platform/keyboard.h"
#include "platform/linear_memory.h"
#include "platform/page_locking.h"
#include "platform/ports.h"
#include "platform/processor.h"
#include "platform/prot_mode.h"
#include "platform/real_mode.h"
#include "platform/registers.h"
#include "platform/selectors.h"
