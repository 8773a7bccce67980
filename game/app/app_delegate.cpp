#include "app/app_delegate.h"

#include "app/globals.h"
#include "bridge/plexora.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/node.h"
#include "flow/screen_table.h"
#include "toolkit/missing_pictures.h"

void AppDelegate::initContextAttributes() {
  hop::ContextAttributes a;
  a.red = 8;
  a.green = 8;
  a.blue = 8;
  a.alpha = 8;
  a.depth = 24;
  a.stencil = 8;
  a.multisampling = 0;
  setContextAttributes(a);
}

bool AppDelegate::applicationDidFinishLaunching() {
  hop::Engine* e = hop::engine();
  if (!e) return false;
  hop::Director& director = e->director();
  // The engine's backend is the view: it exists before launch.
  director.setDisplayStats(false);
  director.setAnimationInterval(1.0f / 60);

  WinSize = director.winSizeInPixels();
  ResolutionSize = WinSize;
  Device_Resosultion_Height = ResolutionSize.height;

  // Exact fit; a square view keeps the engine's surface.
  if (WinSize.width > WinSize.height)
    director.setDesignResolution(1024, 768);
  else if (WinSize.width < WinSize.height)
    director.setDesignResolution(768, 1024);

  const hop::Platform platform = targetPlatform();
  iPhone5 = platform == hop::Platform::android || platform == hop::Platform::ios;

  // Before the first picture: a missing one stands in at the size its screen is laid out for.
  missing::registerPictureSizes();
  soundID = e->audio().play(kBackgroundMusic, true, 1.0f);

  hop::Scene* first = createScreen(Screen::LoadingScreenStart);
  if (!first) return false;
  director.runWithScene(first);
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  if (hop::Engine* e = hop::engine()) e->director().pause();
}

void AppDelegate::applicationWillEnterForeground() {
  if (hop::Engine* e = hop::engine()) e->director().resume();
}

void AppDelegate::GetBannerHeight(hop::Node* layer) {
  if (!layer) return;
  const float sy = layer->scaleY();
  if (sy < 0.8f || sy > 0.81f) return;
  layer->setAnchorPoint({0.5f, 0});
  layer->setPositionY(100);
  // Without a known screen height the banner's share is unknown: keep the scale rather than
  // divide by zero.
  if (Device_Resosultion_Height <= 0) return;
  const float share = static_cast<float>(Plexora::getBannerHeight()) / Device_Resosultion_Height;
  // The height comes from the ad SDK: a negative one, or one that would leave the layer no height
  // (or turn it upside down), cannot be a banner and counts as none; the check keeps running.
  if (share < 0 || share >= sy) return;
  layer->setScaleY(sy - share);
}
