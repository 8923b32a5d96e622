// The system BIOS functions of a Micro Channel machine for adapter setup, interrupt 15h:
// C400h returns the POS register base in DX; C401h puts the slot in BL (1-8) in setup
// mode, C402h takes it out again (carry set for any other slot). Other C4xxh functions
// are passed on, as are all functions of an ISA machine, which has none of these.
#pragma once

#include "machine/bios/service_extension.h"

namespace vpc {

class MicroChannel;

class AdapterSetupBios final : public ServiceExtension {
 public:
  explicit AdapterSetupBios(MicroChannel& bus) : bus_(bus) {}
  bool handle(CpuContext& cpu) override;

 private:
  MicroChannel& bus_;
};

}  // namespace vpc
