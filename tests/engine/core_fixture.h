#pragma once
// A fresh engine on the null backend with one running scene holding one layer, and the trace
// lines it writes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "hop/director.h"
#include "hop/engine.h"
#include "hop/layer.h"
#include "hop/scene.h"
#include "hop/trace.h"

namespace hoptest {

class EngineFixture : public ::testing::Test {
 protected:
  explicit EngineFixture(hop::EngineConfig config = {}) : engine(std::move(config)) {
    engine.trace().setCallback([this](const std::string& line) { trace.push_back(line); });
    scene = hop::Scene::create();
    layer = hop::Layer::create();
    scene->addChild(layer);
    engine.director().runWithScene(scene);
  }

  // Lines of the trace that contain every one of the given pieces.
  int traceCount(std::initializer_list<std::string> pieces) const {
    int n = 0;
    for (const std::string& l : trace) {
      bool all = true;
      for (const std::string& p : pieces) all = all && l.find(p) != std::string::npos;
      n += all;
    }
    return n;
  }

  // The trace lines of one kind, parsed.
  std::vector<nlohmann::json> traceOf(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (const std::string& l : trace) {
      auto j = nlohmann::json::parse(l);
      if (j["kind"] == kind) out.push_back(j);
    }
    return out;
  }

  hop::Engine engine;
  std::vector<std::string> trace;
  hop::Scene* scene = nullptr;
  hop::Layer* layer = nullptr;
};

}  // namespace hoptest
