// The virtual PC on a host that refuses its memory: a file-size limit below the size of
// its shared memory object makes Create fail with a reason, not end the program.
#include <gtest/gtest.h>

#include <string>

#include "machine/virtual_pc.h"
#include "reliability/file_size_limit.h"

namespace reliability_test {
namespace {

TEST(MachineFaults, AMemoryObjectTheHostRefusesIsAFailureWithAReason) {
  std::string error;
  {
    FileSizeLimit full_disk(4096);
    EXPECT_EQ(vpc::VirtualPc::Create(vpc::MachineConfig{}, error), nullptr);
  }
  EXPECT_NE(error.find("memory"), std::string::npos) << error;
  error.clear();
  EXPECT_NE(vpc::VirtualPc::Create(vpc::MachineConfig{}, error), nullptr) << error;
}

}  // namespace
}  // namespace reliability_test
