#pragma once
// A line (or lines) of text in a TrueType font, sized to its text: the content size is the text's
// real font metrics (with the outline), the same in every backend, headless included. The text is
// drawn into a picture once per change of text, font, size, colour, outline or shadow, and shown
// as one quad. Multi-line texts (with '\n') are left-aligned by default.
//
// A font file that is missing gives one log line (per file) and the text in the system's DejaVu
// Sans instead; text that no font can draw (a file that is not a font, no DejaVu either) is shown
// as a magenta box of about its size. Never a crash. Font files are asset names
// ("fonts/Marker Felt.ttf") looked up by the engine.
#include <string>

#include "hop/node.h"
#include "hop/renderer.h"

namespace hop {

class Label : public Node {
 public:
  // `fontSize` in design points (rounded to whole pixels when drawn).
  Label(const std::string& text, const std::string& fontFile, float fontSize);
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);

  const char* typeName() const override { return "Label"; }
  void describe(NodeInfo& info) const override;

  // Changing the text re-measures at once (contentSize() is right straight after).
  void setString(const std::string& text);
  const std::string& string() const { return text_; }

  void setFontFile(const std::string& fontFile);
  const std::string& fontFile() const { return fontFile_; }
  void setFontSize(float size);
  float fontSize() const { return fontSize_; }
  // False when no font could be opened, its own nor the stand-in for a missing one (the label is
  // then a box).
  bool hasFont() const { return hasFont_; }

  // The text colour is the node's colour (setColor); outline and shadow keep their own colours.
  // Outline of `width` pixels around the glyphs; it is part of the content size.
  void enableOutline(Color4B color, int width);
  void disableOutline();
  int outlineWidth() const { return outlineWidth_; }
  Color4B outlineColor() const { return outlineColor_; }
  // A drop shadow `offset` points away (y up) and blurred by `blur` pixels; it lies outside the
  // content box and does not change the label's size.
  void enableShadow(Color4B color, Vec2 offset, int blur = 0);
  void disableShadow();
  bool hasShadow() const { return shadow_; }

  // Line alignment of a multi-line text: 0 left (default), 1 centre, 2 right. With no fixed box a
  // single line is unaffected; texts always hang from the top of their box.
  void setHorizontalAlignment(int align);
  int horizontalAlignment() const { return align_; }

  // The picture of the text (drawing it first when something changed); nullptr when empty.
  const Texture* texture();

  void draw(DrawContext& dc) override;

 private:
  void remeasure();
  void rasterise();

  std::string text_, fontFile_;
  float fontSize_ = 12;
  std::string fontPath_;  // resolved; empty when missing
  bool hasFont_ = false;
  int outlineWidth_ = 0;
  Color4B outlineColor_{0, 0, 0, 255};
  bool shadow_ = false;
  Color4B shadowColor_{0, 0, 0, 255};
  Vec2 shadowOffset_;
  int shadowBlur_ = 0;
  int align_ = 0;

  bool stale_ = true;  // the picture no longer matches the text or look
  Color3B rasterColor_;
  TextureRef texture_;
  int boxX_ = 0, boxY_ = 0;  // the content box's corner inside the picture (shadow margin)
};

}  // namespace hop
