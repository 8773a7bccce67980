// The desktop host's wrapper around the real backend: what the engine asks of the backend about
// its pixels reaches the wrapped one (a headless run behind it draws no texts and no frames).
#include <gtest/gtest.h>

#include <memory>

#include "hop/null_backend.h"
#include "overlay_backend.h"

TEST(OverlayBackend, SaysWhatTheWrappedBackendShows) {
  for (bool pixels : {false, true})
    for (bool draws : {false, true}) {
      auto null = std::make_unique<hop::NullBackend>();
      null->nullRenderer().pixels = pixels;
      null->draws = draws;
      OverlayBackend wrapper(std::move(null));
      EXPECT_EQ(wrapper.renderer().showsPixels(), pixels);
      EXPECT_EQ(wrapper.drawsFrames(), draws);
    }
}
