#pragma once
// The emulated SDK's own thread. On a phone the ad SDK reports its events on a thread of its own
// and the game's exported callbacks hand them to the engine thread; here the desktop host does
// the same: jobs run on this thread and reach the game only through Director::post.
//
// Where there are no threads (the browser build), the jobs run on the thread that waits for them,
// in waitIdle, in the order they were sent: the frame loop waits before every step, so what they
// post lands in the same frame as with a thread of their own.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHostThreadOfItsOwn = false;
#else
inline constexpr bool kHostThreadOfItsOwn = true;
#endif

class HostThread {
 public:
  // ofItsOwn false: no thread; the jobs run in waitIdle (and in the destructor).
  explicit HostThread(bool ofItsOwn = kHostThreadOfItsOwn);
  // Runs the jobs still queued, then joins the thread.
  ~HostThread();
  HostThread(const HostThread&) = delete;
  HostThread& operator=(const HostThread&) = delete;

  // Runs job on the host thread, after the jobs sent before it. Any thread.
  void send(std::function<void()> job);
  // Returns once every job sent so far has run (jobs they send included). The frame loop calls
  // it before each step so that what the host posted lands in the same frame on every run.
  void waitIdle();

 private:
  void loop();
  void runQueued();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::vector<std::function<void()>> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};
