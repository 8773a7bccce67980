#pragma once
// A bar-type progress display made from a picture: only the filled part of the picture is drawn.
// The midpoint is where the fill starts (0..1 of the picture per axis) and the change rate says
// which axes grow with the percentage: midpoint (0, 0.5) with rate (1, 0) fills from the left edge
// to the right; midpoint (0.5, 0.5) with rate (1, 0) grows from the middle outwards.
#include <string>

#include "hop/node.h"
#include "hop/renderer.h"

namespace hop {

class Sprite;

class ProgressBar : public Node {
 public:
  enum class Type { bar };

  // A bar showing `picture`, at 0 % (nothing drawn).
  explicit ProgressBar(const std::string& picture);
  static ProgressBar* create(const std::string& picture);
  // A bar showing the picture of `sprite` (with its colour, opacity and blend mode). The sprite
  // itself is not kept.
  static ProgressBar* create(const Sprite* sprite);

  const char* typeName() const override { return "ProgressBar"; }
  void describe(NodeInfo& info) const override;

  void setType(Type t) { type_ = t; }
  Type type() const { return type_; }
  void setMidpoint(Vec2 m) { midpoint_ = m; }
  Vec2 midpoint() const { return midpoint_; }
  void setBarChangeRate(Vec2 r) { rate_ = r; }
  Vec2 barChangeRate() const { return rate_; }
  // Clamped to 0..100; NaN counts as 0.
  void setPercentage(float p);
  float percentage() const { return percentage_; }

  const std::string& picture() const { return picture_; }
  void setBlendMode(BlendMode b) { blend_ = b; }

  // The filled part in the node's own space (empty at 0 %).
  Rect filledRect() const;
  // The filled part as fractions of the picture (origin bottom-left, y up).
  static Rect fillRect(Vec2 midpoint, Vec2 changeRate, float percentage);

  void draw(DrawContext& dc) override;

 private:
  std::string picture_;
  TextureRef texture_;
  Type type_ = Type::bar;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 rate_{1, 1};
  float percentage_ = 0;
  BlendMode blend_ = BlendMode::alpha;
};

}  // namespace hop
