#include "hop/particle_system.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "hop/draw_context.h"
#include "hop/engine.h"
#include "hop/files.h"
#include "hop/log.h"
#include "hop/random.h"
#include "hop/texture_cache.h"
#include "hop/trace.h"

namespace hop {
namespace {

// Quads per renderer call, so vertex indices fit in 16 bits.
constexpr size_t kQuadsPerBatch = 65536 / 4;

// Definitions parsed so far, by file name, with the text they were read from: an effect started
// again reads its file but does not parse it again (a file that changed is parsed afresh). Main
// thread only, like the nodes.
struct KnownDef {
  std::string text;
  ParticleDef def;
};
std::unordered_map<std::string, KnownDef>& knownDefs() {
  static std::unordered_map<std::string, KnownDef> known;
  return known;
}

// Files that failed to parse, by their path, as they were then: refused without being read again
// (a broken file is reported once) until they change.
std::unordered_map<std::string, FileStamp>& failedDefs() {
  static std::unordered_map<std::string, FileStamp> failed;
  return failed;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  std::optional<ParticleDef> def;
  Engine* e = engine();
  const std::optional<FileStamp> stamp = e ? e->files().stamp(plistFile) : std::nullopt;
  if (stamp) {
    const auto failed = failedDefs().find(stamp->path);
    if (failed != failedDefs().end() && failed->second == *stamp) return make<ParticleSystem>(std::move(def), plistFile);
  }
  auto text = e ? e->files().readFile(plistFile) : std::nullopt;
  if (!text) {
    if (!e || e->files().firstMiss(plistFile))
      log(LogLevel::error, "particles " + plistFile + ": file not found or unreadable");
    return make<ParticleSystem>(std::move(def), plistFile);
  }
  auto& known = knownDefs();
  if (auto it = known.find(plistFile); it != known.end() && it->second.text == *text) {
    def = it->second.def;
  } else if (auto parsed = parseParticlePlist(*text, plistFile)) {
    def = parsed.value();
    known.insert_or_assign(plistFile, KnownDef{std::move(*text), std::move(parsed.value())});
  } else {
    log(LogLevel::error, "particles " + parsed.error());
    if (stamp) failedDefs().insert_or_assign(stamp->path, *stamp);
  }
  return make<ParticleSystem>(std::move(def), plistFile);
}

ParticleSystem* ParticleSystem::createWithDef(ParticleDef def) {
  std::string file = def.file;
  return make<ParticleSystem>(std::move(def), std::move(file));
}

ParticleSystem::ParticleSystem(std::optional<ParticleDef> def, std::string file) : file_(std::move(file)) {
  if (def) {
    Vec2 source = def->sourcePosition;
    Engine* e = engine();
    emitter_ = std::make_unique<ParticleEmitter>(std::move(*def), e ? e->random().makeStream() : Random());
    setPosition(source);
    startPending_ = true;
  }
  enableFrameUpdate();
}

void ParticleSystem::describe(NodeInfo& info) const {
  Node::describe(info);
  info.type = typeName();
  info.picture = file_;
}

void ParticleSystem::traceOp(const char* op) const {
  Engine* e = engine();
  if (!e || !e->trace().enabled()) return;
  Vec2 w = convertToWorldSpace({0, 0});
  e->trace().write("particles", {{"op", op}, {"file", file_}, {"x", w.x}, {"y", w.y}});
}

void ParticleSystem::setDuration(float seconds) {
  if (emitter_) emitter_->setDuration(seconds);
}

float ParticleSystem::duration() const { return emitter_ ? emitter_->duration() : 0.0f; }

void ParticleSystem::stopSystem() {
  if (!emitter_ || !emitter_->isActive()) return;
  emitter_->stop();
  // A system stopped before it ever emitted leaves no trace at all.
  if (startPending_)
    startPending_ = false;
  else
    traceOp("stop");
}

void ParticleSystem::resetSystem() {
  if (!emitter_) return;
  emitter_->start();
  startPending_ = true;
}

void ParticleSystem::update(float dt) {
  if (!emitter_) return;
  if (startPending_ && emitter_->isActive()) {
    startPending_ = false;
    traceOp("start");
  }
  // Where new particles are born; an emitter that has stopped only moves the ones it has.
  Affine frame;
  if (emitter_->isActive()) {
    if (positionType_ == PositionType::free) frame = nodeToWorldTransform();
    else if (positionType_ == PositionType::relative) frame = nodeToParentTransform();
  }
  if (emitter_->update(dt, frame)) traceOp("stop");
}

void ParticleSystem::draw(DrawContext& dc) {
  if (!emitter_ || emitter_->particleCount() == 0) return;
  Affine base;  // free: particles are in world space already
  if (positionType_ == PositionType::grouped) base = dc.transform();
  else if (positionType_ == PositionType::relative && parent()) base = parent()->nodeToWorldTransform();

  const ParticleDef& d = emitter_->def();
  const Texture* texture = nullptr;
  if (!d.textureFileName.empty())
    if (Engine* e = engine()) texture = e->textures().get(d.textureFileName);
  Color3B c = dc.color();
  Color4F tint{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, dc.opacity() / 255.0f};

  static thread_local std::vector<Vertex> verts;
  static thread_local std::vector<uint16_t> indices;
  for (size_t first = 0; first < emitter_->particleCount(); first += kQuadsPerBatch) {
    verts.clear();
    indices.clear();
    emitter_->buildQuads(base, tint, first, kQuadsPerBatch, verts, indices);
    dc.triangles(texture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                 static_cast<int>(indices.size()), d.blendMode());
  }
}

}  // namespace hop
