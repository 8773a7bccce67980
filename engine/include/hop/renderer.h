#pragma once
// What the scene graph asks of a drawing backend. Nodes compute their vertices in world space
// (design points, origin bottom-left); the backend maps the design surface to its pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hop/math.h"

namespace hop {

enum class BlendMode : uint8_t { alpha, premultiplied, additive };

// A picture known to the engine. Pictures from files carry only their size in the engine (the
// backend loads pixels when it first draws them); generated pictures (text, placeholders) carry
// their RGBA pixels, which the backend uploads again whenever `version` changes.
struct Texture {
  std::string key;            // file name, or a generated key
  std::string path;           // the resolved file for file pictures, empty otherwise
  int width = 0, height = 0;  // pixels
  bool missing = false;       // the file was not found or unreadable: drawn as the placeholder
  std::vector<uint8_t> rgba;  // generated pixels (width * height * 4), empty for file pictures
  uint32_t version = 0;
  mutable void* backendHandle = nullptr;  // owned by the backend that set it
  mutable uint32_t backendVersion = 0;
  // Kept by the texture cache: how many nodes hold the picture (TextureRef), and when it was last
  // asked for. A picture nobody holds and nobody asked for in a while is let go.
  mutable int holders = 0;
  mutable uint32_t lastAsked = 0;
};

// A node's hold on a picture: while one exists, the texture cache keeps the picture (and the
// backend its pixels). Reads like a `const Texture*`.
class TextureRef {
 public:
  TextureRef() = default;
  TextureRef(const Texture* t) : t_(t) { hold(); }
  TextureRef(const TextureRef& other) : t_(other.t_) { hold(); }
  TextureRef(TextureRef&& other) noexcept : t_(other.t_) { other.t_ = nullptr; }
  ~TextureRef() { drop(); }
  TextureRef& operator=(const Texture* t) {
    if (t != t_) {
      drop();
      t_ = t;
      hold();
    }
    return *this;
  }
  TextureRef& operator=(const TextureRef& other) { return *this = other.t_; }
  TextureRef& operator=(TextureRef&& other) noexcept {
    if (this != &other) {
      drop();
      t_ = other.t_;
      other.t_ = nullptr;
    }
    return *this;
  }

  operator const Texture*() const { return t_; }
  const Texture* operator->() const { return t_; }
  const Texture* get() const { return t_; }

 private:
  void hold() {
    if (t_) ++t_->holders;
  }
  void drop() {
    if (t_) --t_->holders;
  }
  const Texture* t_ = nullptr;
};

struct Vertex {
  Vec2 pos;       // world, design points
  float u = 0, v = 0;  // texture coordinates 0..1, v = 0 at the top of the picture
  Color4B color;  // tint and opacity, not premultiplied
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Called once per frame before the scene is drawn / after it has been drawn.
  virtual void beginFrame(Color4B clear) = 0;
  virtual void endFrame() = 0;
  // Triangles with a texture (nullptr draws plain colour). Indices refer to `verts`.
  virtual void drawTriangles(const Texture* texture, const Vertex* verts, int vertexCount,
                             const uint16_t* indices, int indexCount, BlendMode blend) = 0;
  // Called before the first frame that shows another scene than the frame before (the middle of
  // a fade, or a switch without one): a backend may let go of what it made for the pictures drawn
  // so far, since they are drawn again only when asked for.
  virtual void shownSceneChanged() {}
  // Clipping to a world-space rectangle; nested clips intersect.
  virtual void pushClip(const Rect& world) = 0;
  virtual void popClip() = 0;
  // False when nothing drawn is ever seen (headless): generated pictures such as texts then get
  // their size but no drawn pixels.
  virtual bool showsPixels() const { return true; }
};

}  // namespace hop
