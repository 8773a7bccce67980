// Nodes, sprites and the texture cache: transforms, boxes, conversions, opacity, order, drawing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

#include "core_fixture.h"
#include "png_header.h"
#include "hop/draw_context.h"
#include "hop/files.h"
#include "hop/null_backend.h"
#include "hop/sprite.h"
#include "hop/texture_cache.h"

using namespace hop;
using hoptest::writePngHeader;

namespace {

// Fills a folder for one engine and returns its path. The path is the same for every test in the
// process, so each test makes the files afresh after the previous one has removed them.
std::string assetsDir() {
  auto dir = std::filesystem::temp_directory_path() / ("hop_core_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  writePngHeader(dir / "box.png", 100, 50);
  writePngHeader(dir / "tall.png", 20, 80);
  writePngHeader(dir / "wide.png", 90, 10);
  // Has the right ending but no PNG header, to reach the case of a file that is there but can't be
  // read.
  std::ofstream(dir / "broken.png") << "not a picture";
  return dir.string();
}

// Runs while the base class is being constructed, so the folder is already filled when the engine
// receives its path.
EngineConfig config() {
  EngineConfig c;
  c.assetsDir = assetsDir();
  return c;
}

class Core : public hoptest::EngineFixture {
 protected:
  Core() : EngineFixture(config()) {}
  // The engine is a member of the base class and is destroyed after this body, so its root path
  // can still be asked for here.
  ~Core() override { std::filesystem::remove_all(engine.files().root()); }
};

// Compares the lower left corner and the size, with a tolerance for the rounding that rotation and
// scaling bring.
void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.minX(), x, 1e-3);
  EXPECT_NEAR(r.minY(), y, 1e-3);
  EXPECT_NEAR(r.size.width, w, 1e-3);
  EXPECT_NEAR(r.size.height, h, 1e-3);
}

TEST_F(Core, BoundingBoxFollowsAnchorScaleAndRotation) {
  Sprite* s = Sprite::create("box.png");
  layer->addChild(s);
  EXPECT_EQ(s->contentSize(), Size(100, 50));
  s->setPosition(200, 100);
  // The anchor is the centre, so the corner lies half the size away: 200 - 50 = 150 and 100 - 25 =
  // 75.
  expectRect(s->boundingBox(), 150, 75, 100, 50);
  s->setScale(2);
  expectRect(s->boundingBox(), 100, 50, 200, 100);
  s->setScale(1, 0.5f);
  s->setAnchorPoint({0, 0});
  // With the anchor at the corner, the box starts at the position itself, and only the height is
  // halved.
  expectRect(s->boundingBox(), 200, 100, 100, 25);
  s->setScale(1);
  s->setAnchorPoint({0.5f, 0.5f});
  s->setRotation(90);  // clockwise: the box stands upright around the same centre
  expectRect(s->boundingBox(), 175, 50, 50, 100);
  // Clockwise positive: the local +x axis points down the screen.
  const Vec2 right = s->convertToWorldSpace({100, 25});
  // The point (100, 25) is the middle of the right edge, 50 from the centre. A clockwise quarter
  // turn puts it 50 below the centre, at (200, 50).
  EXPECT_NEAR(right.x, 200, 1e-3);
  EXPECT_NEAR(right.y, 50, 1e-3);
}

TEST_F(Core, RotationAboutXAndYShrinksTheOtherSide) {
  Sprite* s = Sprite::create("box.png");
  layer->addChild(s);
  s->setRotation3D(0, 60);
  // Turning about y by 60 degrees leaves cos 60 = 0.5 of the width: 100 becomes 50 and the height
  // stays. Below, turning about x halves the height to 25 instead.
  expectRect(s->boundingBox(), -25, -25, 50, 50);
  s->setRotation3D(60, 0);
  expectRect(s->boundingBox(), -50, -12.5f, 100, 25);
}

TEST_F(Core, ConversionsThroughNestedTransforms) {
  Node* parent = Node::create();
  layer->addChild(parent);
  parent->setPosition(100, 100);
  parent->setScale(2);
  parent->setRotation(90);
  Node* child = Node::create();
  parent->addChild(child);
  child->setPosition(10, 0);
  // The child's offset (10, 0) is doubled to (20, 0), turned clockwise to (0, -20), then moved by
  // (100, 100), which gives (100, 80).
  const Vec2 w = child->convertToWorldSpace({0, 0});
  EXPECT_NEAR(w.x, 100, 1e-3);
  EXPECT_NEAR(w.y, 80, 1e-3);
  const Vec2 back = child->convertToNodeSpace({100, 80});
  EXPECT_NEAR(back.x, 0, 1e-3);
  EXPECT_NEAR(back.y, 0, 1e-3);
  // A round trip through scale and rotation must give back the point it started from.
  const Vec2 p = parent->convertToNodeSpace(parent->convertToWorldSpace({3, 7}));
  EXPECT_NEAR(p.x, 3, 1e-4);
  EXPECT_NEAR(p.y, 7, 1e-4);
}

TEST_F(Core, LayerPositionIsItsCornerAndItScalesAboutItsAnchor) {
  engine.director().setDesignResolution(768, 1024);
  Layer* l = Layer::create();
  layer->addChild(l);
  EXPECT_EQ(l->contentSize(), Size(768, 1024));
  // The centre is at y 512, so the bottom edge moves up to 512 - 0.8 * 512 = 102.4. The position
  // stays (0, 0): it names the unscaled corner, whatever the anchor is.
  l->setScaleY(0.8f);  // the tall layout: about the centre
  EXPECT_NEAR(l->convertToWorldSpace({0, 0}).y, 102.4f, 1e-3);
  l->setAnchorPoint({0.5f, 0});  // the banner check: bottom edge at y 100
  l->setPositionY(100);
  EXPECT_NEAR(l->convertToWorldSpace({0, 0}).y, 100, 1e-3);
  // Scaled about its bottom edge, the layer's top ends at 100 + 819.2 = 919.2.
  EXPECT_NEAR(l->convertToWorldSpace({0, 1024}).y, 100 + 0.8f * 1024, 1e-2);
  EXPECT_NEAR(l->convertToWorldSpace({0, 0}).x, 0, 1e-3);
}

TEST_F(Core, OpacityCascadesAndOrderIsZThenInsertion) {
  Node* p = Node::create();
  layer->addChild(p);
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  p->addChild(a, 1);
  p->addChild(b, 0, 42);
  p->addChild(c, 1);
  p->setOpacity(128);
  a->setOpacity(128);
  // 128 * 128 / 255 is 64.25, kept as 64. The node's own opacity isn't changed by its parent.
  EXPECT_EQ(a->displayedOpacity(), 64);
  EXPECT_EQ(a->opacity(), 128);
  EXPECT_EQ(p->children(), (std::vector<Node*>{b, a, c}));
  // Now equal to b, it goes behind b in the list but stays before c, so the order looks the same.
  a->setLocalZOrder(0);
  EXPECT_EQ(p->children(), (std::vector<Node*>{b, a, c}));
  b->setLocalZOrder(1);  // a z change puts it last among its equals
  EXPECT_EQ(p->children(), (std::vector<Node*>{a, c, b}));
  EXPECT_EQ(p->childByTag(42), b);
  EXPECT_EQ(p->childByTag(7), nullptr);
  // Depth counts from the scene at 0: layer 1, p 2, b 3.
  EXPECT_EQ(b->depth(), 3);
}

TEST_F(Core, PicturesComeFromThePngHeaderAndMissingOnesArePlaceholders) {
  Sprite* s = Sprite::create("box.png");
  layer->addChild(s);
  // A new picture also replaces the content size; the old 100 x 50 must not stay behind.
  s->setPicture("tall.png");
  EXPECT_EQ(s->contentSize(), Size(20, 80));
  EXPECT_EQ(s->picture(), "tall.png");
  // Three ways to fail: no such file, a file without a PNG header, and a name that climbs out of
  // the assets folder.
  for (const char* bad : {"nowhere.png", "broken.png", "../box.png"}) {
    Sprite* m = Sprite::create(bad);
    Sprite::create(bad);  // the same name again: no second log line
    layer->addChild(m);
    EXPECT_EQ(m->contentSize(), Size(64, 64)) << bad;
    EXPECT_TRUE(m->texture()->missing) << bad;
    EXPECT_EQ(m->picture(), bad);
    EXPECT_EQ(traceCount({"\"kind\":\"log\"", bad}), 1) << bad;
  }
  const Texture* ph = engine.textures().placeholder();
  // Four bytes a pixel in the order red, green, blue, alpha; the first pixel is magenta.
  EXPECT_EQ(ph->rgba.size(), 64u * 64 * 4);
  EXPECT_EQ(ph->rgba[0], 255);
  EXPECT_EQ(ph->rgba[1], 0);
  EXPECT_EQ(ph->rgba[2], 255);
  Sprite* empty = Sprite::create();
  EXPECT_EQ(empty->contentSize(), Size(0, 0));
  EXPECT_EQ(empty->picture(), "");
}

// Keeps every vertex the scene sends.
class RecordingRenderer final : public Renderer {
 public:
  // Starting a frame drops the last one, so the lists hold a single frame.
  void beginFrame(Color4B) override { verts.clear(); textures.clear(); }
  void endFrame() override {}
  void drawTriangles(const Texture* t, const Vertex* v, int n, const uint16_t*, int, BlendMode) override {
    // One entry for every four vertices, so textures[q] belongs to verts[4 * q] and the three
    // after it. This holds only while everything is sent as quads.
    for (int i = 0; i < n; i += 4) textures.push_back(t);
    verts.insert(verts.end(), v, v + n);
  }
  void pushClip(const Rect&) override {}
  void popClip() override {}
  std::vector<Vertex> verts;
  std::vector<const Texture*> textures;
};

TEST_F(Core, SpritesDrawWorldQuadsWithColourTimesOpacityInDrawingOrder) {
  Sprite* back = Sprite::create("box.png");
  Sprite* front = Sprite::create("missing.png");
  Sprite* empty = Sprite::create();
  // Added out of z order on purpose: back has the lowest z, so its quad has to be the first one
  // recorded.
  layer->addChild(front, 2);
  layer->addChild(back, 1);
  layer->addChild(empty, 3);
  back->setPosition(50, 25);
  back->setColor({255, 0, 10});
  back->setOpacity(128);
  back->setFlippedX(true);
  // Multiplies into both sprites: back ends at 128 * 128 / 255 = 64, front at 128.
  layer->setOpacity(128);

  RecordingRenderer rec;
  {
    DrawContext dc(rec);
    rec.beginFrame({});
    engine.director().draw(dc);
  }
  // The missing picture is a see-through fill in a frame of four quads; the empty sprite draws
  // nothing.
  ASSERT_EQ(rec.verts.size(), 4u + 5u * 4u);
  EXPECT_EQ(rec.textures[0], back->texture());
  const Vertex& bl = rec.verts[0];
  // Corner 0 of a quad is the bottom left and corner 2 the top right. Centred on (50, 25), the
  // picture spans (0, 0) to (100, 50).
  EXPECT_EQ(bl.pos, Vec2(0, 0));
  EXPECT_EQ(rec.verts[2].pos, Vec2(100, 50));
  EXPECT_EQ(bl.color, (Color4B{255, 0, 10, 64}));
  EXPECT_FLOAT_EQ(bl.u, 1);  // flipped
  EXPECT_FLOAT_EQ(bl.v, 1);
  EXPECT_EQ(rec.verts[6].pos, Vec2(32, 32));  // placeholder 64 x 64 about (0, 0)
  // The fill has a third of the displayed opacity, in whole numbers: 128 / 3 = 42.
  EXPECT_EQ(rec.verts[4].color.a, 128 / 3);
  // The frame: 2 points along the bottom edge, magenta at the sprite's full opacity.
  EXPECT_EQ(rec.verts[8].pos, Vec2(-32, -32));
  // Corner 2 of the bottom strip: the full width, and -32 + 2 = -30 in height.
  EXPECT_EQ(rec.verts[10].pos, Vec2(32, -30));
  EXPECT_EQ(rec.verts[8].color, (Color4B{255, 0, 255, 128}));
  for (size_t q = 1; q < rec.textures.size(); ++q) EXPECT_EQ(rec.textures[q], nullptr);  // plain colour

  // The cast relies on the fixture's engine running on the null backend. A real frame must count
  // the same 1 + 5 quads.
  auto& nr = static_cast<NullBackend&>(engine.backend()).nullRenderer();
  engine.stepFrames(1);
  EXPECT_EQ(nr.frameQuads, 6);
}

TEST_F(Core, AMissingPictureStandsInAtTheSizeItsUsersKnowAndIsLoggedOnce) {
  engine.textures().setMissingSizes([](const std::string& name) -> std::optional<Size> {
    if (name == "gone_bg.png") return Size{768, 1296};
    if (name == "box.png") return Size{1, 1};  // there: its own size counts
    return std::nullopt;
  });
  Sprite* bg = Sprite::create("gone_bg.png");
  Sprite* again = Sprite::create("gone_bg.png");
  Sprite* other = Sprite::create("gone_icon.png");
  EXPECT_EQ(bg->contentSize(), (Size{768, 1296}));
  // Sprites asking for the same missing name share one texture, which is also why the log has a
  // single line.
  EXPECT_EQ(again->texture(), bg->texture());
  EXPECT_TRUE(bg->texture()->missing);
  EXPECT_EQ(other->contentSize(), (Size{64, 64}));
  EXPECT_EQ(Sprite::create("box.png")->contentSize(), (Size{100, 50}));
  EXPECT_EQ(traceCount({"picture not found: gone_bg.png"}), 1);

  // Drawn as the stand-in box over the whole size.
  layer->addChild(bg);
  // Half of 768 x 1296, so the centred picture has its corner at (0, 0).
  bg->setPosition(384, 648);
  RecordingRenderer rec;
  {
    DrawContext dc(rec);
    rec.beginFrame({});
    engine.director().draw(dc);
  }
  ASSERT_EQ(rec.verts.size(), 5u * 4u);
  EXPECT_EQ(rec.verts[0].pos, Vec2(0, 0));
  EXPECT_EQ(rec.verts[2].pos, Vec2(768, 1296));

  // Each missing picture has a fill colour of its own, the same for every sprite showing it.
  auto fillOf = [&](Sprite* s) {
    RecordingRenderer r;
    DrawContext dc(r);
    // Full opacity and white for every sprite, so that a difference in the result can come only
    // from the picture.
    dc.setNodeState(s->nodeToWorldTransform(), 255, {255, 255, 255});
    s->draw(dc);
    // The context is still alive when the vertices are read, so whatever it has queued must be
    // sent first.
    dc.flush();
    return r.verts.at(0).color;
  };
  EXPECT_EQ(fillOf(bg), fillOf(again));
  EXPECT_NE(fillOf(bg), fillOf(other));
}

TEST_F(Core, GeneratedTexturesKeepTheirPointerAndCountVersions) {
  // Sizes must match the data: 2 x 1 pixels take 8 bytes, and 3 x 1 below take 12.
  const Texture* t = engine.textures().addGenerated("label:1", 2, 1, std::vector<uint8_t>(8, 7));
  const Texture* again = engine.textures().addGenerated("label:1", 3, 1, std::vector<uint8_t>(12, 9));
  // New pixels under a known key go into the same Texture, so pointers taken earlier stay valid;
  // the version tells that the content changed.
  EXPECT_EQ(t, again);
  EXPECT_EQ(t->width, 3);
  EXPECT_EQ(t->version, 2u);
  EXPECT_EQ(engine.textures().get("label:1"), t);
}

TEST_F(Core, PicturesNoNodeHoldsAreLetGoAfterAWhileAndComeBackTheSame) {
  std::vector<std::string> forgotten;
  // Called with each texture as it is let go, while its key can still be read.
  engine.textures().setForget([&](const Texture& t) { forgotten.push_back(t.key); });
  Sprite* kept = Sprite::create("box.png");
  layer->addChild(kept);
  const Texture* keptTexture = kept->texture();
  Sprite* leaving = Sprite::create("wide.png");
  layer->addChild(leaving);
  engine.textures().addGenerated("label:unheld", 1, 1, std::vector<uint8_t>(4, 9));
  Sprite::create("nowhere.png");  // logs once
  engine.textures().setMissingSizes([](const std::string& name) -> std::optional<Size> {
    if (name == "gone.png") return Size{30, 40};
    return std::nullopt;
  });
  Sprite::create("gone.png");  // a stand-in of the known size, logs once
  engine.stepFrames(1);
  // From here no node in the scene shows wide.png, so its waiting time starts.
  leaving->removeFromParent();
  // Asked for every frame without holding it, as a particle effect does: never let go.
  for (int i = 0; i < 300; ++i) {
    engine.textures().get("tall.png");
    engine.stepFrames(1);
  }
  EXPECT_TRUE(engine.textures().has("box.png"));
  EXPECT_EQ(kept->texture(), keptTexture);
  EXPECT_TRUE(engine.textures().has("tall.png"));
  EXPECT_FALSE(engine.textures().has("wide.png"));
  EXPECT_FALSE(engine.textures().has("label:unheld"));
  // The order in which textures are let go isn't part of the promise, so the names are sorted
  // before comparing.
  std::sort(forgotten.begin(), forgotten.end());
  // The two missing pictures aren't in the list, although no node in the scene shows them either.
  EXPECT_EQ(forgotten, (std::vector<std::string>{"label:unheld", "wide.png"}));

  // Asked for again, a picture is there as it was; a missing one still logs only once.
  Sprite* back = Sprite::create("wide.png");
  EXPECT_EQ(back->contentSize(), Size(90, 10));
  Sprite::create("nowhere.png");
  EXPECT_EQ(traceCount({"\"kind\":\"log\"", "nowhere.png"}), 1);
  EXPECT_EQ(Sprite::create("gone.png")->contentSize(), Size(30, 40));
  EXPECT_EQ(traceCount({"\"kind\":\"log\"", "gone.png"}), 1);

  // clear() lets go at once of everything nobody holds, and of nothing held.
  layer->addChild(back);
  engine.textures().clear();
  EXPECT_TRUE(engine.textures().has("box.png"));
  EXPECT_TRUE(engine.textures().has("wide.png"));
  // Asking for a picture keeps it only against the waiting time. clear() looks at holders, and
  // this one has none.
  EXPECT_FALSE(engine.textures().has("tall.png"));
}

TEST(TextureRef, CountsEveryHolderThroughCopiesMovesAndReassignment) {
  Texture a, b;
  {
    TextureRef r1 = &a;
    TextureRef r2 = r1;
    EXPECT_EQ(a.holders, 2);
    // A move hands the count over: the total stays at 2 and the source is left empty.
    TextureRef r3 = std::move(r2);
    EXPECT_EQ(a.holders, 2);
    EXPECT_EQ(r2.get(), nullptr);
    // Reassigning gives up a before the end of the scope; r3 is its only holder now.
    r1 = &b;
    EXPECT_EQ(a.holders, 1);
    EXPECT_EQ(b.holders, 1);
    r3 = r1;
    TextureRef& same = r1;
    // Copying a reference onto itself must neither lose nor add a holder: b stays at 2.
    r1 = same;
    EXPECT_EQ(a.holders, 0);
    EXPECT_EQ(b.holders, 2);
    r3 = nullptr;
    // Moving onto itself must not empty the reference. With r3 cleared, r1 is the one holder left
    // and still points to b.
    r1 = std::move(same);
    EXPECT_EQ(b.holders, 1);
    EXPECT_EQ(r1->key, b.key);
  }
  EXPECT_EQ(a.holders, 0);
  EXPECT_EQ(b.holders, 0);
}

// Channel bytes round to the nearest, halves away from zero, right at every rounding edge.
TEST(ColourChannel, UnitToByteRoundsAndClamps) {
  for (int k = 0; k < 255; ++k) {
    // The edge between k and k + 1. For k = 0 it is 0.5 / 255, about 0.00196; the values tried are
    // that float and its two neighbours.
    const float half = (float(k) + 0.5f) / 255.0f;
    for (float v : {std::nextafter(half, 0.0f), half, std::nextafter(half, 1.0f)}) {
      // The product is itself rounded to a float and may land right on the half, so the expected
      // byte comes from lround of the same product, not from k.
      EXPECT_EQ(unitToByte(v), uint8_t(std::lround(v * 255.0f))) << v;
    }
    EXPECT_EQ(unitToByte(float(k) / 255.0f), k);
  }
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Out of range values stick to the nearer end, and NaN, which has no nearer end, becomes 0. The
  // last float below 1 still rounds up to 255.
  for (auto [v, want] : {std::pair{-0.2f, 0}, {-inf, 0}, {nan, 0}, {0.0f, 0}, {1.0f, 255},
                         {1.7f, 255}, {inf, 255}, {std::nextafter(1.0f, 0.0f), 255}}) {
    EXPECT_EQ(unitToByte(v), want) << v;
  }
}

}  // namespace
