// Drawing a busy screen offscreen at 540 x 960: hop's whole frame (actions, transforms, batching,
// SDL_RenderGeometry) against plain SDL_RenderGeometry calls that draw the very same triangles,
// plus the time from start to the first frame shown.
#include <benchmark/benchmark.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/sdl_renderer.h"
#include "hop/actions.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/label.h"
#include "hop/layer.h"
#include "hop/scene.h"
#include "hop/sdl_backend.h"
#include "hop/sprite.h"

namespace fs = std::filesystem;
using namespace hop;

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kFrames = 300;

fs::path g_assets;
std::unique_ptr<Engine> g_engine;
double g_firstFrameSeconds = 0;
double g_hopSeconds = 0, g_rawSeconds = 0;  // per frame
std::string g_rendererName;

void writePicture(const fs::path& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = px + y * s->pitch + x * 4;
      // A soft round shape so that blending does real work at the edges.
      float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
      float d = dx * dx + dy * dy;
      p[0] = r;
      p[1] = uint8_t(g * (1 - d));
      p[2] = b;
      p[3] = d < 0.25f ? 255 : 0;
    }
  }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

// A full-screen background, 150 moving, turning, half-transparent sprites of five pictures and
// four outlined labels.
Scene* busyScene() {
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  scene->addChild(layer);
  Sprite* back = Sprite::create("back.png");
  back->setPosition(384, 512);
  back->setScale(768.0f / 256, 1024.0f / 256);
  layer->addChild(back);
  for (int i = 0; i < 150; ++i) {
    Sprite* s = Sprite::create("item" + std::to_string(i % 5) + ".png");
    s->setPosition(float(40 + (i * 97) % 700), float(60 + (i * 53) % 920));
    s->setRotation(float(i * 7 % 360));
    s->setOpacity(120 + i % 130);
    s->run(act::forever(act::rotateBy(2.0f + i % 3, 360)));
    s->run(act::forever(act::seq(act::moveBy(1.0f, {20, 0}), act::moveBy(1.0f, {-20, 0}))));
    layer->addChild(s, i % 3);
  }
  for (int i = 0; i < 4; ++i) {
    Label* label = Label::createWithTTF("Level " + std::to_string(i + 1), "font.ttf", 48);
    label->enableOutline({30, 30, 90, 255}, 3);
    label->setPosition(384, 200.0f + 200 * i);
    layer->addChild(label, 5);
  }
  return scene;
}

std::unique_ptr<Engine> startEngine() {
  SdlOptions options;
  options.offscreen = true;
  options.width = kWidth;
  options.height = kHeight;
  options.audio = false;
  options.fixedStep = 1.0f / 60;
  auto backend = SdlBackend::create(options);
  if (!backend) return nullptr;
  EngineConfig config;
  config.assetsDir = g_assets.string();
  config.backend = std::move(backend);
  auto engine = std::make_unique<Engine>(std::move(config));
  engine->director().runWithScene(busyScene());
  engine->stepFrame();
  return engine;
}

SdlBackend& sdlBackend() { return static_cast<SdlBackend&>(g_engine->backend()); }

// Waits for the rasteriser to finish the frame, so that both sides pay for their pixels.
void finishFrame(SDL_Renderer* r) {
  uint8_t px[4];
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
  benchmark::DoNotOptimize(px[0]);
}

void BM_HopBusyScreen(benchmark::State& state) {
  SDL_Renderer* r = sdlBackend().sdlRenderer();
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    g_engine->stepFrame();
    finishFrame(r);
  }
  g_hopSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                 double(state.iterations());
}

void BM_RawSdlSameTriangles(benchmark::State& state) {
  SDL_Renderer* r = sdlBackend().sdlRenderer();
  auto& renderer = static_cast<SdlRenderer&>(g_engine->backend().renderer());
  std::vector<SdlRenderer::Batch> batches;
  renderer.setCapture(&batches);
  g_engine->stepFrame();
  renderer.setCapture(nullptr);
  int triangles = 0;
  for (const auto& b : batches) triangles += int(b.indices.size() / 3);
  state.counters["calls"] = double(batches.size());
  state.counters["triangles"] = triangles;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const auto& b : batches) {
      SDL_RenderSetClipRect(r, b.clipped ? &b.clip : nullptr);
      if (b.texture) {
        SDL_SetTextureBlendMode(b.texture, b.blend);
      } else {
        SDL_SetRenderDrawBlendMode(r, b.blend);
      }
      SDL_RenderGeometry(r, b.texture, b.vertices.data(), int(b.vertices.size()),
                         b.indices.data(), int(b.indices.size()));
    }
    SDL_RenderPresent(r);
    finishFrame(r);
  }
  g_rawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                 double(state.iterations());
}

BENCHMARK(BM_HopBusyScreen)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSdlSameTriangles)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  g_assets = fs::temp_directory_path() / ("hop_bench_render_" + std::to_string(getpid()));
  fs::create_directories(g_assets);
  writePicture(g_assets / "back.png", 256, 256, 90, 160, 200);
  const uint8_t tints[5][3] = {{250, 200, 40}, {240, 90, 90}, {90, 220, 120}, {200, 120, 240}, {250, 250, 250}};
  for (int i = 0; i < 5; ++i) {
    writePicture(g_assets / ("item" + std::to_string(i) + ".png"), 64 + 16 * i, 64 + 8 * i,
                 tints[i][0], tints[i][1], tints[i][2]);
  }

  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", g_assets / "font.ttf");
  g_engine = startEngine();
  if (!g_engine) {
    std::fprintf(stderr, "bench_render: no SDL renderer\n");
    return 1;
  }
  g_firstFrameSeconds = sdlBackend().secondsToFirstFrame();
  g_rendererName = sdlBackend().rendererName();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_engine.reset();
  fs::remove_all(g_assets);

  std::printf("renderer %s, %d x %d, %d frames\n", g_rendererName.c_str(), kWidth, kHeight, kFrames);
  if (g_rawSeconds > 0) std::printf("figure render_vs_raw_sdl %.2f x\n", g_hopSeconds / g_rawSeconds);
  std::printf("figure render_frame_ms %.2f ms\n", g_hopSeconds * 1000);
  std::printf("figure raw_sdl_frame_ms %.2f ms\n", g_rawSeconds * 1000);
  std::printf("figure first_frame_s %.3f s\n", g_firstFrameSeconds);
  return 0;
}
