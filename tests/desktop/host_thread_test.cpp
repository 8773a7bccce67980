#include "host_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// With a thread of its own and without one (the browser's build), what the frame loop relies on
// is the same: every job sent before waitIdle, and every job those send, has run when it returns,
// in the order sent; the jobs still queued run when the host thread goes.
class HostThreadModes : public testing::TestWithParam<bool> {};

TEST_P(HostThreadModes, WaitIdleRunsEverythingSentInOrder) {
  std::mutex m;
  std::vector<int> ran;
  auto note = [&](int v) {
    std::lock_guard lock(m);
    ran.push_back(v);
  };
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> onCaller{true};
  {
    HostThread t(GetParam());
    for (int frame = 0; frame < 50; ++frame) {
      t.send([&, frame] { note(frame * 10); });
      t.send([&, frame] {
        note(frame * 10 + 1);
        if (std::this_thread::get_id() != caller) onCaller = false;
        t.send([&, frame] { note(frame * 10 + 2); });  // sent from a job: still before idle
      });
      t.waitIdle();
      std::lock_guard lock(m);
      ASSERT_EQ(ran, (std::vector<int>{frame * 10, frame * 10 + 1, frame * 10 + 2})) << "frame " << frame;
      ran.clear();
    }
    t.send([&] { note(7); });
  }
  EXPECT_EQ(ran, std::vector<int>{7});  // run when the thread went
  EXPECT_EQ(onCaller.load(), !GetParam());
}

INSTANTIATE_TEST_SUITE_P(OwnThreadOrNone, HostThreadModes, testing::Bool());

// Without a thread nothing runs before the frame loop waits for it.
TEST(HostThread, WithoutAThreadJobsWaitForWaitIdle) {
  int ran = 0;
  HostThread t(false);
  t.send([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  t.waitIdle();
  EXPECT_EQ(ran, 1);
}

}  // namespace
