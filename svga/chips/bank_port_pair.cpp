/*
 * Sets the chip's one-bank or two-bank mode to suit the requested method, then installs the bank
 * routines that match it.
 */
#include "svga/chips/bank_port_pair.h"

#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/register_access.h"

namespace svga {
namespace {

constexpr int kGr0FBanking = 0x0F;
constexpr int kSeparateBanks = 0x04;  // GR0F bit 2

constexpr BankPort kReadPort{0x3D6};
constexpr BankPort kWritePort{0x3D7};

// For both banks, the same number goes to 3D6h, then 3D7h; the default mask FFh keeps its low
// eight bits.
constexpr BankArrangement kSeparate{SelectBankPorts<kWritePort>,
                                    SelectBankPorts<kReadPort>,
                                    SelectBankPorts<kReadPort, kWritePort>,
                                    kChipDualBanks | kChipSeparateReadWrite,
                                    kBank64K,
                                    kWindowA0000};
constexpr BankArrangement kSingle = SingleBank(SelectBankPorts<kWritePort>);

}  // namespace

void InstallPortPairBanks() {
  if (RequestedBanking() == BankingRequest::simplest) {
    // If this bit stayed set, reads would still follow 3D6h, which kSingle never writes.
    clearIndexedBits(kGraphicsPort, kGr0FBanking, kSeparateBanks);
    InstallBankArrangement(kSingle, kBank64K);
  } else {
    setIndexedBits(kGraphicsPort, kGr0FBanking, kSeparateBanks);
    InstallBankArrangement(kSeparate, kBank64K);
  }
}

}  // namespace svga
