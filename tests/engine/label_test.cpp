// Labels measured and drawn with a real TrueType font, and bar-type progress fills.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "png_header.h"
#include "hop/draw_context.h"
#include "hop/backend.h"
#include "hop/engine.h"
#include "hop/label.h"
#include "hop/null_backend.h"
#include "hop/progress_bar.h"
#include "hop/sprite.h"
#include "hop/texture_cache.h"
#include "hop/trace.h"

namespace fs = std::filesystem;
using namespace hop;
using hoptest::writePngHeader;

namespace {

// Relative to the asset folder, where SetUp puts a copy of the system's font.
const char* kFont = "fonts/DejaVuSans.ttf";

// Remembers the vertices of every draw call.
struct RecordingRenderer final : Renderer {
  struct Call {
    // Not owned. It is null for a plain-colour shape and must not be followed once the engine that
    // made the picture is gone.
    const Texture* texture;
    std::vector<Vertex> verts;
  };
  std::vector<Call> calls;
  void beginFrame(Color4B) override {}
  void endFrame() override {}
  void drawTriangles(const Texture* t, const Vertex* v, int n, const uint16_t*, int, BlendMode) override {
    // Copies the vertices, since v is just a pointer into the caller's buffer and the tests look
    // at them after drawing has ended.
    calls.push_back({t, std::vector<Vertex>(v, v + n)});
  }
  void pushClip(const Rect&) override {}
  void popClip() override {}
};

// Gives each test a fresh engine over a small asset folder holding one real font and one picture.
// Labels and their pictures belong to the engine of the moment, so pointers to them end with it.
class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("hop_label_" + std::to_string(::getpid()));
    fs::create_directories(root / "fonts");
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", root / kFont,
                  fs::copy_options::overwrite_existing);
    // Serves twice: as the 200 by 20 picture of the progress bar, and as a file that exists but is
    // not a font.
    writePngHeader(root / "bar.png", 200, 20);
    // These tests look at the pictures' pixels, which a headless run does not draw.
    startEngine(true);
  }
  void startEngine(bool pixels) {
    // The old engine has to be gone before the next one is built; a plain assignment would have
    // both alive for a moment. Nodes and pictures obtained before this call are invalid after it.
    engine.reset();
    EngineConfig cfg;
    cfg.assetsDir = root.string();
    auto backend = std::make_unique<NullBackend>();
    // Must be set before the backend is moved into the config, after which the local pointer is
    // empty.
    backend->nullRenderer().pixels = pixels;
    cfg.backend = std::move(backend);
    engine = std::make_unique<Engine>(std::move(cfg));
  }
  void TearDown() override {
    // The engine goes first, while its asset folder still exists.
    engine.reset();
    fs::remove_all(root);
  }
  // Draws one node alone and returns what reached the renderer.
  std::vector<RecordingRenderer::Call> drawn(Node* n) {
    RecordingRenderer r;
    {
      DrawContext dc(r);
      // Calling draw directly skips the walk through the scene, so the node's place, opacity and
      // colour have to be handed over here.
      dc.setNodeState(n->nodeToWorldTransform(), n->displayedOpacity(), n->color());
      n->draw(dc);
      // Sends what has been gathered to the renderer before its calls are copied out below.
      dc.flush();
    }
    return r.calls;
  }
  fs::path root;
  std::unique_ptr<Engine> engine;
};

Label* label(const std::string& text, float size) { return Label::createWithTTF(text, kFont, size); }

TEST_F(LabelTest, ContentSizeFollowsTextSizeAndOutline) {
  Label* one = label("1", 50), *hundred = label("100", 50), *big = label("100", 100);
  EXPECT_GT(one->contentSize().width, 0);
  // Three digits should come close to three times the width of one; 2.5 leaves room for spacing at
  // the ends.
  EXPECT_GT(hundred->contentSize().width, 2.5f * one->contentSize().width);
  EXPECT_FLOAT_EQ(hundred->contentSize().height, one->contentSize().height);
  // Doubling the font size should double both sides. The tolerance is there because glyph measures
  // need not scale exactly.
  EXPECT_NEAR(big->contentSize().width / hundred->contentSize().width, 2.f, 0.1f);
  EXPECT_NEAR(big->contentSize().height / hundred->contentSize().height, 2.f, 0.1f);

  // A text change re-measures at once; the same text again changes nothing.
  Size before = hundred->contentSize();
  hundred->setString("1");
  EXPECT_EQ(hundred->contentSize(), one->contentSize());
  hundred->setString("100 %");
  EXPECT_GT(hundred->contentSize().width, before.width);

  // The outline is part of the size; a shadow is not.
  Label* outlined = label("100", 50);
  outlined->enableOutline({120, 73, 44, 255}, 2);
  // An outline of 2 lies on both sides of the text, so width and height grow by 2 + 2 = 4.
  EXPECT_FLOAT_EQ(outlined->contentSize().width, before.width + 4);
  EXPECT_FLOAT_EQ(outlined->contentSize().height, before.height + 4);
  Label* shadowed = label("100", 50);
  shadowed->enableShadow({0, 0, 0, 255}, {2, -2}, 0);
  EXPECT_EQ(shadowed->contentSize(), before);

  // Lines stack; font size changes re-measure.
  Label* two = label("100\n100", 50);
  EXPECT_GT(two->contentSize().height, 1.8f * before.height);
  // The width is that of the widest line, and here both lines are equal.
  EXPECT_FLOAT_EQ(two->contentSize().width, before.width);
  two->setFontSize(25);
  // Two lines at size 25 are about as high as one line at 50. Without a new measurement the height
  // would still be near twice that.
  EXPECT_LT(two->contentSize().height, before.height * 1.2f);
  // An empty text has no height either, not even that of one blank line.
  EXPECT_EQ(label("", 50)->contentSize(), Size());
}

TEST_F(LabelTest, AMissingFontIsLoggedOnceAndItsTextDrawnWithDejaVuSans) {
  std::vector<std::string> lines;
  engine->trace().setCallback([&](const std::string& line) { lines.push_back(line); });
  Label* l = Label::createWithTTF("0 %", "fonts/Marker Felt.ttf", 40);
  Label* again = Label::createWithTTF("12", "fonts/Marker Felt.ttf", 40);
  for (Label* x : {l, again}) {
    EXPECT_TRUE(x->hasFont());
    EXPECT_GT(x->contentSize().width, 0);
    EXPECT_GT(x->contentSize().height, 20);
    // One call with a texture means real glyphs; the box used for text without a font has a null
    // texture.
    ASSERT_EQ(drawn(x).size(), 1u);
    EXPECT_FALSE(drawn(x)[0].texture->missing);
  }
  // Counts the lines that name both the wanted file and its replacement. The second label asks for
  // the same file and must add none.
  int logged = 0;
  for (const std::string& line : lines)
    logged += line.find("Marker Felt.ttf") != std::string::npos && line.find("DejaVuSans") != std::string::npos;
  EXPECT_EQ(logged, 1);  // per file, not per label
}

TEST_F(LabelTest, TextNoFontCanDrawIsABoxOfAboutItsSize) {
  // A file that is not a font, and a name that tries to leave the asset folder (never looked up,
  // so it is drawn with the stand-in font).
  Label* l = Label::createWithTTF("abcd", "bar.png", 40);
  EXPECT_FALSE(l->hasFont());
  // The box is reckoned from the font size 40: 22 per character is 0.55 of it, giving 88 for four
  // characters, and the height of 48 is 1.2 times it.
  EXPECT_NEAR(l->contentSize().width, 4 * 22, 4);
  EXPECT_NEAR(l->contentSize().height, 48, 4);
  const auto calls = drawn(l);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].texture, nullptr);  // a plain-colour box
  EXPECT_EQ(Label::createWithTTF("", "bar.png", 40)->contentSize(), Size());
  // An empty text must not leave a box behind, even without a usable font.
  EXPECT_TRUE(drawn(Label::createWithTTF("", "bar.png", 40)).empty());
  EXPECT_TRUE(Label::createWithTTF("x", "../DejaVuSans.ttf", 40)->hasFont());
}

TEST_F(LabelTest, PictureHoldsColouredTextOutlineAndShadow) {
  Label* l = label("H", 40);
  l->setColor({255, 255, 255});
  l->enableOutline({120, 73, 44, 255}, 2);
  l->enableShadow({0, 0, 0, 255}, {2, -2}, 0);
  const Texture* t = l->texture();
  ASSERT_NE(t, nullptr);
  // The shadow goes 2 right and 2 down: the picture is 2 larger each way than the content box.
  EXPECT_EQ(t->width, int(l->contentSize().width) + 2);
  EXPECT_EQ(t->height, int(l->contentSize().height) + 2);
  int white = 0, brown = 0, black = 0;
  // Four bytes per pixel, in the order red, green, blue, alpha.
  for (size_t i = 0; i + 3 < t->rgba.size(); i += 4) {
    const uint8_t* p = &t->rgba[i];
    // Skips the soft edges, where the colours of neighbouring layers mix and match none of the
    // three.
    if (p[3] < 250) continue;
    if (p[0] > 250 && p[1] > 250 && p[2] > 250) ++white;
    else if (p[0] == 120 && p[1] == 73 && p[2] == 44) ++brown;
    else if (p[0] < 5 && p[1] < 5 && p[2] < 5) ++black;
  }
  EXPECT_GT(white, 50);
  EXPECT_GT(brown, 20);
  // The floor is low because the text and its outline cover nearly all of a shadow moved by just
  // 2.
  EXPECT_GT(black, 5);

  // One quad covering the content box (plus the shadow margin below it), at the label's place.
  l->setAnchorPoint({0, 0});
  l->setPosition(100, 200);
  auto calls = drawn(l);
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].verts.size(), 4u);
  // The limits start inverted so that the first vertex replaces all four.
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (auto& v : calls[0].verts) {
    minX = std::min(minX, v.pos.x); maxX = std::max(maxX, v.pos.x);
    minY = std::min(minY, v.pos.y); maxY = std::max(maxY, v.pos.y);
  }
  EXPECT_FLOAT_EQ(minX, 100);
  EXPECT_FLOAT_EQ(maxY, 200 + l->contentSize().height);
  // The content box begins at y = 200 and the shadow reaches 2 below it. The left edge stays at
  // 100, since the shadow goes right and adds no margin there.
  EXPECT_FLOAT_EQ(minY, 198);
}

TEST_F(LabelTest, RedrawsOnlyWhenTheLookChanges) {
  Label* l = label("42", 30);
  const Texture* first = l->texture();
  ASSERT_NE(first, nullptr);
  // Kept as a number because first points at the live texture, whose own version would change
  // along with a redraw.
  uint32_t version = first->version;
  l->setString("42");
  EXPECT_EQ(l->texture(), first);
  EXPECT_EQ(first->version, version);
  // The same text and look elsewhere shares the picture.
  EXPECT_EQ(label("42", 30)->texture(), first);

  l->setColor({0, 0, 0});
  const Texture* black = l->texture();
  // The colour is part of the picture and not a tint applied while drawing, so a new colour needs
  // another texture.
  ASSERT_NE(black, first);
  bool anyDark = false;
  // Looks at nearly opaque pixels, as faint edge pixels say little about the text's own colour.
  for (size_t i = 0; i + 3 < black->rgba.size(); i += 4)
    if (black->rgba[i + 3] > 250) anyDark = anyDark || black->rgba[i] < 5;
  EXPECT_TRUE(anyDark);
  l->setString("43");
  EXPECT_NE(l->texture(), black);
}

// Draws the same labels under two engines, first with pixels and then without, and compares
// picture sizes and corners. Layout must not depend on whether the glyphs are really painted.
TEST_F(LabelTest, WithoutPixelsShownThePictureKeepsItsSizeAndPlace) {
  struct Look {
    const char* text;
    int outline;
    bool shadow;
    Vec2 offset;
    int blur;
    int align;
  };
  // Covers plain text, an outline, an outline with a blurred shadow, and two lines whose shadow
  // goes left and up, which puts the margin on the opposite sides.
  const Look looks[] = {{"42 %", 0, false, {}, 0, 0},
                        {"Hg", 3, false, {}, 0, 0},
                        {"Bunny", 2, true, {3, -2}, 4, 0},
                        {"one\nlonger line", 0, true, {-2, 3}, 0, 1}};
  auto make = [](const Look& k) {
    Label* l = label(k.text, 36);
    if (k.outline) l->enableOutline({0, 0, 0, 255}, k.outline);
    if (k.shadow) l->enableShadow({0, 0, 0, 255}, k.offset, k.blur);
    l->setHorizontalAlignment(k.align);
    l->setPosition({50, 60});
    return l;
  };
  // The pictures go with their engine: keep only their sizes.
  std::vector<std::vector<RecordingRenderer::Call>> shown;
  std::vector<std::pair<int, int>> sizes;
  for (const Look& k : looks) {
    shown.push_back(drawn(make(k)));
    ASSERT_EQ(shown.back().size(), 1u);
    sizes.push_back({shown.back()[0].texture->width, shown.back()[0].texture->height});
  }
  // From here on the texture pointers in shown are dead; its vertices are copies and can still be
  // read.
  startEngine(false);
  for (size_t i = 0; i < std::size(looks); ++i) {
    SCOPED_TRACE(looks[i].text);
    auto calls = drawn(make(looks[i]));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texture->width, sizes[i].first);
    EXPECT_EQ(calls[0].texture->height, sizes[i].second);
    // Guards the loop below, which uses one index for both vertex lists.
    ASSERT_EQ(calls[0].verts.size(), shown[i][0].verts.size());
    for (size_t v = 0; v < calls[0].verts.size(); ++v) {
      EXPECT_EQ(calls[0].verts[v].pos, shown[i][0].verts[v].pos);
    }
  }
}

// --- progress bars ---------------------------------------------------------------------------------

TEST(ProgressFill, MidpointAndRateDecideTheFilledPart) {
  // The rectangle is in fractions of the whole picture. On each axis the filled length is 1 - rate
  // + rate * pct / 100, and it starts at mid * (1 - length). With mid 1, rate 1 and 25 percent,
  // the length is 0.25 and the start is 0.75. With rate 0 the length is 1 and the start 0,
  // whatever the midpoint.
  struct Case {
    Vec2 mid, rate;
    float pct;
    Rect expect;
  } cases[] = {
      {{0, 0.5f}, {1, 0}, 0, {0, 0, 0, 1}},
      {{0, 0.5f}, {1, 0}, 37.5f, {0, 0, 0.375f, 1}},
      {{0, 0.5f}, {1, 0}, 100, {0, 0, 1, 1}},
      {{0, 1}, {1, 0}, 37.5f, {0, 0, 0.375f, 1}},       // the fill still covers the whole height
      {{0.5f, 0.5f}, {1, 0}, 50, {0.25f, 0, 0.5f, 1}},  // grows from the middle
      {{1, 0.5f}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},    // from the right edge
      {{0.5f, 0}, {0, 1}, 37.5f, {0, 0, 1, 0.375f}},    // from the bottom up
      {{0, 0}, {1, 1}, 50, {0, 0, 0.5f, 0.5f}},
  };
  for (const auto& c : cases) {
    Rect r = ProgressBar::fillRect(c.mid, c.rate, c.pct);
    SCOPED_TRACE(testing::Message() << "mid " << c.mid.x << "," << c.mid.y << " pct " << c.pct);
    EXPECT_NEAR(r.minX(), c.expect.minX(), 1e-6);
    EXPECT_NEAR(r.minY(), c.expect.minY(), 1e-6);
    EXPECT_NEAR(r.size.width, c.expect.size.width, 1e-6);
    EXPECT_NEAR(r.size.height, c.expect.size.height, 1e-6);
  }
}

TEST_F(LabelTest, ProgressBarDrawsOnlyTheFilledPart) {
  Sprite* s = Sprite::create("bar.png");
  ProgressBar* bar = ProgressBar::create(s);
  bar->setType(ProgressBar::Type::bar);
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setAnchorPoint({0, 0});
  EXPECT_EQ(bar->contentSize(), Size(200, 20));
  EXPECT_EQ(bar->picture(), "bar.png");

  bar->setPercentage(0);
  // Zero percent gives no draw call at all, not a quad of zero width.
  EXPECT_TRUE(drawn(bar).empty());

  bar->setPercentage(37.5f);
  auto calls = drawn(bar);
  ASSERT_EQ(calls.size(), 1u);
  float maxX = 0, maxU = 0, minV = 1, maxV = 0;
  for (auto& v : calls[0].verts) {
    maxX = std::max(maxX, v.pos.x);
    maxU = std::max(maxU, v.u);
    minV = std::min(minV, v.v);
    maxV = std::max(maxV, v.v);
  }
  // 37.5 percent of 200 is 75. The texture coordinate stops at the same fraction, so the picture
  // is cut off and not squeezed into the shorter quad.
  EXPECT_FLOAT_EQ(maxX, 75);
  EXPECT_FLOAT_EQ(maxU, 0.375f);
  EXPECT_FLOAT_EQ(minV, 0);
  EXPECT_FLOAT_EQ(maxV, 1);

  bar->setPercentage(100);
  EXPECT_EQ(bar->filledRect(), Rect(0, 0, 200, 20));
  // NaN fails both comparisons below, so they also show that it was replaced by a number.
  for (float p : {150.f, -5.f, std::nanf("")}) {
    bar->setPercentage(p);
    EXPECT_GE(bar->percentage(), 0);
    EXPECT_LE(bar->percentage(), 100);
  }
  // Too large a value ends at the upper limit, while NaN counts as nothing filled.
  bar->setPercentage(150);
  EXPECT_FLOAT_EQ(bar->percentage(), 100);
  bar->setPercentage(std::nanf(""));
  EXPECT_FLOAT_EQ(bar->percentage(), 0);
}

}  // namespace
