#pragma once
// What a node's draw() gets: the renderer, the node's world transform and displayed opacity and
// colour, and a batching quad call. Quads with the same texture and blend that follow each other
// go to the renderer as one draw call.
#include <cstdint>
#include <vector>

#include "hop/math.h"
#include "hop/renderer.h"

namespace hop {

// Texture coordinates of a quad: u0/v0 is the top-left of the picture part, u1/v1 the bottom-right.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class DrawContext {
 public:
  explicit DrawContext(Renderer& renderer);
  ~DrawContext();
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  Renderer& renderer() { return renderer_; }

  // The node being drawn.
  const Affine& transform() const { return world_; }
  uint8_t opacity() const { return opacity_; }
  Color3B color() const { return color_; }
  // colour × displayed opacity, ready for vertices.
  Color4B vertexColor() const { return {color_.r, color_.g, color_.b, opacity_}; }

  // A quad in world coordinates; corners in the order bottom-left, bottom-right, top-right,
  // top-left. texture nullptr draws plain colour.
  void quad(const Texture* texture, const Vec2 corners[4], UvRect uv, Color4B color,
            BlendMode blend);
  // A rectangle in the node's own space through its world transform.
  void quadLocal(const Texture* texture, const Rect& local, UvRect uv, Color4B color,
                 BlendMode blend);
  // Any triangles (world coordinates); flushes the pending batch first.
  void triangles(const Texture* texture, const Vertex* verts, int vertexCount,
                 const uint16_t* indices, int indexCount, BlendMode blend);
  void pushClip(const Rect& world);
  void popClip();
  // Sends the pending batch to the renderer.
  void flush();

  // Quads and draw calls issued since construction.
  int quadCount() const { return quads_; }
  int drawCalls() const { return calls_; }

  // Set by the draw pass for each node.
  void setNodeState(const Affine& world, uint8_t opacity, Color3B color) {
    world_ = world;
    opacity_ = opacity;
    color_ = color;
  }

 private:
  Renderer& renderer_;
  Affine world_;
  uint8_t opacity_ = 255;
  Color3B color_;
  const Texture* batchTexture_ = nullptr;
  BlendMode batchBlend_ = BlendMode::alpha;
  std::vector<Vertex> verts_;
  std::vector<uint16_t> indices_;
  int quads_ = 0;
  int calls_ = 0;
};

}  // namespace hop
