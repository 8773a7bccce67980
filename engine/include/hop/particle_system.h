#pragma once
// A particle effect in the scene graph, from a particle definition file (.plist). It starts
// emitting when created, advances every frame, and draws one quad per particle with the
// definition's texture and blend function.
//
// Position types: free (the default) leaves emitted particles where they were emitted in the
// world; relative moves them along with the node's parent; grouped moves them with the emitter
// itself. The node's rotation and scale turn and size what it emits.
//
// A missing or broken file gives one log line (file name and what is wrong) and an empty system
// that never emits. Each start (when emission begins, on the first frame after creation or a
// restart) and each stop writes a `particles` trace line with the world position. The random
// draws come from a stream of the system's own, so effects never shift the game's shared draws.
#include <memory>
#include <optional>
#include <string>

#include "hop/node.h"
#include "hop/particle_def.h"
#include "hop/particle_emitter.h"

namespace hop {

enum class PositionType { free, relative, grouped };

class ParticleSystem : public Node {
 public:
  static ParticleSystem* create(const std::string& plistFile);
  static ParticleSystem* createWithDef(ParticleDef def);

  // nullopt: an empty system (the file could not be used); `file` names it in traces.
  ParticleSystem(std::optional<ParticleDef> def, std::string file);

  const char* typeName() const override { return "ParticleSystem"; }
  void describe(NodeInfo& info) const override;

  const std::string& file() const { return file_; }
  bool isEmpty() const { return !emitter_; }
  const ParticleDef* def() const { return emitter_ ? &emitter_->def() : nullptr; }

  // Seconds of emission from the (re)start, replacing the file's; negative: forever.
  void setDuration(float seconds);
  float duration() const;
  void setPositionType(PositionType type) { positionType_ = type; }
  PositionType positionType() const { return positionType_; }

  // Stops emitting; live particles play out.
  void stopSystem();
  // Starts again from the beginning, clearing the live particles.
  void resetSystem();
  bool isActive() const { return emitter_ && emitter_->isActive(); }
  size_t particleCount() const { return emitter_ ? emitter_->particleCount() : 0; }

  const ParticleEmitter* emitter() const { return emitter_.get(); }

  void update(float dt) override;
  void draw(DrawContext& dc) override;

 private:
  void traceOp(const char* op) const;

  std::string file_;
  std::unique_ptr<ParticleEmitter> emitter_;
  PositionType positionType_ = PositionType::free;
  bool startPending_ = false;  // the start line is written when emission begins
};

}  // namespace hop
