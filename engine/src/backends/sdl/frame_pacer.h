#pragma once
// Keeps the GL driver from running ahead of us. Nothing in an offscreen (or a slow) GL context
// ever waits for a frame to be drawn, so a software driver such as llvmpipe queues the commands of
// every frame not yet drawn, and its memory grows for as long as the run goes. After each present
// the pacer puts a fence behind the frame and waits for the fence `inFlight` frames back, so at
// most that many frames are queued at any time. With no GL context (the software renderer) it
// does nothing.
#include <SDL2/SDL.h>

#include <deque>

namespace hop {

class FramePacer {
 public:
  // Frames allowed in flight: 0 waits for every frame to finish before the next one starts.
  explicit FramePacer(int inFlight);
  ~FramePacer();
  FramePacer(const FramePacer&) = delete;
  FramePacer& operator=(const FramePacer&) = delete;

  // Looks up the GL entry points of the current context; false (and the pacer stays idle) when
  // there is none. Call once the renderer is made.
  bool attach();
  // Drops the fences still pending; call before the GL context goes. The pacer is idle after it.
  void detach();
  // Call right after SDL_RenderPresent.
  void framePresented();
  // Waits until the driver has drawn everything asked of it so far, so that what it still held
  // for those frames (textures freed meanwhile) is let go now.
  void drain();
  // Hands the driver everything asked of it so far without waiting for it (glFlush).
  void submit();
  bool active() const { return finish_ != nullptr; }

 private:
  int inFlight_;
  void (*finish_)() = nullptr;
  void (*flush_)() = nullptr;
  void* (*fenceSync_)(unsigned, unsigned) = nullptr;
  unsigned (*clientWaitSync_)(void*, unsigned, unsigned long long) = nullptr;
  void (*deleteSync_)(void*) = nullptr;
  std::deque<void*> fences_;
};

}  // namespace hop
