// The SDL backend: drawing through SDL_RenderGeometry offscreen, event translation, opening
// addresses, SDL_mixer audio, and a golden picture of a fixed scene.
#include <gtest/gtest.h>
#include <lame/lame.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/sdl/mixer_player.h"
#include "backends/sdl/sdl_events.h"
#include "backends/sdl/sdl_renderer.h"
#include "backends/sdl/url_opener.h"
#include "hop/application.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/events.h"
#include "hop/input.h"
#include "hop/label.h"
#include "hop/layer.h"
#include "hop/progress_bar.h"
#include "hop/scene.h"
#include "hop/scroll_view.h"
#include "hop/sdl_backend.h"
#include "hop/sprite.h"
#include "hop/log.h"
#include "hop/trace.h"
#include "hop/view_fit.h"
#include "png_header.h"

namespace fs = std::filesystem;
using namespace hop;

namespace {

// Channels are signed, so near can subtract them in either order.
struct Rgb {
  int r, g, b;
};

// Mesa's GL libraries leak a little each time SDL unloads them with the last GL window, which
// the leak checker then reports from unknown modules. One tiny GL window kept for the whole run
// keeps them loaded.
class KeepGlLoaded final : public ::testing::Environment {
 public:
  // Runs once, before the first test. The window and renderer are kept and the subsystem start is
  // not balanced by a quit, so SDL's count for video stays above zero while each Offscreen starts
  // and quits it.
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* w = SDL_CreateWindow("keep", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // A failure here is accepted: without a GL window there is no GL library to keep loaded.
    if (w) SDL_CreateRenderer(w, -1, 0);
  }
};
// Registered while statics are initialised, so it is in place before any test runs. googletest
// takes ownership of the object and deletes it.
const auto* const kKeepGlLoaded = ::testing::AddGlobalTestEnvironment(new KeepGlLoaded);

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 6) {
  // Each channel is judged alone. With the default tolerance (134,64,0) passes for (128,64,0), and
  // (135,64,0) does not.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  // Returning an AssertionResult instead of a bool lets EXPECT_TRUE print both colours when it
  // fails.
  return ::testing::AssertionFailure() << "pixel (" << got.r << "," << got.g << "," << got.b
                                       << ") wanted (" << want.r << "," << want.g << ","
                                       << want.b << ")";
}

// Gives an empty directory of its own to each name and process. The process id keeps runs at the
// same time apart, and clearing first removes what an earlier process with the same id left. The
// caller removes the directory when done.
fs::path tempDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("hop_sdl_" + name + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Writes a w x h PNG of one colour; true when it was written.
bool writeSolidPng(const fs::path& path, int w, int h, Color4B c) {
  // RGBA32 means the bytes r, g, b, a in that order in memory on either byte order of the machine.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  // IMG_SavePNG returns 0 on success.
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

// An offscreen window with the OpenGL renderer (software when there is no GL).
class Offscreen {
 public:
  // Tries a GL window first and replaces it with a plain one when that gives no renderer. If both
  // ways fail sdl() is null, so a test that wants a clear failure asserts on it first.
  Offscreen(int w, int h) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window_ = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_OPENGL);
    if (window_) {
      // The hint is read when the renderer is created, so it must be set before the call. Index -1
      // lets SDL choose a driver, and the hint steers that choice.
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
      sdl_ = SDL_CreateRenderer(window_, -1, 0);
    }
    // Reached when either the window or its renderer could not be made. The first window has the
    // OpenGL flag, so it is destroyed and one without the flag takes its place for the software
    // renderer.
    if (!sdl_) {
      if (window_) SDL_DestroyWindow(window_);
      window_ = SDL_CreateWindow("test", 0, 0, w, h, 0);
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
      sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    // Hints are global to the process: left set, this one would also steer renderers made later by
    // other code, such as the engine tests below.
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  }
  // The renderer goes before the window it draws to. The quit balances the constructor's start, so
  // each instance gives back exactly the one count it took.
  ~Offscreen() {
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_Renderer* sdl() const { return sdl_; }
  // Pixel at window coordinates (y down).
  Rgb at(int x, int y) const {
    // One RGB24 pixel is three bytes, which is also the pitch passed below. The read takes what is
    // on the target now, so tests call this after endFrame.
    uint8_t px[3] = {0, 0, 0};
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(sdl_, &r, SDL_PIXELFORMAT_RGB24, px, 3);
    return {px[0], px[1], px[2]};
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
};

// An axis-aligned quad in design points, v = 0 at the top.
void quad(Renderer& r, const Texture* tex, Rect rc, Color4B c, BlendMode blend = BlendMode::alpha) {
  Vertex v[4];
  v[0].pos = {rc.minX(), rc.maxY()};
  v[1].pos = {rc.maxX(), rc.maxY()};
  v[2].pos = {rc.maxX(), rc.minY()};
  v[3].pos = {rc.minX(), rc.minY()};
  const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    v[i].u = us[i];
    v[i].v = vs[i];
    v[i].color = c;
  }
  // Both triangles share the diagonal from corner 0 (top left) to corner 2 (bottom right).
  const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
  r.drawTriangles(tex, v, 4, idx, 6, blend);
}

// Makes a picture that lives in memory: its pixels are in rgba and it has no file path. The key
// names it and version 1 marks its first contents; a test that changes the pixels raises the
// version to have them uploaded again.
Texture solid(const std::string& key, Color4B c, int w = 2, int h = 2) {
  Texture t;
  t.key = key;
  t.width = w;
  t.height = h;
  for (int i = 0; i < w * h; ++i) t.rgba.insert(t.rgba.end(), {c.r, c.g, c.b, c.a});
  t.version = 1;
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Renderer

TEST(SdlRenderer, StretchesTheDesignSurfaceToAnyWindowWithYUp) {
  // A square window makes the stretch unequal in x and y; the quadrants must still land right.
  for (auto [w, h] : {std::pair{192, 256}, std::pair{300, 300}, std::pair{400, 200}}) {
    // At 192 x 256 both axes shrink by 4. At 400 x 200 x shrinks by 1.92 and y by 5.12, so a
    // renderer that used one factor for both would miss the sample points.
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Offscreen out(w, h);
    ASSERT_NE(out.sdl(), nullptr);
    SdlRenderer r(out.sdl());
    r.setDesignSize({768, 1024});
    r.beginFrame({0, 0, 0, 255});
    quad(r, nullptr, {0, 0, 384, 512}, {255, 0, 0, 255});      // bottom-left
    quad(r, nullptr, {384, 512, 384, 512}, {0, 255, 0, 255});  // top-right
    r.endFrame();
    // Window y runs down, so the bottom-left quadrant is sampled at three quarters of the height:
    // (48, 192) in the 192 x 256 window.
    EXPECT_TRUE(near(out.at(w / 4, h * 3 / 4), {255, 0, 0}));
    EXPECT_TRUE(near(out.at(w * 3 / 4, h / 4), {0, 255, 0}));
    // The two quadrants without a quad keep the clear colour, which shows that neither quad
    // spilled over.
    EXPECT_TRUE(near(out.at(w / 4, h / 4), {0, 0, 0}));
    EXPECT_TRUE(near(out.at(w * 3 / 4, h * 3 / 4), {0, 0, 0}));
    // The edges of the design surface are the edges of the window.
    EXPECT_TRUE(near(out.at(0, h - 1), {255, 0, 0}));
    EXPECT_TRUE(near(out.at(w - 1, 0), {0, 255, 0}));
  }
}

TEST(SdlRenderer, VertexColourAppliesTintAndOpacityInEveryBlendMode) {
  Offscreen out(64, 64);
  SdlRenderer r(out.sdl());
  r.setDesignSize({64, 64});
  Texture white = solid("white", {255, 255, 255, 255});
  // Alpha over black gives 255 * 128 / 255 = 128 and 128 * 128 / 255 = 64. The premultiplied case
  // wants the same result from the same vertex colour, so the vertex opacity must scale the colour
  // there as well. Additive gives 50 + 100, 50 + 50 and 50 + 0.
  struct Case {
    BlendMode blend;
    Color4B vertex;
    Rgb clear, want;
  } cases[] = {
      {BlendMode::alpha, {255, 128, 0, 128}, {0, 0, 0}, {128, 64, 0}},
      {BlendMode::alpha, {255, 255, 255, 0}, {40, 40, 40}, {40, 40, 40}},
      {BlendMode::premultiplied, {255, 128, 0, 128}, {0, 0, 0}, {128, 64, 0}},
      {BlendMode::additive, {100, 50, 0, 255}, {50, 50, 50}, {150, 100, 50}},
  };
  for (const Case& c : cases) {
    r.beginFrame({uint8_t(c.clear.r), uint8_t(c.clear.g), uint8_t(c.clear.b), 255});
    quad(r, &white, {0, 0, 64, 64}, c.vertex, c.blend);
    r.endFrame();
    EXPECT_TRUE(near(out.at(32, 32), c.want)) << "blend " << int(c.blend);
  }
}

TEST(SdlRenderer, NestedClipsIntersectAndPoppingRestoresTheOuterOne) {
  Offscreen out(100, 100);
  SdlRenderer r(out.sdl());
  // The design size equals the window size, so one point is one pixel and only y is flipped.
  r.setDesignSize({100, 100});
  r.beginFrame({0, 0, 0, 255});
  r.pushClip({0, 0, 60, 100});     // left 60 %
  r.pushClip({40, 0, 60, 50});     // lower half from x 40: leaves x 40..60, y 0..50
  quad(r, nullptr, {0, 0, 100, 100}, {255, 0, 0, 255});
  r.pushClip({80, 80, 10, 10});    // outside the one below: nothing at all
  quad(r, nullptr, {0, 0, 100, 100}, {0, 0, 255, 255});
  // The first pop takes off the empty clip and the second the lower-half one, which leaves the
  // left 60 % for the green quad.
  r.popClip();
  r.popClip();
  quad(r, nullptr, {0, 60, 100, 40}, {0, 255, 0, 255});  // only x < 60 shows
  r.popClip();
  r.endFrame();
  // Window (50, 75) is about (50, 25) in design points: inside x 40..60 and y 0..50.
  EXPECT_TRUE(near(out.at(50, 75), {255, 0, 0}));   // inside both (window y is flipped)
  EXPECT_TRUE(near(out.at(20, 75), {0, 0, 0}));     // inside the outer only
  EXPECT_TRUE(near(out.at(50, 25), {0, 255, 0}));
  // This point is inside the rectangle asked for by the third clip. Had that clip replaced the
  // others instead of meeting them, blue would show here.
  EXPECT_TRUE(near(out.at(85, 15), {0, 0, 0}));     // the empty clip drew nothing
  EXPECT_TRUE(near(out.at(30, 20), {0, 255, 0}));
  EXPECT_TRUE(near(out.at(80, 20), {0, 0, 0}));
  // Popping more than was pushed is survived and the next frame is unclipped.
  r.popClip();
  r.beginFrame({0, 0, 0, 255});
  quad(r, nullptr, {0, 0, 100, 100}, {0, 0, 255, 255});
  r.endFrame();
  EXPECT_TRUE(near(out.at(95, 5), {0, 0, 255}));
}

TEST(SdlRenderer, PicturesLoadFromFilesAndBadOnesDrawMagenta) {
  fs::path dir = tempDir("pictures");
  ASSERT_TRUE(writeSolidPng(dir / "blue.png", 4, 4, {0, 0, 255, 255}));
  // This file exists but cannot be decoded, so it fails at a later stage than the absent one.
  std::ofstream(dir / "broken.png") << "not a png at all";
  Offscreen out(40, 10);
  SdlRenderer r(out.sdl());
  r.setDesignSize({40, 10});
  // The textures below carry a key and no path; the resolver turns the key into a file name.
  // nullopt says that there is no such picture.
  r.setResolver([&](const std::string& name) -> std::optional<std::string> {
    if (!fs::exists(dir / name)) return std::nullopt;
    return (dir / name).string();
  });
  Texture blue, broken, absent, flagged;
  blue.key = "blue.png";
  broken.key = "broken.png";
  absent.key = "absent.png";
  flagged.key = "flagged.png";
  // Marked as missing beforehand, so this one must give the placeholder by its flag.
  flagged.missing = true;
  for (int frame = 0; frame < 2; ++frame) {  // the second frame draws from the handles kept
    r.beginFrame({0, 0, 0, 255});
    quad(r, &blue, {0, 0, 10, 10}, {255, 255, 255, 255});
    quad(r, &broken, {10, 0, 10, 10}, {255, 255, 255, 255});
    quad(r, &absent, {20, 0, 10, 10}, {255, 255, 255, 255});
    quad(r, &flagged, {30, 0, 10, 10}, {255, 255, 255, 128});
    r.endFrame();
    EXPECT_TRUE(near(out.at(5, 5), {0, 0, 255}));
    EXPECT_TRUE(near(out.at(15, 5), {255, 0, 255}));
    EXPECT_TRUE(near(out.at(25, 5), {255, 0, 255}));
    // Magenta at opacity 128 over black: 255 * 128 / 255 = 128 in red and blue.
    EXPECT_TRUE(near(out.at(35, 5), {128, 0, 128}));  // the placeholder still takes opacity
  }
  fs::remove_all(dir);
}

// Pictures too big to draw are refused from their header alone, before anything is decoded, with
// one line naming the file; they draw as missing pictures. A file that failed is not read again,
// also for a new picture of the same file (what the texture cache makes after letting one go).
TEST(SdlRenderer, PicturesTooBigAndFilesThatFailedAreRefusedOnceFromTheirHeader) {
  fs::path dir = tempDir("huge");
  hoptest::writePngHeader(dir / "wide.png", 32769, 16385);
  hoptest::writePngHeader(dir / "palette.png", 20000, 20000, 3);
  hoptest::writePngHeader(dir / "budget.png", 4097, 4097);  // fits a 16384 driver, but 64 MB decoded
  std::ofstream(dir / "broken.png") << "not a png at all";
  Offscreen out(40, 10);
  SdlRenderer r(out.sdl());
  r.setDesignSize({40, 10});
  std::vector<std::string> lines;
  Trace trace;
  trace.setCallback([&](const std::string& l) { lines.push_back(l); });
  Trace* before = setLogTrace(&trace);
  const char* const names[] = {"wide.png", "palette.png", "budget.png", "broken.png"};
  for (int round = 0; round < 2; ++round) {
    std::vector<Texture> pictures(4);
    for (int frame = 0; frame < 2; ++frame) {
      r.beginFrame({0, 0, 0, 255});
      for (int i = 0; i < 4; ++i) {
        pictures[i].key = names[i];
        pictures[i].path = (dir / names[i]).string();
        pictures[i].width = pictures[i].height = 64;
        quad(r, &pictures[i], {float(10 * i), 0, 10, 10}, {255, 255, 255, 255});
      }
      r.endFrame();
      for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(out.at(10 * i + 5, 5), {255, 0, 255})) << names[i];
    }
    for (const Texture& t : pictures) r.forget(t);
  }
  setLogTrace(before);
  ASSERT_EQ(lines.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(lines[i].find((dir / names[i]).string()), std::string::npos) << lines[i];
    EXPECT_NE(lines[i].find("drawn as a missing picture"), std::string::npos) << lines[i];
  }
  EXPECT_NE(lines[2].find("MB decoded"), std::string::npos) << lines[2];
  EXPECT_EQ(r.textureCount(), 0u);
  fs::remove_all(dir);
}

TEST(SdlRenderer, GeneratedPicturesAreUploadedAgainWhenTheirVersionChanges) {
  Offscreen out(10, 10);
  SdlRenderer r(out.sdl());
  r.setDesignSize({10, 10});
  Texture t = solid("text", {255, 0, 0, 255});
  // Draws t over the whole surface in a frame of its own and returns the middle pixel, so each
  // call below shows which pixels the renderer holds at that moment.
  auto drawn = [&] {
    r.beginFrame({0, 0, 0, 255});
    quad(r, &t, {0, 0, 10, 10}, {255, 255, 255, 255});
    r.endFrame();
    return out.at(5, 5);
  };
  EXPECT_TRUE(near(drawn(), {255, 0, 0}));
  t.rgba = solid("text", {0, 255, 0, 255}).rgba;  // same size, new pixels, same version
  // Still red: new pixels alone are not noticed. Code that changes rgba must raise version too.
  EXPECT_TRUE(near(drawn(), {255, 0, 0}));
  ++t.version;
  EXPECT_TRUE(near(drawn(), {0, 255, 0}));
  t = solid("text", {0, 0, 255, 255}, 3, 5);  // a new size
  // solid sets the version back to 1, while the last one drawn was 2, so the new picture is given
  // a number not used before.
  t.version = 7;
  EXPECT_TRUE(near(drawn(), {0, 0, 255}));
  // Four bytes are one pixel, where 3 x 5 pixels need 60 bytes.
  t.rgba.resize(4);  // fewer pixels than the size says: magenta, no overread
  ++t.version;
  EXPECT_TRUE(near(drawn(), {255, 0, 255}));
}

TEST(SdlRenderer, AHandleLeftByAnEarlierRendererIsNotTrusted) {
  // Declared outside the loop, so the picture and the handle stored in it outlive the renderer of
  // the first run.
  Texture t = solid("shared", {0, 255, 0, 255});
  for (int run = 0; run < 2; ++run) {  // the second renderer finds the first one's handle
    Offscreen out(10, 10);
    // Declared after the window, so it is destroyed first, while the SDL renderer it draws through
    // still exists. The other tests keep the same order.
    SdlRenderer r(out.sdl());
    r.setDesignSize({10, 10});
    r.beginFrame({0, 0, 0, 255});
    quad(r, &t, {0, 0, 10, 10}, {255, 255, 255, 255});
    r.endFrame();
    EXPECT_TRUE(near(out.at(5, 5), {0, 255, 0})) << "run " << run;
  }
}

// A renderer remembers which of its textures it last found for a picture. Once it has freed that
// texture, a handle on the picture with the same address (another renderer's texture made where the
// freed one was) is not its own: it makes the picture again instead of drawing with the freed one.
TEST(SdlRenderer, AFreedTextureIsNotTakenBackForAHandleAtItsAddress) {
  struct Case {
    const char* name;
    void (*free)(SdlRenderer&, const Texture&);
  };
  // The lambdas capture nothing, which is what lets them convert to the plain function pointer in
  // Case.
  const Case cases[] = {
      {"forgotten", [](SdlRenderer& r, const Texture& t) { r.forget(t); }},
      {"scene change", [](SdlRenderer& r, const Texture&) { r.shownSceneChanged(); }},
  };
  for (const Case& c : cases) {
    Offscreen out(10, 10);
    SdlRenderer r(out.sdl());
    r.setDesignSize({10, 10});
    Texture t = solid("blue", {0, 0, 255, 255});
    // The first round makes the texture; the other two each start with the old address planted in
    // the handle.
    for (int round = 0; round < 3; ++round) {
      r.beginFrame({0, 0, 0, 255});
      quad(r, &t, {0, 0, 10, 10}, {255, 255, 255, 255});
      r.endFrame();
      EXPECT_TRUE(near(out.at(5, 5), {0, 0, 255})) << c.name << ", round " << round;
      // The count must be back at one in each round: the picture was made again, and no second
      // copy was kept.
      EXPECT_EQ(r.textureCount(), 1u) << c.name << ", round " << round;
      // Freeing clears the handle, so the address is saved before and put back after. That gives
      // the same state as a new texture of another renderer landing at the freed address, without
      // depending on the allocator.
      void* freed = t.backendHandle;
      c.free(r, t);
      t.backendHandle = freed;
    }
  }
}

// A 10 x 10 renderer in the middle of a frame: green over the whole of it, red over its left half,
// both quads still waiting in the batch.
struct RedOverGreen {
  // Members are built in this order and destroyed in reverse: the renderer needs the window's SDL
  // renderer when it is made and must go before it.
  Offscreen out{10, 10};
  SdlRenderer r{out.sdl()};
  Texture red = solid("red", {255, 0, 0, 255}), green = solid("green", {0, 255, 0, 255});
  // The frame is left open, so that a test can free textures while the quads wait. The test must
  // call endFrame itself before it reads pixels.
  RedOverGreen() {
    r.setDesignSize({10, 10});
    r.beginFrame({0, 0, 0, 255});
    quad(r, &green, {0, 0, 10, 10}, {255, 255, 255, 255});
    quad(r, &red, {0, 0, 5, 10}, {255, 255, 255, 255});
  }
};

TEST(SdlRenderer, AForgottenPictureIsFreedAndMadeAgainWhenDrawnAgain) {
  RedOverGreen f;
  Offscreen& out = f.out;
  SdlRenderer& r = f.r;
  Texture &red = f.red, &green = f.green;
  // Two already, before endFrame: a texture is made when its quad is submitted, not when the batch
  // is drawn.
  ASSERT_EQ(r.textureCount(), 2u);
  // Forgotten while its quad still waits in the batch: the quad is drawn first.
  r.forget(red);
  r.endFrame();
  EXPECT_EQ(r.textureCount(), 1u);
  EXPECT_EQ(red.backendHandle, nullptr);
  EXPECT_TRUE(near(out.at(2, 5), {255, 0, 0}));
  EXPECT_TRUE(near(out.at(7, 5), {0, 255, 0}));
  // A picture this renderer never made is not its to free.
  Texture stranger = solid("stranger", {0, 0, 255, 255});
  // The handle is a live one of this renderer, but it belongs to green. forget must match the
  // handle with the picture it was made for, otherwise green would lose its texture here.
  stranger.backendHandle = green.backendHandle;
  r.forget(stranger);
  EXPECT_EQ(r.textureCount(), 1u);
  r.beginFrame({0, 0, 0, 255});
  quad(r, &red, {0, 0, 10, 10}, {255, 255, 255, 255});
  r.endFrame();
  // Green was kept throughout and red is made a second time, so the count is two again.
  EXPECT_EQ(r.textureCount(), 2u);
  EXPECT_TRUE(near(out.at(5, 5), {255, 0, 0}));
}

TEST(SdlRenderer, FilePicturesAreRgbaAndASingleColourIsOneTexel) {
  fs::path dir = tempDir("layouts");
  struct Case {
    const char* name;
    // This sets the layout of the saved file, with or without alpha. The texture must come out as
    // RGBA32 in both cases.
    Uint32 format;
    Color4B fill;
    bool oddPixel;  // one pixel in the far corner differs
    int texels;     // side of the texture made
    Rgb seen;       // drawn over black at full size
  };
  // Pictures of one colour are expected as a 1 x 1 texture and those with an odd pixel at their
  // full 8 x 8. White at opacity 128 over black gives 128 in each channel.
  const Case cases[] = {
      {"dimmer.png", SDL_PIXELFORMAT_RGBA32, {255, 255, 255, 128}, false, 1, {128, 128, 128}},
      {"opaque.png", SDL_PIXELFORMAT_RGB24, {0, 200, 0, 255}, false, 1, {0, 200, 0}},
      {"corner.png", SDL_PIXELFORMAT_RGB24, {0, 0, 200, 255}, true, 8, {0, 0, 200}},
      {"faint.png", SDL_PIXELFORMAT_RGBA32, {200, 0, 0, 255}, true, 8, {200, 0, 0}},
  };
  for (const Case& c : cases) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, c.format);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.fill.r, c.fill.g, c.fill.b, c.fill.a));
    if (c.oddPixel) {
      // The last pixel of the last row, so that the picture counts as one colour until its very
      // end has been read.
      SDL_Rect corner{7, 7, 1, 1};
      SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 1, 2, 3, 4));
    }
    ASSERT_EQ(IMG_SavePNG(s, (dir / c.name).c_str()), 0);
    SDL_FreeSurface(s);
  }
  Offscreen out(8, 8);
  SdlRenderer r(out.sdl());
  r.setDesignSize({8, 8});
  for (const Case& c : cases) {
    Texture t;
    t.key = c.name;
    // With the path given no resolver is needed, and none is set on this renderer.
    t.path = (dir / c.name).string();
    t.width = t.height = 8;
    r.beginFrame({0, 0, 0, 255});
    quad(r, &t, {0, 0, 8, 8}, {255, 255, 255, 255});
    r.endFrame();
    Uint32 format = 0;
    int w = 0, h = 0;
    // After the draw the handle is this renderer's SDL_Texture, so SDL can be asked for its real
    // layout and size. This must come before forget frees it.
    ASSERT_EQ(SDL_QueryTexture(static_cast<SDL_Texture*>(t.backendHandle), &format, nullptr, &w, &h), 0)
        << c.name;
    EXPECT_EQ(format, Uint32(SDL_PIXELFORMAT_RGBA32)) << c.name;
    EXPECT_EQ(w, c.texels) << c.name;
    EXPECT_EQ(h, c.texels) << c.name;
    // Both samples are in window row 1, far from the odd pixel at (7, 7), so they show the fill
    // colour.
    EXPECT_TRUE(near(out.at(1, 1), c.seen, 1)) << c.name;
    EXPECT_TRUE(near(out.at(6, 1), c.seen, 1)) << c.name;
    // The Texture goes out of scope at the end of this round, so the renderer is told to drop it
    // first.
    r.forget(t);
  }
  fs::remove_all(dir);
}

TEST(SdlRenderer, ASingleColourPictureDrawsExactlyAsItsWholeSelfAtAnyScale) {
  fs::path dir = tempDir("texel");
  // Translucent on purpose of the check: rounding in the blend depends on the sampled colour, so a
  // small difference between the two ways of drawing would show.
  const Color4B dim{20, 40, 60, 168};
  ASSERT_TRUE(writeSolidPng(dir / "dim.png", 77, 130, dim));
  Offscreen out(54, 96);
  SdlRenderer r(out.sdl());
  r.setDesignSize({77, 130});
  Texture file;
  file.key = "dim.png";
  file.path = (dir / "dim.png").string();
  file.width = 77;
  file.height = 130;
  Texture whole = solid("whole", dim, 77, 130);  // generated pictures are uploaded as they are
  Texture back = solid("back", {200, 120, 40, 255});
  // Draws the picture at a fractional place and size over an opaque background, with a tinted and
  // translucent vertex colour, and returns the whole window. Edges that fall inside pixels and the
  // uneven scale (54/77 across, 96/130 down) would bring out differences in sampling.
  auto drawn = [&](const Texture* t) {
    r.beginFrame({0, 0, 0, 255});
    quad(r, &back, {0, 0, 77, 130}, {255, 255, 255, 255});
    quad(r, t, {3.3f, 5.7f, 60.2f, 101.9f}, {255, 230, 210, 200});
    r.endFrame();
    // Four bytes for each of 54 x 96 pixels; the pitch below is one row, 54 * 4 = 216 bytes.
    std::vector<uint8_t> px(54 * 96 * 4);
    SDL_RenderReadPixels(out.sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), 54 * 4);
    return px;
  };
  // Drawn before the query below, since the handle is set by the first draw.
  const std::vector<uint8_t> fromFile = drawn(&file);
  int w = 0;
  SDL_QueryTexture(static_cast<SDL_Texture*>(file.backendHandle), nullptr, nullptr, &w, nullptr);
  // Makes sure that the comparison is between one texel and a full picture, not between two full
  // ones.
  EXPECT_EQ(w, 1);
  // Equality to the last bit, with no tolerance. Comparing inside EXPECT_TRUE keeps a failure from
  // printing the contents of two vectors of 20736 bytes.
  EXPECT_TRUE(fromFile == drawn(&whole));
  fs::remove_all(dir);
}

TEST(SdlRenderer, PicturesArriveWholeBandByBandAndOtherLayoutsStillLoad) {
  fs::path dir = tempDir("bands");
  {
    // Taller than a band, its first rows all one colour: those come back once the rest differs.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 70, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 220, 255));
    // Rows 40 to 69 differ from the 40 above them. The palette picture below uses the same
    // rectangle.
    SDL_Rect lower{0, 40, 4, 30};
    SDL_FillRect(s, &lower, SDL_MapRGBA(s->format, 220, 220, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir / "tall.png").c_str()), 0);
    SDL_FreeSurface(s);
    // A palette picture goes through SDL_image.
    SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, 4, 70, 8, SDL_PIXELFORMAT_INDEX8);
    const SDL_Color colours[2] = {{0, 220, 0, 255}, {220, 0, 220, 255}};
    SDL_SetPaletteColors(p->format->palette, colours, 0, 2);
    // On an indexed surface the fill value is a palette index: 0 is green and 1 below is
    // magenta-like purple.
    SDL_FillRect(p, nullptr, 0);
    SDL_FillRect(p, &lower, 1);
    ASSERT_EQ(IMG_SavePNG(p, (dir / "palette.png").c_str()), 0);
    SDL_FreeSurface(p);
    // Cut inside its pixel data: the header reads, the rows do not.
    fs::copy_file(dir / "tall.png", dir / "cut.png");
    // The signature and IHDR chunk take the first 33 bytes. Half the file plus 30 bytes is more
    // than that, so the size can still be read while the image data breaks off.
    fs::resize_file(dir / "cut.png", fs::file_size(dir / "cut.png") / 2 + 30);
  }
  Offscreen out(4, 70);
  SdlRenderer r(out.sdl());
  r.setDesignSize({4, 70});
  struct Case {
    const char* name;
    Rgb top, bottom;
  };
  // The cut picture is expected magenta from top to bottom: rows that were read before the break
  // must not show.
  const Case cases[] = {{"tall.png", {0, 0, 220}, {220, 220, 0}},
                        {"palette.png", {0, 220, 0}, {220, 0, 220}},
                        {"cut.png", {255, 0, 255}, {255, 0, 255}}};
  for (const Case& c : cases) {
    Texture t;
    t.key = c.name;
    t.path = (dir / c.name).string();
    t.width = 4;
    t.height = 70;
    r.beginFrame({0, 0, 0, 255});
    quad(r, &t, {0, 0, 4, 70}, {255, 255, 255, 255});
    r.endFrame();
    // The window is as high as the picture, so window row and picture row agree. Rows 10 and 36
    // are above the change at row 40, and row 60 is below it.
    EXPECT_TRUE(near(out.at(2, 10), c.top, 1)) << c.name;
    EXPECT_TRUE(near(out.at(2, 36), c.top, 1)) << c.name;
    EXPECT_TRUE(near(out.at(2, 60), c.bottom, 1)) << c.name;
    r.forget(t);
  }
  fs::remove_all(dir);
}

TEST(SdlRenderer, AFullyTransparentDrawLeavesTheTargetAndLoadsNothing) {
  Offscreen out(10, 10);
  SdlRenderer r(out.sdl());
  r.setDesignSize({10, 10});
  Texture red = solid("red", {255, 0, 0, 255});
  for (BlendMode mode : {BlendMode::alpha, BlendMode::premultiplied, BlendMode::additive}) {
    r.beginFrame({0, 0, 90, 255});
    quad(r, &red, {0, 0, 10, 10}, {255, 255, 255, 0}, mode);
    r.endFrame();
    // The draw is dropped before its texture is looked up, so no picture is uploaded for something
    // that cannot be seen.
    EXPECT_EQ(r.textureCount(), 0u);
    // Tolerance 0: the clear colour must be untouched, not merely close.
    EXPECT_TRUE(near(out.at(5, 5), {0, 0, 90}, 0));
  }
  // One corner seen is enough to draw the whole call.
  Vertex v[3];
  // A triangle that is opaque at the bottom-left corner and fades to nothing towards the other
  // two.
  v[0].pos = {0, 0};
  v[1].pos = {20, 0};
  v[2].pos = {0, 20};
  v[1].color = {255, 255, 255, 0};
  v[2].color = {255, 255, 255, 0};
  v[0].color = {255, 255, 255, 255};
  r.beginFrame({0, 0, 90, 255});
  // With no indices the vertices are taken in order, three to a triangle.
  r.drawTriangles(&red, v, 3, nullptr, 0, BlendMode::alpha);
  r.endFrame();
  EXPECT_EQ(r.textureCount(), 1u);
  // Window (0, 9) is the bottom-left pixel, next to the opaque corner, where the red is strongest.
  EXPECT_GT(out.at(0, 9).r, 0);
}

TEST(SdlRenderer, AnotherSceneShownFreesEveryTextureAndDrawingMakesThemAgain) {
  RedOverGreen f;
  Offscreen& out = f.out;
  SdlRenderer& r = f.r;
  Texture &red = f.red, &green = f.green;
  ASSERT_EQ(r.textureCount(), 2u);
  // The result is dropped: this sets the count back, so the 2 expected below comes from the scene
  // change alone.
  r.takeForgotten();
  // The driver is drained once, after the textures went, so their memory is free at once.
  std::vector<std::size_t> aliveAtDrain;
  // Records how many textures are left at each drain. The expected single entry of 0 proves both
  // that it ran once and that it ran after the textures were freed.
  r.setDrain([&] { aliveAtDrain.push_back(r.textureCount()); });
  // Called with a quad still waiting in the batch: that quad is drawn first.
  r.shownSceneChanged();
  r.endFrame();
  EXPECT_EQ(aliveAtDrain, std::vector<std::size_t>{0});
  EXPECT_EQ(r.textureCount(), 0u);
  // One for red and one for green.
  EXPECT_EQ(r.takeForgotten(), 2);
  EXPECT_EQ(red.backendHandle, nullptr);
  EXPECT_EQ(green.backendHandle, nullptr);
  EXPECT_TRUE(near(out.at(2, 5), {255, 0, 0}));
  EXPECT_TRUE(near(out.at(7, 5), {0, 255, 0}));
  r.beginFrame({0, 0, 0, 255});
  quad(r, &green, {0, 0, 10, 10}, {255, 255, 255, 255});
  r.endFrame();
  // Drawing brings back just the picture that is used; red stays freed.
  EXPECT_EQ(r.textureCount(), 1u);
  // The left half was red before. Green here shows that the new frame owes nothing to the old one.
  EXPECT_TRUE(near(out.at(2, 5), {0, 255, 0}));
}

TEST(SdlRenderer, TheDriverIsToldToLetGoAfterTheTexturesWentAndThePixelsStayTheSame) {
  Offscreen out(10, 10);
  SdlRenderer r(out.sdl());
  r.setDesignSize({10, 10});
  Texture red = solid("red", {255, 0, 0, 255}), blue = solid("blue", {0, 0, 255, 255});
  // Draws the same picture with or without a scene change in the middle. Two textured quads come
  // before the change and an untextured one after it, so work on both sides of the freeing must
  // reach the target in the right order.
  auto frame = [&](bool changeScene) {
    r.beginFrame({40, 80, 120, 255});
    quad(r, &red, {0, 5, 5, 5}, {255, 255, 255, 255});
    quad(r, &blue, {0, 0, 10, 10}, {255, 255, 255, 128});
    if (changeScene) r.shownSceneChanged();
    quad(r, nullptr, {5, 0, 5, 5}, {0, 255, 0, 200});
    r.endFrame();
    std::vector<uint8_t> px(10 * 10 * 3);
    // The pitch is one row: 10 pixels of 3 bytes.
    SDL_RenderReadPixels(out.sdl(), nullptr, SDL_PIXELFORMAT_RGB24, px.data(), 30);
    return px;
  };
  // Taken before any hook is set, as the reference for the frames below.
  const std::vector<uint8_t> plain = frame(false);
  // Each hook sees every texture gone already: what the driver lets go of is the old pictures.
  std::string calls;
  // A call made with no texture left adds D or s; one made too early would add d or x. The string
  // so records the order and the timing of both hooks.
  r.setDrain([&] { calls += r.textureCount() == 0 ? "D" : "d"; },
             [&] { calls += r.textureCount() == 0 ? "s" : "x"; });
  EXPECT_EQ(frame(true), plain);
  // One drain, eight pieces of work handed over, then a second drain.
  EXPECT_EQ(calls, "D" + std::string(8, 's') + "D");
  // With no texture freed (the first scene, or one that drew no picture) there is nothing to let go.
  calls.clear();
  // The frame before has already freed its textures, so this change finds none and a single drain
  // is expected.
  r.shownSceneChanged();
  EXPECT_EQ(calls, "D");
  // Without a way to hand work over, a drain is all there is.
  calls.clear();
  // Setting the drain alone also takes away the second hook given earlier.
  r.setDrain([&] { calls += "D"; });
  EXPECT_EQ(frame(true), plain);
  EXPECT_EQ(calls, "D");
}

TEST(SdlRenderer, BatchesRunsOfTheSameTextureBlendAndClip) {
  Offscreen out(10, 10);
  SdlRenderer r(out.sdl());
  r.setDesignSize({10, 10});
  Texture a = solid("a", {255, 0, 0, 255}), b = solid("b", {0, 255, 0, 255});
  r.beginFrame({0, 0, 0, 255});
  // One run of fifty quads with the same state, so one draw call. From i = 10 on they lie right of
  // the 10-point surface and still count as triangles.
  for (int i = 0; i < 50; ++i) quad(r, &a, {float(i), 0, 5, 5}, {255, 255, 255, 200});
  quad(r, &b, {0, 0, 5, 5}, {255, 255, 255, 255});                          // new texture
  quad(r, &b, {0, 0, 5, 5}, {255, 255, 255, 255}, BlendMode::additive);     // new blend
  // The clip has the same area as the quad and changes no pixel, yet a change of clip must end the
  // batch.
  r.pushClip({0, 0, 5, 5});                                                 // new clip
  quad(r, &b, {0, 0, 5, 5}, {255, 255, 255, 255}, BlendMode::additive);
  r.popClip();
  r.endFrame();
  // The calls are the run of a, then b, b additive, and b additive inside the clip. The triangles
  // are 53 quads of two each, 106.
  EXPECT_EQ(r.lastFrameCounts().drawCalls, 4);
  EXPECT_EQ(r.lastFrameCounts().triangles, 106);
}

TEST(SdlRenderer, AnIndexPastTheVerticesDropsThatCallOnly) {
  Offscreen out(10, 10);
  SdlRenderer r(out.sdl());
  r.setDesignSize({10, 10});
  Vertex v[3];
  v[0].pos = {0, 0};
  v[1].pos = {10, 0};
  v[2].pos = {0, 10};
  // Three vertices allow the indices 0 to 2, so 3 is the first one past the end.
  const uint16_t bad[3] = {0, 1, 3};
  r.beginFrame({0, 0, 0, 255});
  quad(r, nullptr, {0, 0, 10, 10}, {0, 0, 255, 255});
  r.drawTriangles(nullptr, v, 3, bad, 3, BlendMode::alpha);
  r.endFrame();
  // Just the two triangles of the quad: the refused call adds none, not even as a count.
  EXPECT_EQ(r.lastFrameCounts().triangles, 2);
  EXPECT_TRUE(near(out.at(2, 8), {0, 0, 255}));
}

// ---------------------------------------------------------------------------------------------
// Events

namespace {

// Writes each callback as a word into one string, so that a single comparison checks which calls
// came, in what order and at which points. Each word ends in a space, hence the space at the end
// of the expected strings.
class RecordingSink final : public SdlEventSink {
 public:
  void touchBegan(Vec2 p) override { add("began", p); }
  void touchMoved(Vec2 p) override { add("moved", p); }
  void touchEnded(Vec2 p) override { add("ended", p); }
  void backKey() override { log << "back "; }
  void quit() override { log << "quit "; }
  void enterBackground() override { log << "background "; }
  void enterForeground() override { log << "foreground "; }
  std::ostringstream log;

 private:
  void add(const char* what, Vec2 p) { log << what << "(" << p.x << "," << p.y << ") "; }
};

// Like the builders after it, this starts from a zeroed event and sets the fields the tests need,
// so the other fields have a known value.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
SDL_Event keyUp(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = key;
  return e;
}
SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

}  // namespace

TEST(SdlEvents, MouseIsOneFingerInDesignPointsWithYUp) {
  // A 540 x 960 window over the 768 x 1024 surface.
  RecordingSink sink;
  // One translator for the whole list: whether the finger is down is remembered from one event to
  // the next.
  SdlEventTranslator t;
  const Size win{540, 960}, design{768, 1024};
  for (const SDL_Event& e : {
           motion(10, 10),                                          // no finger down: ignored
           mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0),  // other buttons: ignored
           mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 480),
           mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0),  // already down
           motion(0, 960),
           mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 540, 0),
           mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1),  // not down any more
       }) {
    t.handle(e, win, design, sink);
  }
  // 270 of 540 is half of 768, 384, and 480 from the top of 960 is half of 1024, 512. The window's
  // bottom left (0, 960) becomes (0, 0) and its top right (540, 0) becomes (768, 1024). The four
  // other events leave no word.
  EXPECT_EQ(sink.log.str(), "began(384,512) moved(0,0) ended(768,1024) ");
}

TEST(SdlEvents, AWideWindowsBandsTakeNoPressAndAFingerOffTheViewStaysOnItsEdge) {
  // The upright view of a 960 x 540 window: 304 x 540 from x = 328.
  const ViewRect view = fitView(960, 540, kPortraitAspect);
  ASSERT_EQ(view, (ViewRect{328, 0, 304, 540}));
  RecordingSink sink;
  SdlEventTranslator t;
  for (const SDL_Event& e : {
           mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 270),  // left band: nobody's
           motion(480, 270),
           mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 480, 270),
           mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 480, 270),  // the view's centre
           motion(900, -20),                                             // off to the top right
           mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 600),       // lifted below-left
       }) {
    t.handle(e, view, {768, 1024}, sink);
  }
  EXPECT_EQ(sink.log.str(), "began(384,512) moved(768,1024) ended(0,0) ");
}

TEST(ViewFit, AWideWindowShowsAnUprightViewAndATallOrSquareOneIsAllView) {
  struct Case {
    int w, h;
    float aspect;
    ViewRect want;
  };
  for (const Case& c : {
           Case{540, 960, kPortraitAspect, {0, 0, 540, 960}},    // upright: all of it
           Case{768, 1024, kPortraitAspect, {0, 0, 768, 1024}},  // a tablet upright: wider than 9:16
           Case{500, 500, kPortraitAspect, {0, 0, 500, 500}},
           Case{1920, 1080, kPortraitAspect, {656, 0, 608, 1080}},
           Case{321, 160, kPortraitAspect, {115, 0, 90, 160}},   // an odd band width splits down
           Case{2, 1, kPortraitAspect, {0, 0, 1, 1}},            // never less than a pixel
           Case{960, 540, 0, {0, 0, 960, 540}},                 // no upright shape asked for
       }) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(fitView(c.w, c.h, c.aspect), c.want);
  }
}

TEST(SdlEvents, BackKeysQuitAndMinimising) {
  RecordingSink sink;
  SdlEventTranslator t;
  // Equal sizes leave just the flip of y, and 50 of 100 stays 50.
  const Size win{100, 100}, design{100, 100};
  SDL_Event quitEvent{};
  quitEvent.type = SDL_QUIT;
  for (const SDL_Event& e : {
           keyUp(SDLK_ESCAPE), keyUp(SDLK_BACKSPACE), keyUp(SDLK_a),
           mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50),
           windowEvent(SDL_WINDOWEVENT_MINIMIZED),  // lifts the finger, then goes away
           windowEvent(SDL_WINDOWEVENT_HIDDEN),     // already away
           windowEvent(SDL_WINDOWEVENT_RESTORED),
           windowEvent(SDL_WINDOWEVENT_RESTORED),   // e.g. after un-maximising: nothing
           quitEvent,
       }) {
    t.handle(e, win, design, sink);
  }
  // The finger is ended where it was last seen, before the background call, so a touch does not
  // stay open while the window is away. The letter key, the second hide and the second restore add
  // nothing.
  EXPECT_EQ(sink.log.str(), "back back began(50,50) ended(50,50) background foreground quit ");
}

// ---------------------------------------------------------------------------------------------
// Opening addresses

TEST(UrlOpener, OnlyPlainHttpAndHttpsAddressesAreOpenable) {
  // The scheme may be in either case but must stand at the very start and have something after it.
  // A space or a line break inside the address refuses it.
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://www.example.com/channel", true}, {"HTTP://example.com", true},
      {"http://", false},                        {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},            {"", false},
      {"https://a b", false},                    {"https://a\nb", false},
      {"-https://example.com", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isOpenableUrl(c.url), c.ok) << c.url;
}

TEST(UrlOpener, HandsTheAddressToXdgOpenAsOneArgumentWithoutAShell) {
  fs::path dir = tempDir("xdg");
  fs::path got = dir / "got.txt";
  {
    // A script that writes the number of its arguments and the first of them to got.txt, separated
    // by a bar.
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << got.string() << "'\n";
  }
  // Without the execute permission the script could not be started by name.
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  // Copied into a string, because setenv may invalidate the pointer that getenv returned.
  std::string saved = oldPath ? oldPath : "";
  // The path holds this directory alone, so the desktop's own opener cannot start. The script
  // still runs, as it names its shell in full.
  setenv("PATH", dir.c_str(), 1);
  // The address contains characters that a shell would split or expand. They must reach the script
  // as they are.
  const std::string url = "https://example.com/?a=1;touch${IFS}" + (dir / "pwned").string() +
                          "&b=$(id)`id`";
  EXPECT_TRUE(openUrlWithDesktop(url));
  // The opener returns before the script has run, so the test polls for the file, for at most 200
  // * 10 ms = 2 s.
  for (int i = 0; i < 200 && !fs::exists(got); ++i) SDL_Delay(10);
  // The shell creates the file before printf fills it, so its existence does not yet mean that the
  // text is there.
  SDL_Delay(50);
  std::ifstream in(got);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // One argument, equal to the whole address.
  EXPECT_EQ(text, "1|" + url);
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  // Refused addresses never start anything; a missing xdg-open is reported, not fatal.
  fs::remove(got);
  EXPECT_FALSE(openUrlWithDesktop("file:///etc/passwd"));
  fs::remove(dir / "xdg-open");
  // The path now has no xdg-open at all, which must come back as false.
  EXPECT_FALSE(openUrlWithDesktop("https://example.com"));
  SDL_Delay(50);
  EXPECT_FALSE(fs::exists(got));
  // The environment belongs to the whole process, so later tests need the old value back.
  setenv("PATH", saved.c_str(), 1);
  fs::remove_all(dir);
}

// ---------------------------------------------------------------------------------------------
// Audio

namespace {

// A short MP3 of a tone, encoded here so the test needs no data file.
void writeMp3(const fs::path& path, float seconds) {
  lame_t lame = lame_init();
  lame_set_num_channels(lame, 1);
  lame_set_in_samplerate(lame, 44100);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, 64);
  ASSERT_GE(lame_init_params(lame), 0);
  std::vector<short> pcm(size_t(44100 * seconds));
  // 0.06 radians a sample at 44100 samples a second is a tone of about 421 Hz.
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = short(8000 * std::sin(i * 0.06));
  // LAME gives 1.25 bytes a sample plus 7200 as the worst case, so two bytes a sample is enough.
  std::vector<unsigned char> mp3(pcm.size() * 2 + 7200);
  // Mono input: the same samples are passed for both channels.
  int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), int(pcm.size()), mp3.data(),
                             int(mp3.size()));
  ASSERT_GE(n, 0);
  // The encoder holds back its last frames, so they are written behind the n bytes already there
  // and must be fetched before it is closed.
  int m = lame_encode_flush(lame, mp3.data() + n, int(mp3.size()) - n);
  lame_close(lame);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(mp3.data()), n + m);
}

// Asks for finished sounds every 10 ms and returns the first batch that is not empty, or an empty
// list when the time is up. A sound that ends later than that batch is not waited for.
std::vector<int> waitFinished(MixerPlayer& p, double seconds) {
  std::vector<int> all;
  for (int i = 0; i < int(seconds * 100); ++i) {
    for (int id : p.takeFinished()) all.push_back(id);
    if (!all.empty()) break;
    SDL_Delay(10);
  }
  return all;
}

}  // namespace

TEST(MixerPlayer, PlaysMp3AndReportsOnlyOneShotsThatRanOut) {
  fs::path dir = tempDir("audio");
  writeMp3(dir / "beep.mp3", 0.15f);
  writeMp3(dir / "music.mp3", 0.1f);
  // SDL's dummy driver unless the environment names another: no sound card is needed.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  // The driver is chosen while the player is made, so the hint can be reset right after it.
  MixerPlayer p;
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  ASSERT_TRUE(p.available());
  ASSERT_TRUE(p.play(1, (dir / "music.mp3").string(), true, 1.0f));
  ASSERT_TRUE(p.play(2, (dir / "beep.mp3").string(), false, 0.5f));
  ASSERT_TRUE(p.play(3, (dir / "beep.mp3").string(), false, 0.5f));
  p.stop(3);  // stopped ones are not "finished"
  // Sounds 2 and 3 are the same file and differ in that 3 was stopped. Sound 1 loops, so it does
  // not run out.
  EXPECT_EQ(waitFinished(p, 3.0), std::vector<int>{2});
  EXPECT_EQ(p.busyChannels(), 1);  // the looping music goes on
  // A file that cannot be opened is reported by the result and must not hold a channel; the count
  // below relies on it.
  EXPECT_FALSE(p.play(4, (dir / "none.mp3").string(), false, 1.0f));
  // Far more sounds than channels: none is cut off or refused.
  for (int id = 10; id < 150; ++id) ASSERT_TRUE(p.play(id, (dir / "music.mp3").string(), true, 0));
  // The music from before and the 140 looping sounds of ids 10 to 149.
  EXPECT_EQ(p.busyChannels(), 141);
  p.stopAll();
  // stopAll counts as stopping, so none of the 141 is reported as finished.
  EXPECT_TRUE(p.takeFinished().empty());
  EXPECT_EQ(p.busyChannels(), 0);
  fs::remove_all(dir);
}

TEST(MixerPlayer, WithoutAnAudioDeviceEverythingIsANoOp) {
  // The override priority wins even over a driver named in the environment, which an ordinary hint
  // would give way to.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  {
    // In a scope of its own, so that the player is gone before the hint is reset.
    MixerPlayer p;
    EXPECT_FALSE(p.available());
    EXPECT_FALSE(p.play(1, "/nonexistent.mp3", false, 1));
    // The id was refused by play, so these calls must also cope with an id that is not playing.
    p.setVolume(1, 0.5f);
    p.pause(1);
    p.resume(1);
    p.stop(1);
    p.stopAll();
    EXPECT_TRUE(p.takeFinished().empty());
  }
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

// ---------------------------------------------------------------------------------------------
// The whole backend under an Engine

namespace {

// A picture whose four quadrants differ and whose top row is dark, so that rotations and flips
// show in the golden picture.
void writeMarkedPicture(const fs::path& path, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // A row may be longer in memory than w * 4 bytes, so rows are stepped by the pitch.
      uint8_t* p = px + y * s->pitch + x * 4;
      // The quadrants come out as (30,60,40) and (240,60,200) on top, (30,220,200) and
      // (240,220,40) below: no two alike, so each turn or flip gives a different picture.
      const bool right = x >= w / 2, bottom = y >= h / 2;
      p[0] = right ? 240 : 30;
      p[1] = bottom ? 220 : 60;
      p[2] = (right != bottom) ? 200 : 40;
      p[3] = 255;
      // At the height of 90 used here 90 / 8 is 11, so rows 0 to 10 are dark.
      if (y < h / 8) p[0] = p[1] = p[2] = 20;
      if (x < 4 && y > h / 2) p[3] = 96;  // a translucent edge
    }
  }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

struct LoadedPng {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  bool hadAlpha = false;
};

// Loads a picture as packed RGB. When the file cannot be read the size stays 0 x 0, which the
// caller's size check turns into a failure.
LoadedPng loadPng(const fs::path& path) {
  LoadedPng out;
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return out;
  // Asked before the conversion, which drops the alpha channel.
  out.hadAlpha = raw->format->Amask != 0;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(raw);
  out.w = s->w;
  out.h = s->h;
  out.rgb.resize(size_t(s->w) * size_t(s->h) * 3);
  for (int y = 0; y < s->h; ++y) {
    // Copied row by row, because surface rows may be padded and the vector's are not; both
    // pictures can then be compared by index.
    std::memcpy(out.rgb.data() + size_t(y) * size_t(s->w) * 3,
                static_cast<uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 3);
  }
  SDL_FreeSurface(s);
  return out;
}

std::unique_ptr<Engine> offscreenEngine(const fs::path& assets, int w, int h, float portraitAspect = 0,
                                        bool software = false) {
  SdlOptions options;
  options.offscreen = true;
  options.software = software;
  options.width = w;
  options.height = h;
  options.portraitAspect = portraitAspect;
  options.audio = false;
  options.fixedStep = 1.0f / 60;
  auto backend = SdlBackend::create(options);
  if (!backend) return nullptr;
  EngineConfig config;
  config.assetsDir = assets.string();
  config.backend = std::move(backend);
  return std::make_unique<Engine>(std::move(config));
}

// Returns the sprite after adding it, so that the scene below can chain one more setting onto the
// call.
Sprite* addSprite(Node* parent, const char* picture, Vec2 at) {
  Sprite* s = Sprite::create(picture);
  s->setPosition(at);
  parent->addChild(s);
  return s;
}

// The fixed scene of the golden picture.
Scene* goldenScene() {
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  scene->addChild(layer);
  Sprite* back = addSprite(layer, "back.png", {384, 512});
  // The picture is 16 x 16, so the factors 48 and 64 make it cover the 768 x 1024 surface. It is
  // added first and lies under the rest.
  back->setScale(768.0f / 16, 1024.0f / 16);
  addSprite(layer, "mark.png", {150, 880});                              // as it is
  addSprite(layer, "mark.png", {384, 880})->setRotation(30);             // clockwise
  addSprite(layer, "mark.png", {618, 880})->setOpacity(110);
  addSprite(layer, "mark.png", {150, 680})->setRotation3D(0, 60);        // narrower
  addSprite(layer, "mark.png", {384, 680})->setRotation3D(60, 0);        // flatter
  addSprite(layer, "mark.png", {618, 680})->setFlippedX(true);
  addSprite(layer, "mark.png", {150, 480})->setFlippedY(true);
  addSprite(layer, "mark.png", {384, 480})->setColor({255, 90, 90});     // tinted
  Sprite* parent = addSprite(layer, "mark.png", {618, 480});
  parent->setOpacity(128);
  addSprite(parent, "mark.png", {80, 20})->setScale(0.5f);               // inherits the opacity
  addSprite(layer, "missing.png", {150, 280});                           // magenta placeholder
  Sprite* glow = addSprite(layer, "mark.png", {384, 280});
  glow->setBlendMode(BlendMode::additive);

  ProgressBar* bar = ProgressBar::create("mark.png");
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(60);
  bar->setPosition(618, 280);
  layer->addChild(bar);

  // font.ttf is the font the test copied into the assets directory, so the scene depends on that
  // copy being made first.
  Label* label = Label::createWithTTF("Hop 42", "font.ttf", 64);
  label->setColor({255, 230, 60});
  label->enableOutline({20, 30, 120, 255}, 4);
  label->enableShadow({0, 0, 0, 255}, {4, -4});
  label->setPosition(540, 120);
  layer->addChild(label);

  // A scroll view whose inner container is taller than the view: only the view's window shows,
  // and the sprites hanging over its edges are cut there.
  ScrollView* view = ScrollView::create();
  view->setDirection(ScrollDirection::vertical);
  view->setClippingEnabled(true);
  view->setAnchorPoint({0, 0});
  view->setContentSize({240, 180});
  view->setInnerContainerSize({240, 500});
  view->setPosition(30, 30);
  Sprite* inside = Sprite::create("back.png");
  inside->setAnchorPoint({0, 0});
  // 240 / 16 = 15 and 500 / 16 = 31.25: the picture fills the inner container, not just the part
  // in view.
  inside->setScale(240.0f / 16, 500.0f / 16);
  inside->setColor({255, 150, 60});
  view->addChild(inside);
  // The positions run from (50, 330) to (250, 470). The pictures are 120 wide and the view 240, so
  // the outer ones reach past its sides.
  for (int i = 0; i < 5; ++i) {
    Sprite* item = Sprite::create("mark.png");
    item->setPosition(50.0f + 50 * i, 330.0f + 35 * i);
    view->addChild(item);
  }
  layer->addChild(view);
  return scene;
}

}  // namespace

TEST(SdlBackend, DrawsTheFixedSceneLikeTheGoldenPicture) {
  fs::path dir = tempDir("golden");
  writeMarkedPicture(dir / "mark.png", 120, 90);
  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", dir / "font.ttf");
  ASSERT_TRUE(writeSolidPng(dir / "back.png", 16, 16, {70, 110, 160, 255}));
  // Half the design surface in each direction, so the whole scene is drawn scaled down.
  auto engine = offscreenEngine(dir, 384, 512);
  ASSERT_NE(engine, nullptr);
  engine->director().runWithScene(goldenScene());
  engine->stepFrames(2);
  const fs::path shot = dir / "shot.png";
  ASSERT_TRUE(engine->backend().screenshot(shot.string()));
  LoadedPng got = loadPng(shot);
  EXPECT_FALSE(got.hadAlpha) << "screenshots are opaque RGB";
  ASSERT_EQ(got.w, 384);
  ASSERT_EQ(got.h, 512);

  const fs::path golden = fs::path(HOP_GOLDEN_DIR) / "sdl_scene.png";
  // With the variable set the run stores its own picture as the new golden one and is reported as
  // skipped, since nothing was compared.
  if (std::getenv("HOP_UPDATE_GOLDEN")) {
    fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
    GTEST_SKIP() << "golden picture written to " << golden;
  }
  LoadedPng want = loadPng(golden);
  ASSERT_EQ(want.w, got.w) << "missing golden picture? run with HOP_UPDATE_GOLDEN=1";
  ASSERT_EQ(want.h, got.h);
  // Edges may round differently on another rasteriser; the inside of every shape may not.
  int off = 0, worst = 0;
  for (size_t i = 0; i < got.rgb.size(); i += 3) {
    int d = 0;
    // A pixel's difference is its largest channel difference, so a change in one channel is not
    // averaged away.
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(got.rgb[i + c]) - int(want.rgb[i + c])));
    worst = std::max(worst, d);
    off += d > 12;
  }
  const int pixels = got.w * got.h;
  // 384 * 512 = 196608 pixels, so up to 983 of them may be off by more than 12.
  EXPECT_LE(off, pixels / 200) << "pixels off by more than 12: " << off << ", worst " << worst
                               << "; this run's picture: " << shot;
  // After a failure the directory is kept, because the message above points to the picture in it.
  if (!HasFailure()) fs::remove_all(dir);
}

// A listener that writes each touch it gets as "began x,y moved x,y ended x,y ".
TouchListener touchesInto(std::ostringstream& got) {
  TouchListener touch;
  touch.onBegan = [&got](Touch& t) {
    got << "began " << t.location().x << "," << t.location().y << " ";
    return true;
  };
  touch.onMoved = [&got](Touch& t) { got << "moved " << t.location().x << "," << t.location().y << " "; };
  touch.onEnded = [&got](Touch& t) { got << "ended " << t.location().x << "," << t.location().y << " "; };
  return touch;
}

TEST(SdlBackend, WindowEventsReachTheEngineInDesignPoints) {
  fs::path dir = tempDir("input");
  auto engine = offscreenEngine(dir, 384, 512);  // half the 768 x 1024 surface in each direction
  ASSERT_NE(engine, nullptr);
  std::ostringstream got;
  struct App final : Application {
    explicit App(std::ostringstream& o) : out(o) {}
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { out << "background "; }
    void applicationWillEnterForeground() override { out << "foreground "; }
    std::ostringstream& out;
  } app(got);
  ASSERT_TRUE(engine->launch(app));
  Scene* scene = Scene::create();
  TouchListener touch = touchesInto(got);
  KeyListener key;
  key.onReleased = [&](int code) { got << "key " << code << " "; };
  engine->events().addListener(touch, scene);
  engine->events().addListener(key, scene);
  engine->director().runWithScene(scene);
  engine->stepFrames(2);

  // Windows of earlier engines in the same process may still send focus changes: let one frame
  // take whatever is pending, then listen from a clean start.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  engine->stepFrame();
  got.str("");
  for (SDL_Event e : {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 96, 128), motion(192, 256),
                      mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 384, 512),
                      keyUp(SDLK_ESCAPE)}) {
    SDL_PushEvent(&e);
  }
  engine->stepFrame();
  EXPECT_EQ(got.str(), "began 192,768 moved 384,512 ended 768,0 key 6 ");

  got.str("");
  SDL_Event e = windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  SDL_PushEvent(&e);
  engine->stepFrame();
  EXPECT_EQ(got.str(), "background ");
  e = windowEvent(SDL_WINDOWEVENT_RESTORED);
  SDL_PushEvent(&e);
  engine->stepFrame();
  EXPECT_EQ(got.str(), "background foreground ");

  EXPECT_FALSE(engine->director().hasEnded());
  e = SDL_Event{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  engine->stepFrame();
  EXPECT_TRUE(engine->director().hasEnded());
  fs::remove_all(dir);
}

TEST(SdlBackend, AWideWindowShowsTheUprightGameBetweenBandsAndFollowsAResize) {
  fs::path dir = tempDir("bands");
  ASSERT_TRUE(writeSolidPng(dir / "red.png", 16, 16, {220, 30, 30, 255}));
  ASSERT_TRUE(writeSolidPng(dir / "green.png", 16, 16, {30, 200, 60, 255}));
  // GL as the game draws, and the software renderer, whose offscreen window can be resized (the
  // offscreen driver's GL surface keeps the size it was made with).
  for (const bool software : {false, true}) {
    SCOPED_TRACE(software ? "software" : "gl");
    // 320 x 160: the upright view is 90 x 160, from x = 115 to 204.
    auto engine = offscreenEngine(dir, 320, 160, kPortraitAspect, software);
    ASSERT_NE(engine, nullptr);
    auto& sdl = static_cast<SdlBackend&>(engine->backend());
    EXPECT_EQ(engine->director().winSizeInPixels(), (Size{90, 160}));  // what the game sees: upright
    EXPECT_EQ(sdl.viewInWindow(), (ViewRect{115, 0, 90, 160}));

    std::ostringstream got;
    Scene* scene = Scene::create();
    // Red hangs far over both sides of the surface; green is its top-right quarter.
    addSprite(scene, "red.png", {384, 512})->setScale(3 * 768.0f / 16, 1024.0f / 16);
    addSprite(scene, "green.png", {576, 768})->setScale(384.0f / 16, 512.0f / 16);
    TouchListener touch = touchesInto(got);
    engine->events().addListener(touch, scene);
    engine->director().runWithScene(scene);
    engine->stepFrames(2);
    auto at = [&](int x, int y) {
      uint8_t px[3] = {0, 0, 0};
      SDL_Rect r{x, y, 1, 1};
      SDL_RenderReadPixels(sdl.sdlRenderer(), &r, SDL_PIXELFORMAT_RGB24, px, 3);
      return Rgb{px[0], px[1], px[2]};
    };
    const Rgb band{0, 0, 0}, red{220, 30, 30}, green{30, 200, 60};
    for (int y : {0, 100, 159}) {
      SCOPED_TRACE(y);
      EXPECT_TRUE(near(at(0, y), band));
      EXPECT_TRUE(near(at(114, y), band));
      EXPECT_TRUE(near(at(205, y), band));
      EXPECT_TRUE(near(at(319, y), band));
    }
    EXPECT_TRUE(near(at(115, 159), red));  // the view's bottom-left corner
    EXPECT_TRUE(near(at(150, 120), red));
    EXPECT_TRUE(near(at(204, 0), green));  // its top-right corner
    EXPECT_TRUE(near(at(180, 40), green));

    auto press = [&](std::initializer_list<SDL_Event> events) {
      got.str("");
      SDL_PumpEvents();
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
      for (SDL_Event e : events) SDL_PushEvent(&e);
      engine->stepFrame();
      return got.str();
    };
    EXPECT_EQ(press({mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 80),  // on a band
                     mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 80),
                     mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 160, 80), motion(300, 170),
                     mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 115, 0)}),
              "began 384,512 moved 768,0 ended 0,1024 ");
    if (!software) continue;

    // Turned upright: the same surface fills the whole window from the next frame on.
    SDL_SetWindowSize(sdl.sdlWindow(), 160, 320);
    engine->stepFrames(2);
    EXPECT_EQ(engine->director().winSizeInPixels(), (Size{160, 320}));
    EXPECT_EQ(engine->director().designResolution(), (Size{768, 1024}));
    EXPECT_TRUE(near(at(0, 319), red));
    EXPECT_TRUE(near(at(40, 240), red));
    EXPECT_TRUE(near(at(159, 0), green));
    EXPECT_TRUE(near(at(120, 80), green));
    EXPECT_EQ(press({mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 240),
                     mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0)}),
              "began 192,256 ended 0,1024 ");
  }
  fs::remove_all(dir);
}
