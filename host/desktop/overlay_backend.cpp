/*
 * Puts the host's hooks ahead of the wrapped backend's own end of frame and event poll, then
 * passes the call on.
 */
#include "overlay_backend.h"

#include "hop/draw_context.h"

OverlayBackend::OverlayBackend(std::unique_ptr<hop::Backend> inner) : inner_(std::move(inner)) {
  renderer_.inner = &inner_->renderer();
}

OverlayBackend::~OverlayBackend() = default;

void OverlayBackend::HookedRenderer::endFrame() {
  if (hook) {
    hop::DrawContext dc(*this);
    hook(dc);
    // Must come before the inner endFrame, so that the hook's drawing belongs to this frame.
    dc.flush();
  }
  inner->endFrame();
}

void OverlayBackend::pollEvents(hop::Engine& engine) {
  if (pollHook_) pollHook_(engine);
  inner_->pollEvents(engine);
}
