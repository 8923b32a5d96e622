#include "machine/input/mouse_services.h"

namespace vpc {

void MouseServices::handle(CpuContext& cpu) {
  // Without a driver every function returns with the registers as they came, so reset
  // (AX = 0000h) answers AX = 0: no driver installed.
  if (driver_ != nullptr) driver_->handle(cpu);
}

}  // namespace vpc
