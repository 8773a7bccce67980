#include "backends/sdl/sdl_renderer.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backends/sdl/png_bands.h"
#include "backends/sdl/sdl_log.h"
#include "hop/files.h"

namespace hop {

namespace {

SDL_BlendMode sdlBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::premultiplied:
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    case BlendMode::additive:
      return SDL_BLENDMODE_ADD;
    case BlendMode::alpha:
      break;
  }
  return SDL_BLENDMODE_BLEND;
}

// Rows of a picture decoded and sent to the driver at a time (a 768-pixel row is 3 kB).
constexpr int kBandRows = 32;
// The most a picture may take decoded (RGBA), whatever the driver could hold: eight times the
// largest picture of the game. A bigger one would take the run's memory with it.
constexpr std::uint64_t kPictureBudgetBytes = 64ull << 20;
// Empty draws that make the GL driver let go of the textures freed at a scene change; measured on
// llvmpipe, eight freed them at every scene change of the autoplay.
constexpr int kReleaseDraws = 8;

// True when every pixel of the w x h RGBA picture (rows `pitch` bytes apart) is `colour`.
bool allOf(const uint8_t* colour, const uint8_t* pixels, int w, int h, int pitch) {
  if (w <= 0 || h <= 0) return false;
  for (int x = 0; x < w; ++x)
    if (std::memcmp(pixels + size_t(x) * 4, colour, 4) != 0) return false;
  const size_t rowBytes = size_t(w) * 4;
  for (int y = 1; y < h; ++y)
    if (std::memcmp(pixels + size_t(y) * size_t(pitch), pixels, rowBytes) != 0) return false;
  return true;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : sdl_(renderer) {
  verts_.reserve(4096);
  indices_.reserve(6144);
  SDL_RendererInfo info{};
  if (sdl_ && SDL_GetRendererInfo(sdl_, &info) == 0) {
    if (info.max_texture_width > 0) maxSide_.width = info.max_texture_width;
    if (info.max_texture_height > 0) maxSide_.height = info.max_texture_height;
  }
}

SdlRenderer::~SdlRenderer() {
  for (auto& [tex, owner] : owned_) SDL_DestroyTexture(tex);
  if (placeholder_) SDL_DestroyTexture(placeholder_);
}

void SdlRenderer::setDesignSize(Size size) {
  if (size.width > 0 && size.height > 0) design_ = size;
}

void SdlRenderer::beginFrame(Color4B clear) {
  SDL_GetRendererOutputSize(sdl_, &pixelW_, &pixelH_);
  // Read every frame: a resized or turned window is followed at once.
  view_ = fitView(pixelW_, pixelH_, aspect_);
  banded_ = view_.width < pixelW_ || view_.height < pixelH_;
  scaleX_ = view_.width / design_.width;
  scaleY_ = view_.height / design_.height;
  clips_.clear();
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  if (banded_) {
    SDL_SetRenderDrawColor(sdl_, kBandColour.r, kBandColour.g, kBandColour.b, 255);
    SDL_RenderClear(sdl_);
    const SDL_Rect v{view_.x, view_.y, view_.width, view_.height};
    SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, 255);
    SDL_RenderFillRect(sdl_, &v);
    // What the scene puts beyond its surface stays off the bands.
    SDL_RenderSetClipRect(sdl_, &v);
  } else {
    SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(sdl_);
  }
  counts_ = {};
}

void SdlRenderer::endFrame() {
  flush();
  if (!clips_.empty()) {
    sdlLog("renderer: a clip was still pushed at the end of the frame");
    clips_.clear();
    applyClip();
  }
  lastCounts_ = counts_;
}

SDL_Texture* SdlRenderer::placeholder() {
  if (!placeholder_) {
    placeholder_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const uint8_t magenta[4] = {255, 0, 255, 255};
    if (placeholder_) SDL_UpdateTexture(placeholder_, nullptr, magenta, 4);
  }
  return placeholder_;
}

SDL_Texture* SdlRenderer::textureFor(const Texture* texture) {
  if (!texture) return nullptr;
  if (texture->missing) return placeholder();
  auto* handle = static_cast<SDL_Texture*>(texture->backendHandle);
  if (handle && handle != placeholder_ && !known(texture, handle)) {
    if (auto it = owned_.find(handle); it != owned_.end() && it->second == texture)
      remember(texture, handle);
    else
      handle = nullptr;  // left behind by another renderer
  }
  // A file's texture (or its failure) stays; a generated picture is made again once it changes.
  if (handle && (texture->rgba.empty() || texture->backendVersion == texture->version)) return handle;
  if (handle == placeholder_) handle = nullptr;  // failed before: try the changed picture
  if (handle) {
    // A generated picture changed: update in place when the size still fits.
    int w = 0, h = 0;
    SDL_QueryTexture(handle, nullptr, nullptr, &w, &h);
    if (w == texture->width && h == texture->height &&
        texture->rgba.size() >= size_t(w) * size_t(h) * 4) {
      SDL_UpdateTexture(handle, nullptr, texture->rgba.data(), w * 4);
      texture->backendVersion = texture->version;
      return handle;
    }
    destroyOwned(handle, texture);
  }
  SDL_Texture* made = upload(*texture);
  if (!made) {
    texture->backendHandle = placeholder();
    texture->backendVersion = texture->version;
    return placeholder_;
  }
  owned_[made] = texture;
  remember(texture, made);
  texture->backendHandle = made;
  texture->backendVersion = texture->version;
  return made;
}

void SdlRenderer::shownSceneChanged() {
  // What the next scene draws is uploaded as it is first drawn; what it shares with the last one
  // is loaded again, which costs less than holding both screens' pictures at once.
  flush();
  batchTexture_ = nullptr;
  const bool freed = !owned_.empty();
  for (auto& [tex, owner] : owned_) {
    owner->backendHandle = nullptr;
    SDL_DestroyTexture(tex);
    ++forgotten_;
  }
  owned_.clear();
  known_ = {};
  if (drain_) {
    SDL_RenderFlush(sdl_);
    drain_();
    if (submit_ && freed) releaseDriverHolds();
  }
}

void SdlRenderer::releaseDriverHolds() {
  // Each batch of frame work the GL driver (llvmpipe) finishes keeps a hold on every texture it
  // drew until the batch is taken again for new work, so a drain leaves the last screen's freed
  // pictures held by idle batches, and the next screen's pictures were made while all of the
  // last one's were still there (a level's 23 MB on top of the next screen's). The driver takes
  // the first idle batch it finds: a few empty draws, each handed over without waiting for the
  // one before, land in different batches and make it let go of them. The triangle covers no
  // pixel centre and is fully transparent besides, so the target stays as it is.
  const SDL_Vertex empty[3] = {{{0, 0}, {0, 0, 0, 0}, {0, 0}},
                               {{0.25f, 0}, {0, 0, 0, 0}, {0, 0}},
                               {{0, 0.25f}, {0, 0, 0, 0}, {0, 0}}};
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  for (int i = 0; i < kReleaseDraws; ++i) {
    // Every other one samples a texture, so the driver's last bound texture is another one too.
    SDL_Texture* tex = i % 2 == 0 ? placeholder() : nullptr;
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl_, tex, empty, 3, nullptr, 0);
    SDL_RenderFlush(sdl_);
    submit_();
  }
  drain_();
}

void SdlRenderer::destroyOwned(SDL_Texture* handle, const Texture* texture) {
  unknow(texture);
  owned_.erase(handle);
  SDL_DestroyTexture(handle);
}

void SdlRenderer::forget(const Texture& texture) {
  auto* handle = static_cast<SDL_Texture*>(texture.backendHandle);
  if (!handle || handle == placeholder_) return;
  auto it = owned_.find(handle);
  if (it == owned_.end() || it->second != &texture) return;  // not ours
  if (handle == batchTexture_) {
    flush();
    batchTexture_ = nullptr;
  }
  destroyOwned(handle, &texture);
  texture.backendHandle = nullptr;
  ++forgotten_;
}

std::string SdlRenderer::refusal(const std::string& path) const {
  const std::optional<Size> size = FileLookup::pngSize(path);
  if (!size) return "not a PNG";
  const auto w = static_cast<std::uint64_t>(size->width), h = static_cast<std::uint64_t>(size->height);
  const std::string sides = std::to_string(w) + " x " + std::to_string(h);
  if (w == 0 || h == 0) return "a picture of " + sides + " pixels";
  if (w > std::uint64_t(maxSide_.width) || h > std::uint64_t(maxSide_.height))
    return sides + " pixels, more than this renderer holds (" + std::to_string(maxSide_.width) + " x " +
           std::to_string(maxSide_.height) + ")";
  if (w * h * 4 > kPictureBudgetBytes)
    return sides + " pixels, " + std::to_string((w * h * 4 + (1u << 20) - 1) >> 20) + " MB decoded, more than a picture may take (" +
           std::to_string(kPictureBudgetBytes >> 20) + " MB)";
  return {};
}

SDL_Texture* SdlRenderer::loadPicture(const std::string& path) {
  // A file that failed is not read again: it stays the missing picture it was drawn as.
  if (failed_.count(path)) return nullptr;
  SDL_Texture* made = decodePicture(path);
  if (!made) failed_.insert(path);
  return made;
}

SDL_Texture* SdlRenderer::decodePicture(const std::string& path) {
  // Its header first: nothing is decoded of a picture too big to draw.
  if (const std::string why = refusal(path); !why.empty()) {
    sdlLog("renderer: picture '" + path + "' is " + why + "; drawn as a missing picture");
    return nullptr;
  }
  if (std::unique_ptr<PngBands> png = PngBands::open(path)) return loadInBands(*png, path);
  SDL_Surface* decoded = IMG_Load(path.c_str());
  if (!decoded) {
    sdlLog("renderer: cannot load '" + path + "': " + IMG_GetError());
    return nullptr;
  }
  // Every picture becomes the one pixel layout the generated pictures use too, so the GL driver
  // builds its drawing code for a single texture format instead of one per layout the files
  // happen to come in.
  SDL_Surface* rgba = decoded;
  if (decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
      sdlLog("renderer: cannot convert '" + path + "': " + SDL_GetError());
      return nullptr;
    }
  }
  SDL_Texture* made = nullptr;
  const bool locked = SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) == 0;
  if (!SDL_MUSTLOCK(rgba) || locked) {
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    // A picture of a single colour (a dimmer, a tinted cover) samples the same everywhere at any
    // size: one texel draws it alike, where the full picture would hold megabytes.
    const bool uniform = allOf(pixels, pixels, rgba->w, rgba->h, rgba->pitch);
    const int w = uniform ? 1 : rgba->w, h = uniform ? 1 : rgba->h;
    made = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (made) SDL_UpdateTexture(made, nullptr, pixels, rgba->pitch);
    if (locked) SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  if (!made) sdlLog("renderer: cannot create a texture for '" + path + "': " + SDL_GetError());
  return made;
}

SDL_Texture* SdlRenderer::loadInBands(PngBands& png, const std::string& path) {
  const int w = png.width(), h = png.height();
  std::vector<uint8_t> band(size_t(w) * 4 * kBandRows);
  uint8_t colour[4] = {};
  // Leading rows all of one colour are only counted: a single-colour picture never needs a
  // texture bigger than one texel.
  int sameRows = 0;
  SDL_Texture* made = nullptr;
  for (int y = 0; y < h; y += kBandRows) {
    const int rows = std::min(kBandRows, h - y);
    if (!png.read(band.data(), rows)) {
      sdlLog("renderer: cannot load '" + path + "': damaged picture");
      if (made) SDL_DestroyTexture(made);
      return nullptr;
    }
    if (!made) {
      if (y == 0) std::memcpy(colour, band.data(), 4);
      if (allOf(colour, band.data(), w, rows, w * 4)) {
        sameRows += rows;
        continue;
      }
      made = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
      if (!made) {
        sdlLog("renderer: cannot create a texture for '" + path + "': " + SDL_GetError());
        return nullptr;
      }
    }
    const SDL_Rect rect{0, y, w, rows};
    SDL_UpdateTexture(made, &rect, band.data(), w * 4);
    if (sameRows > 0) {
      // The rows counted so far, now that the picture turned out to need all of them.
      for (size_t i = 0; i < band.size(); i += 4) std::memcpy(&band[i], colour, 4);
      for (int top = 0; top < sameRows; top += kBandRows) {
        const SDL_Rect same{0, top, w, std::min(kBandRows, sameRows - top)};
        SDL_UpdateTexture(made, &same, band.data(), w * 4);
      }
      sameRows = 0;
    }
  }
  if (!made) {
    made = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (made) SDL_UpdateTexture(made, nullptr, colour, 4);
  }
  return made;
}

SDL_Texture* SdlRenderer::upload(const Texture& texture) {
  SDL_Texture* made = nullptr;
  if (!texture.rgba.empty()) {
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.rgba.size() < size_t(texture.width) * size_t(texture.height) * 4) {
      sdlLog("renderer: generated picture '" + texture.key + "' has the wrong pixel count");
      return nullptr;
    }
    made = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width,
                             texture.height);
    if (made) SDL_UpdateTexture(made, nullptr, texture.rgba.data(), texture.width * 4);
  } else {
    std::optional<std::string> path;
    if (!texture.path.empty()) {
      path = texture.path;
    } else if (resolver_) {
      path = resolver_(texture.key);
    }
    if (!path) {
      sdlLog("renderer: picture '" + texture.key + "' not found, drawn as a magenta box");
      return nullptr;
    }
    made = loadPicture(*path);
    if (!made) return nullptr;
  }
  if (!made) {
    sdlLog("renderer: cannot create a texture for '" + texture.key + "': " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
  return made;
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* verts, int vertexCount,
                                const uint16_t* indices, int indexCount, BlendMode blend) {
  if (!verts || vertexCount <= 0) return;
  if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
  // Fully transparent in every corner: in each blend mode the target stays as it is, so nothing
  // is drawn, and a picture that is only ever shown this way (faded out, waiting to fade in) is
  // never loaded.
  bool seen = false;
  for (int i = 0; i < vertexCount && !seen; ++i) seen = verts[i].color.a != 0;
  if (!seen) return;
  SDL_Texture* tex = textureFor(texture);
  if (tex != batchTexture_ || blend != batchBlend_) {
    flush();
    batchTexture_ = tex;
    batchBlend_ = blend;
  }
  const int base = int(verts_.size());
  const bool premultiply = blend == BlendMode::premultiplied;
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = verts[i];
    SDL_Vertex out;
    out.position = toPixels(v.pos);
    out.tex_coord = {v.u, v.v};
    out.color = {v.color.r, v.color.g, v.color.b, v.color.a};
    if (premultiply) {
      out.color.r = uint8_t((v.color.r * v.color.a + 127) / 255);
      out.color.g = uint8_t((v.color.g * v.color.a + 127) / 255);
      out.color.b = uint8_t((v.color.b * v.color.a + 127) / 255);
    }
    verts_.push_back(out);
  }
  if (indices && indexCount > 0) {
    const int whole = indexCount - indexCount % 3;
    for (int i = 0; i < whole; ++i) {
      if (indices[i] >= vertexCount) {
        // A bad index would read past the caller's vertices: drop the whole call.
        verts_.resize(size_t(base));
        indices_.resize(indices_.size() - size_t(i));
        sdlLog("renderer: triangle index out of range, draw call dropped");
        return;
      }
      indices_.push_back(base + indices[i]);
    }
    counts_.triangles += whole / 3;
  } else {
    const int whole = vertexCount - vertexCount % 3;
    for (int i = 0; i < whole; ++i) indices_.push_back(base + i);
    counts_.triangles += whole / 3;
  }
}

void SdlRenderer::flush() {
  if (indices_.empty()) {
    verts_.clear();
    return;
  }
  SDL_BlendMode mode = sdlBlend(batchBlend_);
  if (batchTexture_) {
    SDL_SetTextureBlendMode(batchTexture_, mode);
  } else {
    SDL_SetRenderDrawBlendMode(sdl_, mode);
  }
  SDL_RenderGeometry(sdl_, batchTexture_, verts_.data(), int(verts_.size()), indices_.data(),
                     int(indices_.size()));
  if (capture_) {
    capture_->push_back({batchTexture_, mode, verts_, indices_, !clips_.empty(), {}});
    if (!clips_.empty()) capture_->back().clip = clips_.back();
  }
  ++counts_.drawCalls;
  verts_.clear();
  indices_.clear();
}

void SdlRenderer::pushClip(const Rect& world) {
  flush();
  // The world rect's corners in pixels; y flips, so the top edge comes from maxY.
  const SDL_FPoint a = toPixels({world.minX(), world.maxY()});
  const SDL_FPoint b = toPixels({world.maxX(), world.minY()});
  int left = int(std::lround(std::min(a.x, b.x))), right = int(std::lround(std::max(a.x, b.x)));
  int top = int(std::lround(std::min(a.y, b.y))), bottom = int(std::lround(std::max(a.y, b.y)));
  left = std::max(left, view_.x);
  top = std::max(top, view_.y);
  right = std::min(right, view_.x + view_.width);
  bottom = std::min(bottom, view_.y + view_.height);
  if (!clips_.empty()) {
    const SDL_Rect& outer = clips_.back();
    left = std::max(left, outer.x);
    top = std::max(top, outer.y);
    right = std::min(right, outer.x + outer.w);
    bottom = std::min(bottom, outer.y + outer.h);
  }
  clips_.push_back({left, top, std::max(0, right - left), std::max(0, bottom - top)});
  applyClip();
}

void SdlRenderer::popClip() {
  if (clips_.empty()) {
    sdlLog("renderer: popClip without a pushed clip");
    return;
  }
  flush();
  SDL_Rect was = clips_.back();
  clips_.pop_back();
  if (clips_.empty() || !sameRect(was, clips_.back())) applyClip();
}

void SdlRenderer::applyClip() {
  if (clips_.empty()) {
    const SDL_Rect v{view_.x, view_.y, view_.width, view_.height};
    SDL_RenderSetClipRect(sdl_, banded_ ? &v : nullptr);
  } else if (clips_.back().w > 0 && clips_.back().h > 0) {
    SDL_RenderSetClipRect(sdl_, &clips_.back());
  }
  // An empty clip is not handed to SDL: drawTriangles drops everything while it is on top.
}

}  // namespace hop
