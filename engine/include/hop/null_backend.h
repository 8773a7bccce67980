#pragma once
// The headless backend: fixed 1/60 s steps as fast as the CPU allows, no window, no sound device,
// a renderer that only counts what it is asked to draw.
#include <memory>

#include "hop/audio.h"
#include "hop/backend.h"
#include "hop/renderer.h"

namespace hop {

class NullRenderer final : public Renderer {
 public:
  void beginFrame(Color4B) override { ++frames; frameQuads = 0; }
  void endFrame() override {}
  void drawTriangles(const Texture*, const Vertex*, int, const uint16_t*, int indexCount,
                     BlendMode) override {
    ++drawCalls;
    quads += indexCount / 6;
    frameQuads += indexCount / 6;
  }
  void shownSceneChanged() override { ++sceneChanges; }
  void pushClip(const Rect&) override { ++clipDepth; }
  void popClip() override { --clipDepth; }
  bool showsPixels() const override { return pixels; }

  // True draws generated pictures (texts) as a visible backend would; for tests of their pixels.
  bool pixels = false;

  long frames = 0, drawCalls = 0, quads = 0, frameQuads = 0, sceneChanges = 0;
  int clipDepth = 0;
};

class NullBackend final : public Backend {
 public:
  explicit NullBackend(Platform platform = Platform::android, Size window = {540, 960})
      : platform_(platform), window_(window) {}
  Renderer& renderer() override { return renderer_; }
  NullRenderer& nullRenderer() { return renderer_; }
  AudioDevice* audioDevice() override { return &audio_; }
  void pollEvents(Engine&) override {}
  Size windowPixelSize() const override { return window_; }
  Platform platform() const override { return platform_; }
  void setPlatform(Platform p) { platform_ = p; }
  // Records the address; nothing is opened.
  bool openURL(const std::string& url) override { lastURL = url; ++urlsOpened; return true; }
  void present() override {}
  float fixedStep() const override { return 1.0f / 60; }
  bool drawsFrames() const override { return draws; }

  std::string lastURL;
  int urlsOpened = 0;
  // False skips the scene's drawing altogether, so the renderer counts nothing: for a headless
  // game that nobody looks at.
  bool draws = true;

 private:
  NullRenderer renderer_;
  NullAudioDevice audio_;
  Platform platform_;
  Size window_;
};

}  // namespace hop
