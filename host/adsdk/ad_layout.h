#pragma once
// Where the emulated ad SDK's views sit on the screen, in design points (origin bottom-left):
// the close button of full-window ads, the rating dialog's and more-games page's buttons, the
// top banner, the 300 x 250 rectangle banner and the short message. Banners are sized in window
// pixels, as a phone's ad views are, and converted with the window and design sizes.
#include "hop/math.h"

struct AdLayout {
  hop::Size design{768, 1024};
  hop::Size window{540, 960};  // pixels

  // A window rectangle in pixels (origin top-left) in design points.
  hop::Rect fromPixels(const hop::Rect& pixels) const;

  hop::Rect closeButton() const;  // top right
  hop::Rect rateButton() const;
  hop::Rect laterButton() const;
  hop::Rect visitButton() const;
  // The strip along the top edge, `pixels` high.
  hop::Rect topBanner(int pixels) const;
  // 300 x 250 on a 540-pixel-wide window, bottom centre.
  hop::Rect rectangleBanner() const;
  // The short message of a video that could not be played, above the bottom edge.
  hop::Rect message() const;
};
