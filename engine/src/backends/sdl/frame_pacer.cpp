/*
 * Limits queued GL frames by keeping one fence per presented frame in a queue, oldest first.
 * attach fills in the function pointers and detach clears them; a null finish_ makes drain and
 * framePresented return at once. Where fences can't be had, glFinish takes their place.
 */
#include "backends/sdl/frame_pacer.h"

#include <algorithm>

namespace hop {

namespace {

// From the GL 3.2 / ARB_sync headers; spelled out so no GL header is needed here.
constexpr unsigned kSyncGpuCommandsComplete = 0x9117;
constexpr unsigned kSyncFlushCommandsBit = 0x00000001;
constexpr unsigned kWaitFailed = 0x911D;
constexpr unsigned long long kNoTimeout = ~0ull;

template <typename F>
F glFunction(const char* name) {
  return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

}  // namespace

FramePacer::FramePacer(int inFlight) : inFlight_(std::max(0, inFlight)) {}

FramePacer::~FramePacer() { detach(); }

void FramePacer::detach() {
  // GL functions need a current context, so without one the fences are only forgotten.
  if (deleteSync_ && SDL_GL_GetCurrentContext()) {
    for (void* fence : fences_) deleteSync_(fence);
  }
  fences_.clear();
  finish_ = nullptr;
  flush_ = nullptr;
  fenceSync_ = nullptr;
  clientWaitSync_ = nullptr;
  deleteSync_ = nullptr;
}

bool FramePacer::attach() {
  if (!SDL_GL_GetCurrentContext()) return false;
  finish_ = glFunction<void (*)()>("glFinish");
  if (!finish_) return false;
  flush_ = glFunction<void (*)()>("glFlush");
  fenceSync_ = glFunction<void* (*)(unsigned, unsigned)>("glFenceSync");
  clientWaitSync_ = glFunction<unsigned (*)(void*, unsigned, unsigned long long)>("glClientWaitSync");
  deleteSync_ = glFunction<void (*)(void*)>("glDeleteSync");
  if (!fenceSync_ || !clientWaitSync_ || !deleteSync_) {
    // The three pointers are kept or cleared together, so testing fenceSync_ alone covers them
    // all.
    fenceSync_ = nullptr;  // no fences: every frame is finished instead
    clientWaitSync_ = nullptr;
    deleteSync_ = nullptr;
  }
  return true;
}

void FramePacer::drain() {
  if (!finish_) return;
  finish_();
  // After glFinish every fence has been passed, so none needs a wait.
  for (void* fence : fences_) deleteSync_(fence);
  fences_.clear();
}

void FramePacer::submit() {
  if (flush_) flush_();
}

void FramePacer::framePresented() {
  if (!finish_) return;
  if (inFlight_ == 0 || !fenceSync_) {
    finish_();
    return;
  }
  void* fence = fenceSync_(kSyncGpuCommandsComplete, 0);
  if (!fence) {
    finish_();
    return;
  }
  fences_.push_back(fence);
  // With inFlight_ at 2, the third present waits for the first frame's fence.
  while (int(fences_.size()) > inFlight_) {
    void* oldest = fences_.front();
    fences_.pop_front();
    // The flush bit sends the fence to the driver; an unsent one could keep this wait, which has
    // no timeout, from ending. If the wait fails, glFinish still holds the limit.
    if (clientWaitSync_(oldest, kSyncFlushCommandsBit, kNoTimeout) == kWaitFailed) finish_();
    deleteSync_(oldest);
  }
}

}  // namespace hop
