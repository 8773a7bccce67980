#pragma once
// Wraps the real backend so that the desktop host can draw over each finished frame (before it
// is shown or saved), look at input before the backend delivers it to the game and stand in
// front of the addresses the game opens.
#include <functional>
#include <memory>

#include "hop/backend.h"
#include "hop/renderer.h"

namespace hop {
class DrawContext;
}

class OverlayBackend final : public hop::Backend {
 public:
  // Called at the end of every frame's drawing, after the scene.
  using DrawHook = std::function<void(hop::DrawContext&)>;
  // Called before the wrapped backend polls its events.
  using PollHook = std::function<void(hop::Engine&)>;
  // Asked instead of the wrapped backend when the game opens an address (the host's parent gate).
  using UrlHook = std::function<bool(const std::string&)>;

  explicit OverlayBackend(std::unique_ptr<hop::Backend> inner);
  ~OverlayBackend() override;

  void setDrawHook(DrawHook hook) { renderer_.hook = std::move(hook); }
  void setPollHook(PollHook hook) { pollHook_ = std::move(hook); }
  void setUrlHook(UrlHook hook) { urlHook_ = std::move(hook); }
  hop::Backend& inner() { return *inner_; }

  hop::Renderer& renderer() override { return renderer_; }
  hop::AudioDevice* audioDevice() override { return inner_->audioDevice(); }
  void pollEvents(hop::Engine& engine) override;
  hop::Size windowPixelSize() const override { return inner_->windowPixelSize(); }
  hop::Platform platform() const override { return inner_->platform(); }
  bool openURL(const std::string& url) override { return urlHook_ ? urlHook_(url) : inner_->openURL(url); }
  void present() override { inner_->present(); }
  float fixedStep() const override { return inner_->fixedStep(); }
  float waitFrame(float interval) override { return inner_->waitFrame(interval); }
  bool screenshot(const std::string& path) override { return inner_->screenshot(path); }
  bool drawsFrames() const override { return inner_->drawsFrames(); }

 private:
  struct HookedRenderer final : hop::Renderer {
    hop::Renderer* inner = nullptr;
    DrawHook hook;
    void beginFrame(hop::Color4B clear) override { inner->beginFrame(clear); }
    void endFrame() override;
    void drawTriangles(const hop::Texture* texture, const hop::Vertex* verts, int vertexCount,
                       const uint16_t* indices, int indexCount, hop::BlendMode blend) override {
      inner->drawTriangles(texture, verts, vertexCount, indices, indexCount, blend);
    }
    void shownSceneChanged() override { inner->shownSceneChanged(); }
    void pushClip(const hop::Rect& world) override { inner->pushClip(world); }
    void popClip() override { inner->popClip(); }
    bool showsPixels() const override { return inner->showsPixels(); }
  };

  std::unique_ptr<hop::Backend> inner_;
  HookedRenderer renderer_;
  PollHook pollHook_;
  UrlHook urlHook_;
};
