#pragma once
// How the desktop host's ads and dialogs look (where they and their buttons are is the SDK's
// layout). It draws in design points over the finished scene; its texts are labels of its own,
// in no scene.
#include <map>
#include <string>

#include "hop/math.h"

namespace hop {
class DrawContext;
class Label;
class Node;
}  // namespace hop

class AdSdk;
class DesktopHost;

class HostOverlay {
 public:
  explicit HostOverlay(const DesktopHost& host);
  ~HostOverlay();
  HostOverlay(const HostOverlay&) = delete;
  HostOverlay& operator=(const HostOverlay&) = delete;

  // Banners, the icon ad, the full-window ad or dialog that shows, the short message, then the
  // parent gate over everything.
  void draw(hop::DrawContext& dc);

 private:
  const AdSdk& sdk() const;
  void box(hop::DrawContext& dc, const hop::Rect& r, hop::Color4B color);
  void button(hop::DrawContext& dc, const hop::Rect& r, const std::string& text, hop::Color4B color);
  void text(hop::DrawContext& dc, const std::string& s, hop::Vec2 centre, float size,
            hop::Color3B color = {255, 255, 255});
  void drawModal(hop::DrawContext& dc);
  void drawGate(hop::DrawContext& dc);

  const DesktopHost& host_;
  hop::Node* root_ = nullptr;  // retained; owns the labels
  std::map<std::string, hop::Label*> labels_;  // by text and size
};
