#pragma once
// The Renderer on top of an SDL_Renderer: world triangles in design points are mapped to the
// pixels of the view (the whole window, or the upright part of a wide one: see fitView; the
// design surface stretched independently in x and y, y flipped) and drawn through
// SDL_RenderGeometry, consecutive triangles of the same texture, blend mode and clip going out as
// one call. Nothing is drawn on the bands beside the view.
#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "hop/renderer.h"
#include "hop/view_fit.h"

namespace hop {

class PngBands;

class SdlRenderer final : public Renderer {
 public:
  // Turns a picture's file name into a path on disk (nothing when it cannot be found); used for
  // pictures that come without a resolved path.
  using Resolver = std::function<std::optional<std::string>(const std::string&)>;

  // One SDL_RenderGeometry call as it was made.
  struct Batch {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool clipped = false;
    SDL_Rect clip{};
  };

  struct FrameCounts {
    int drawCalls = 0;
    int triangles = 0;
  };

  // `renderer` stays owned by the caller and must outlive this object.
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void setResolver(Resolver resolver) { resolver_ = std::move(resolver); }
  // Called after the textures of the last scene were freed, before the next scene's are made:
  // waits for the driver to finish with the old ones, so their memory is free before the new
  // pictures need theirs. `submit` hands the driver what it was given without waiting (glFlush);
  // with it, the renderer also makes the driver let go of what it still holds for the frames it
  // finished (see shownSceneChanged).
  void setDrain(std::function<void()> drain, std::function<void()> submit = {}) {
    drain_ = std::move(drain);
    submit_ = std::move(submit);
  }
  // The design surface that fills the view; takes effect at the next beginFrame.
  void setDesignSize(Size size);
  Size designSize() const { return design_; }
  // The shape (width over height) the view keeps in an output wider than tall; 0, as at first:
  // the view is the whole output. Takes effect at the next beginFrame.
  void setPortraitAspect(float aspect) { aspect_ = aspect; }
  // Colour of the bands beside the view.
  static constexpr Color4B kBandColour{0, 0, 0, 255};

  void beginFrame(Color4B clear) override;
  void endFrame() override;
  void drawTriangles(const Texture* texture, const Vertex* verts, int vertexCount,
                     const uint16_t* indices, int indexCount, BlendMode blend) override;
  void shownSceneChanged() override;
  void pushClip(const Rect& world) override;
  void popClip() override;

  // Output size in pixels, and the view in it, as of the last beginFrame.
  int pixelWidth() const { return pixelW_; }
  int pixelHeight() const { return pixelH_; }
  ViewRect view() const { return view_; }
  // Design point -> output pixel (y down).
  SDL_FPoint toPixels(Vec2 world) const {
    return {float(view_.x) + world.x * scaleX_, float(view_.y) + (design_.height - world.y) * scaleY_};
  }
  // Draw calls and triangles of the last finished frame.
  FrameCounts lastFrameCounts() const { return lastCounts_; }
  SDL_Renderer* sdl() const { return sdl_; }
  // Copies every later call into `batches` (nullptr stops it); for comparing with plain SDL.
  void setCapture(std::vector<Batch>* batches) { capture_ = batches; }
  // Frees the texture made for `texture`, which is about to go; drawn again, it is made anew.
  void forget(const Texture& texture);
  // Textures made for pictures and alive now.
  std::size_t textureCount() const { return owned_.size(); }
  // How many textures forget() freed since the last call.
  int takeForgotten() { return std::exchange(forgotten_, 0); }

 private:
  SDL_Texture* textureFor(const Texture* texture);
  SDL_Texture* upload(const Texture& texture);
  SDL_Texture* loadPicture(const std::string& path);
  SDL_Texture* decodePicture(const std::string& path);
  // Why the picture file at `path` is not decoded, from its header alone; empty when it may be.
  std::string refusal(const std::string& path) const;
  SDL_Texture* loadInBands(PngBands& png, const std::string& path);
  SDL_Texture* placeholder();
  void releaseDriverHolds();
  // Frees one texture this renderer made for `texture`, and its place among the last ones found.
  void destroyOwned(SDL_Texture* handle, const Texture* texture);
  void flush();
  void applyClip();

  SDL_Renderer* sdl_;
  Resolver resolver_;
  // The largest texture the driver takes (what it says; 16384 when it does not).
  struct {
    int width = 16384, height = 16384;
  } maxSide_;
  // Picture files that could not be loaded, each reported once.
  std::unordered_set<std::string> failed_;
  std::function<void()> drain_, submit_;
  Size design_{768, 1024};
  float aspect_ = 0;
  int pixelW_ = 0, pixelH_ = 0;
  ViewRect view_;
  bool banded_ = false;  // the view leaves bands of the output beside it
  float scaleX_ = 1, scaleY_ = 1;

  // Every texture this renderer made, with the engine picture it belongs to; a handle found on a
  // picture is trusted only when it is listed here for that same picture.
  std::unordered_map<SDL_Texture*, const Texture*> owned_;
  // Pictures lately found in owned_ with their handle, each in one of two places picked by its
  // address: a frame's draws find their texture here without the lookup. An entry goes when its
  // texture is freed.
  struct Known {
    const Texture* texture = nullptr;
    SDL_Texture* handle = nullptr;
  };
  std::array<Known, 256> known_{};
  std::pair<Known*, Known*> knownPlaces(const Texture* texture) {
    const std::uint64_t h = reinterpret_cast<std::uintptr_t>(texture) * 0x9E3779B97F4A7C15ull;
    return {&known_[h >> 56], &known_[(h >> 48) & 0xff]};
  }
  bool known(const Texture* texture, SDL_Texture* handle) {
    const auto [a, b] = knownPlaces(texture);
    return (a->texture == texture && a->handle == handle) || (b->texture == texture && b->handle == handle);
  }
  void remember(const Texture* texture, SDL_Texture* handle) {
    // A picture has one entry at most: where it is already, else the first place unless only the
    // second is free.
    const auto [a, b] = knownPlaces(texture);
    Known* place = b->texture == texture ? b : a->texture != texture && a->texture && !b->texture ? b : a;
    *place = {texture, handle};
  }
  void unknow(const Texture* texture) {
    const auto [a, b] = knownPlaces(texture);
    if (a->texture == texture) *a = {};
    if (b->texture == texture) *b = {};
  }
  SDL_Texture* placeholder_ = nullptr;

  // The batch being collected.
  SDL_Texture* batchTexture_ = nullptr;
  BlendMode batchBlend_ = BlendMode::alpha;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;

  std::vector<SDL_Rect> clips_;  // pixel rectangles, each already intersected with the one below
  FrameCounts counts_, lastCounts_;
  std::vector<Batch>* capture_ = nullptr;
  int forgotten_ = 0;
};

}  // namespace hop
