/*
 * Runs queued jobs in the order sent, either in loop() on a thread of its own or, without one, in
 * runQueued() on the caller of waitIdle() or the destructor. The mutex guards the queue and both
 * flags and is released while jobs run, so a job may itself call send().
 */
#include "host_thread.h"

HostThread::HostThread(bool ofItsOwn) {
  if (ofItsOwn) thread_ = std::thread([this] { loop(); });
}

HostThread::~HostThread() {
  if (!thread_.joinable()) {
    runQueued();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void HostThread::send(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void HostThread::waitIdle() {
  if (!thread_.joinable()) {
    runQueued();
    return;
  }
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void HostThread::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping, nothing left
    std::vector<std::function<void()>> jobs;
    jobs.swap(queue_);
    // Set under the same lock as the swap: the queue now looks empty although its jobs have yet to
    // run.
    busy_ = true;
    lock.unlock();
    for (auto& job : jobs) job();
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
  idle_.notify_all();
}

void HostThread::runQueued() {
  for (;;) {
    std::vector<std::function<void()>> jobs;
    {
      std::lock_guard lock(mutex_);
      jobs.swap(queue_);
    }
    if (jobs.empty()) return;
    for (auto& job : jobs) job();
  }
}
