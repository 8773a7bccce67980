#pragma once
// A picture on a node. Its content size is the picture's size (or the texture rectangle's); a
// missing picture shows as a 64 x 64 magenta box, with one log line.
#include <string>

#include "hop/node.h"
#include "hop/renderer.h"

namespace hop {

class Sprite : public Node {
 public:
  Sprite() = default;
  // A sprite showing `picture` (a file name looked up in the assets).
  explicit Sprite(const std::string& picture);
  static Sprite* create(const std::string& picture);
  // An empty sprite: no picture, size 0 x 0, draws nothing.
  static Sprite* create();

  const char* typeName() const override { return "Sprite"; }
  void describe(NodeInfo& info) const override;

  // Changes the picture; the content size becomes the new picture's size.
  void setPicture(const std::string& picture);
  const std::string& picture() const { return picture_; }
  const Texture* texture() const { return texture_; }
  // Shows only part of the picture (pixels, origin top-left of the picture); the content size
  // becomes the rectangle's size.
  void setTextureRect(const Rect& pixels);
  Rect textureRect() const { return rect_; }

  void setFlippedX(bool f) { flipX_ = f; }
  void setFlippedY(bool f) { flipY_ = f; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }

  void setBlendMode(BlendMode b) { blend_ = b; }
  BlendMode blendMode() const { return blend_; }

  void draw(DrawContext& dc) override;

 private:
  std::string picture_;
  TextureRef texture_;
  Rect rect_;
  bool flipX_ = false, flipY_ = false;
  BlendMode blend_ = BlendMode::alpha;
};

}  // namespace hop
