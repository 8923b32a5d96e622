// The retrace hook list: filled from the front, removal closes the gap, the list is full
// at 17; the tick runs the hooks in order every frame and keeps them across installations.
#include <gtest/gtest.h>

#include <vector>

#include "retrace_fixture.h"
#include "svga/timer/retrace_hooks.h"
#include "svga/timer/retrace_wait.h"

namespace svga_test {
namespace {

using svga::gs;

std::vector<int> ran;
template <int N>
void Hook() {
  ran.push_back(N);
}

std::vector<svga::RetraceHook> Listed() {
  std::vector<svga::RetraceHook> listed;
  for (svga::RetraceHook hook : gs.retrace_hooks) {
    if (hook == nullptr) break;
    listed.push_back(hook);
  }
  return listed;
}

// The list is changed with interrupts held off, so a machine is attached here too.
class RetraceHookListTest : public RetraceTest {
 protected:
  void SetUp() override {
    RetraceTest::SetUp();
    ran.clear();
  }
};

TEST_F(RetraceHookListTest, RemovingTheFirstOfThreeKeepsTheOthersInOrder) {
  ASSERT_EQ(svga::AddRetraceHook(Hook<1>), svga::kHookDone);
  ASSERT_EQ(svga::AddRetraceHook(Hook<2>), svga::kHookDone);
  ASSERT_EQ(svga::AddRetraceHook(Hook<3>), svga::kHookDone);
  EXPECT_EQ(svga::RemoveRetraceHook(Hook<1>), svga::kHookDone);
  EXPECT_EQ(Listed(), (std::vector<svga::RetraceHook>{Hook<2>, Hook<3>}));
  EXPECT_EQ(gs.retrace_hooks[2], nullptr);
  // A hook added now takes the first empty place.
  ASSERT_EQ(svga::AddRetraceHook(Hook<4>), svga::kHookDone);
  EXPECT_EQ(Listed(), (std::vector<svga::RetraceHook>{Hook<2>, Hook<3>, Hook<4>}));
}

TEST_F(RetraceHookListTest, RemovingTheMiddleOrTheLast) {
  for (svga::RetraceHook hook : {Hook<1>, Hook<2>, Hook<3>}) svga::AddRetraceHook(hook);
  EXPECT_EQ(svga::RemoveRetraceHook(Hook<2>), svga::kHookDone);
  EXPECT_EQ(Listed(), (std::vector<svga::RetraceHook>{Hook<1>, Hook<3>}));
  EXPECT_EQ(svga::RemoveRetraceHook(Hook<3>), svga::kHookDone);
  EXPECT_EQ(Listed(), (std::vector<svga::RetraceHook>{Hook<1>}));
}

TEST_F(RetraceHookListTest, RemovingAHookThatIsNotListed) {
  svga::AddRetraceHook(Hook<1>);
  EXPECT_EQ(svga::RemoveRetraceHook(Hook<2>), svga::kHookNotFound);
  EXPECT_EQ(svga::RemoveRetraceHook(nullptr), svga::kHookNotFound);
  EXPECT_EQ(Listed(), (std::vector<svga::RetraceHook>{Hook<1>}));
}

TEST_F(RetraceHookListTest, EighteenthHookDoesNotFit) {
  for (int place = 0; place < svga::kRetraceHookSlots; ++place)
    ASSERT_EQ(svga::AddRetraceHook(Hook<1>), svga::kHookDone) << place;
  EXPECT_EQ(svga::AddRetraceHook(Hook<2>), svga::kHookListFull);
  EXPECT_EQ(Listed().size(), size_t(svga::kRetraceHookSlots));
  // The last place frees up when one is removed.
  EXPECT_EQ(svga::RemoveRetraceHook(Hook<1>), svga::kHookDone);
  EXPECT_EQ(gs.retrace_hooks[svga::kRetraceHookSlots - 1], nullptr);
  EXPECT_EQ(svga::AddRetraceHook(Hook<2>), svga::kHookDone);
  EXPECT_EQ(gs.retrace_hooks[svga::kRetraceHookSlots - 1], Hook<2>);
}

TEST_F(RetraceHookListTest, NullIsNoHook) {
  EXPECT_EQ(svga::AddRetraceHook(nullptr), svga::kHookListFull);
  EXPECT_TRUE(Listed().empty());
}

TEST_F(RetraceHookListTest, RunStopsAtTheFirstEmptyPlace) {
  gs.retrace_hooks[0] = Hook<1>;
  gs.retrace_hooks[1] = Hook<2>;
  gs.retrace_hooks[3] = Hook<4>;  // after the end of the list
  svga::RunRetraceHooks();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

using RetraceHookTickTest = RetraceTest;

TEST_F(RetraceHookTickTest, EveryTickRunsTheHooksInOrderAndTheyOutliveTheTimer) {
  ran.clear();
  svga::AddRetraceHook(Hook<1>);
  svga::AddRetraceHook(Hook<2>);
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  svga::WaitRetrace();
  svga::WaitRetrace();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 1, 2}));
  svga::StopRetraceTimer();
  ran.clear();
  svga::WaitRetrace();  // the polling form: no hooks
  EXPECT_TRUE(ran.empty());
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  svga::WaitRetrace();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace svga_test
