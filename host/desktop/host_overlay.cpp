/*
 * Paints the current state of the ad SDK from scratch on each call of draw(), reading it through a
 * const reference and changing nothing in it. Pieces go down back to front, so whatever is drawn
 * later covers what came before: drawModal() over the banners and the icon, drawGate() last. Both
 * are built from box(), button() and text(). Between frames only the labels are kept, cached by
 * text() under root_, a node with no parent that is visited label by label and never as a tree.
 */
#include "host_overlay.h"

#include <algorithm>
#include <cmath>

#include "desktop_host.h"
#include "hop/backend.h"
#include "hop/director.h"
#include "hop/draw_context.h"
#include "hop/engine.h"
#include "hop/label.h"
#include "hop/node.h"

namespace {
constexpr const char* kFont = "fonts/Marker Felt.ttf";
constexpr hop::Color4B kCloseColour{200, 40, 40, 255};
constexpr hop::Color4B kButtonColour{40, 140, 60, 255};
}  // namespace

HostOverlay::HostOverlay(const DesktopHost& host) : host_(host) {
  root_ = hop::make<hop::Node>();
  // This reference keeps the parentless node alive across frames; the destructor gives it back.
  root_->retain();
}

HostOverlay::~HostOverlay() {
  // Handed back to the engine, which deletes it (and the labels) at the end of a frame or when it
  // goes.
  if (hop::engine()) root_->release();
}

const AdSdk& HostOverlay::sdk() const { return host_.sdk(); }

void HostOverlay::box(hop::DrawContext& dc, const hop::Rect& r, hop::Color4B color) {
  // Corners run counter-clockwise from the bottom left. The quad has no texture, so the colour
  // alone fills it.
  const hop::Vec2 c[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
  dc.setNodeState(hop::Affine::identity(), 255, {255, 255, 255});
  dc.quad(nullptr, c, {}, color, hop::BlendMode::alpha);
}

void HostOverlay::text(hop::DrawContext& dc, const std::string& s, hop::Vec2 centre, float size,
                       hop::Color3B color) {
  // The size is cut to whole points in the key, so 18.2 and 18.9 share the label "18|X", which
  // keeps the size it was first made with. Colour and position stay out of the key because they
  // are set again before every visit; one label can thus serve several places in a frame. Entries
  // stay for the overlay's lifetime, so each new string adds a label.
  const std::string key = std::to_string(static_cast<int>(size)) + "|" + s;
  hop::Label*& label = labels_[key];
  if (!label) {
    label = hop::make<hop::Label>(s, kFont, size);
    root_->addChild(label);
  }
  label->setColor(color);
  label->setPosition(centre);
  dc.setNodeState(hop::Affine::identity(), 255, {255, 255, 255});
  label->visit(dc);
}

void HostOverlay::button(hop::DrawContext& dc, const hop::Rect& r, const std::string& s, hop::Color4B color) {
  box(dc, r, {255, 255, 255, 255});
  // The white box beneath stays visible as a 4-point rim: a 100 by 60 button gets a 92 by 52 face.
  // Its text is half the height, here 30, and stops growing at 40 from a height of 80.
  box(dc, {r.minX() + 4, r.minY() + 4, r.size.width - 8, r.size.height - 8}, color);
  text(dc, s, {r.midX(), r.midY()}, std::min(40.0f, r.size.height * 0.5f));
}

void HostOverlay::draw(hop::DrawContext& dc) {
  const AdSdk& ads = sdk();
  const AdLayout& layout = ads.layout();
  if (ads.bannerShown()) {
    const hop::Rect r = layout.topBanner(ads.bannerHeight());
    box(dc, r, {250, 250, 250, 255});
    box(dc, {r.minX(), r.minY(), r.size.width, 2}, {120, 120, 120, 255});
    // Half the banner's height, but at least 10 points: a banner 12 high would otherwise get text
    // of size 6.
    text(dc, "Banner ad", {r.midX(), r.midY()}, std::max(10.0f, r.size.height * 0.5f), {60, 60, 60});
  }
  if (ads.rectangleShown()) {
    const hop::Rect r = layout.rectangleBanner();
    box(dc, r, {90, 90, 90, 255});
    box(dc, {r.minX() + 3, r.minY() + 3, r.size.width - 6, r.size.height - 6}, {235, 240, 250, 255});
    text(dc, "Ad 300 x 250", {r.midX(), r.midY()}, 36, {40, 60, 120});
  }
  if (const auto icon = ads.icon()) {
    const hop::Rect r = *icon;
    box(dc, r, {255, 190, 0, 255});
    text(dc, "AD", {r.midX(), r.midY()}, std::max(10.0f, r.size.height * 0.35f), {90, 40, 0});
  }
  // Comes after the banners so that a full-window page hides them, and before the message, which
  // must stay readable over it.
  if (ads.modal() != AdSdk::Modal::none) drawModal(dc);
  if (const auto note = ads.message()) {
    // A toast: dark, rounded off by a lighter rim, over whatever shows.
    const hop::Rect r = layout.message();
    box(dc, r, {90, 90, 90, 230});
    box(dc, {r.minX() + 3, r.minY() + 3, r.size.width - 6, r.size.height - 6}, {40, 40, 40, 230});
    text(dc, *note, {r.midX(), r.midY()}, 26);
  }
  if (ads.gate().shown()) drawGate(dc);
  dc.flush();
}

void HostOverlay::drawGate(hop::DrawContext& dc) {
  const ParentGate& gate = sdk().gate();
  const hop::Size d = sdk().layout().design;
  box(dc, {0, 0, d.width, d.height}, {0, 0, 0, 170});
  const hop::Rect p = ParentGate::panel(d);
  box(dc, p, {255, 200, 80, 255});
  box(dc, {p.minX() + 6, p.minY() + 6, p.size.width - 12, p.size.height - 12}, {255, 252, 240, 255});
  text(dc, "Ask a grown-up", {p.midX(), p.maxY() - 60}, 44, {120, 70, 20});
  text(dc, gate.question(), {p.midX(), p.maxY() - 150}, 38, {40, 40, 40});
  text(dc, "Tap the right answer to go on", {p.midX(), p.maxY() - 215}, 26, {110, 110, 110});
  // The index ties rectangle and number together: button i has to show answers()[i], or a tap
  // would give a different answer from the one displayed.
  for (int i = 0; i < ParentGate::kAnswers; ++i)
    button(dc, ParentGate::answerButton(d, i), std::to_string(gate.answers()[i]), {60, 110, 200, 255});
  button(dc, ParentGate::closeButton(d), "X", kCloseColour);
}

void HostOverlay::drawModal(hop::DrawContext& dc) {
  using Modal = AdSdk::Modal;
  const AdSdk& ads = sdk();
  const AdLayout& layout = ads.layout();
  const hop::Size d = layout.design;
  const hop::Vec2 mid{d.width / 2, d.height / 2};
  const double shown = ads.modalSeconds();
  const hop::Rect closeButton = layout.closeButton();
  switch (ads.modal()) {
    case Modal::interstitial:
    case Modal::appOpen: {
      box(dc, {0, 0, d.width, d.height}, {25, 40, 90, 255});
      text(dc, ads.modal() == Modal::appOpen ? "App-open ad" : "Interstitial ad", {mid.x, mid.y + 60}, 64);
      text(dc, "emulated by the desktop host", {mid.x, mid.y - 20}, 30, {180, 190, 230});
      if (!ads.closeShown()) {
        // Rounded up, so the count never shows 0 while the wait goes on: with a 3 s wait, 0.5 s
        // shown gives 2.5 and reads "3", and 2.1 s reads "1". It stands where the X will appear.
        const int left = static_cast<int>(std::ceil(AdSdk::kCloseAfterSeconds - shown));
        text(dc, std::to_string(left), {closeButton.midX(), closeButton.midY()}, 44, {180, 190, 230});
      }
      break;
    }
    case Modal::rewardVideo:
    case Modal::sponsorVideo: {
      const bool reward = ads.modal() == Modal::rewardVideo;
      box(dc, {0, 0, d.width, d.height}, {10, 10, 10, 255});
      text(dc, reward ? "Reward video" : "Sponsor video", {mid.x, mid.y + 120}, 60);
      const double left = AdSdk::kVideoSeconds - shown;
      // At 1.2 s of a 5 s video, 3.8 s are left: the number reads "4" and the strip fills 0.24 of
      // the width. At exactly 5 s nothing is left and the closing text takes over.
      if (left > 0) {
        text(dc, std::to_string(static_cast<int>(std::ceil(left))), mid, 120, {255, 210, 60});
        // A progress strip along the bottom.
        const float f = static_cast<float>(std::min(1.0, shown / AdSdk::kVideoSeconds));
        box(dc, {0, 0, d.width, 16}, {60, 60, 60, 255});
        box(dc, {0, 0, d.width * f, 16}, {255, 210, 60, 255});
        if (reward) text(dc, "close now and there is no reward", {mid.x, mid.y - 120}, 28, {170, 170, 170});
      } else {
        text(dc, reward ? "Reward earned!" : "Thanks for watching", mid, 56, {120, 230, 120});
      }
      break;
    }
    case Modal::rating: {
      box(dc, {0, 0, d.width, d.height}, {0, 0, 0, 160});
      // Reaches from 170 below the middle to 210 above it. The buttons come from the layout
      // instead, so moving them there means adjusting this panel too.
      const hop::Rect panel{mid.x - 300, mid.y - 170, 600, 380};
      box(dc, panel, {255, 255, 255, 255});
      text(dc, "Enjoying Bunny Care?", {mid.x, mid.y + 140}, 44, {40, 40, 40});
      text(dc, "Rate us in the store", {mid.x, mid.y + 60}, 32, {90, 90, 90});
      button(dc, layout.rateButton(), "Rate", kButtonColour);
      button(dc, layout.laterButton(), "Later", {120, 120, 120, 255});
      break;
    }
    case Modal::moreApps: {
      box(dc, {0, 0, d.width, d.height}, {245, 240, 230, 255});
      text(dc, "More games", {mid.x, d.height - 200}, 64, {80, 50, 30});
      const char* games[] = {"Bunny Bakery", "Puppy Doctor", "Kitty Dress-up"};
      for (int i = 0; i < 3; ++i) {
        // Row centres are 170 apart and cards 130 high, leaving gaps of 40. On a design height of
        // 960 the centres are at 600, 430 and 260.
        const float y = d.height - 360 - i * 170.0f;
        box(dc, {80, y - 65, d.width - 160, 130}, {255, 255, 255, 255});
        box(dc, {100, y - 50, 100, 100}, {255, 170, 60, 255});
        text(dc, games[i], {mid.x + 60, y}, 40, {60, 60, 60});
      }
      button(dc, layout.visitButton(), "Visit the store", kButtonColour);
      break;
    }
    case Modal::none: break;
  }
  // Drawn after the switch so that the X lies on top of whichever page was painted.
  if (ads.closeShown()) button(dc, closeButton, "X", kCloseColour);
}
