#include "desktop_host.h"

#include <string>

#include "hop/backend.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/log.h"
#include "host_overlay.h"
#include "host_thread.h"

namespace {

AdSdk::Options desktopOptions(hop::Engine& engine, bool parentGate, std::uint32_t gateSeed) {
  AdSdk::Options options;
  options.parentGate = parentGate;
  options.gateSeed = gateSeed;
  options.bannerHeight = AdSdk::bannerHeightFor(engine.backend().windowPixelSize().height);
  return options;
}

}  // namespace

DesktopHost::DesktopHost(hop::Engine& engine, AdMode mode, bool parentGate, std::uint32_t gateSeed)
    : AdSdkHost(mode, desktopOptions(engine, parentGate, gateSeed)),
      engine_(engine),
      thread_(std::make_unique<HostThread>()),
      overlay_(std::make_unique<HostOverlay>(*this)) {
  bindEngine(&engine);
  alive_ = std::make_shared<DesktopHost*>(this);
}

DesktopHost::~DesktopHost() {
  // Whatever the host thread still holds is posted before the thread goes.
  thread_.reset();
}

void DesktopHost::deliver(AdSdk::Callback callback) {
  hop::Director* director = &engine_.director();
  thread_->send([director, callback] { director->post([callback] { runRewardCallback(callback); }); });
}

void DesktopHost::unknownMethod(const char* javaClass, const char* method, const char* signature) {
  hop::log(hop::LogLevel::warning, std::string("host: no method ") + javaClass + "." + method + signature);
}

void DesktopHost::sync() {
  // What the SDK does between the frames is traced in the coming one, where its pixels are first
  // drawn (and where the recording host traces it too), before the callbacks it sends: the task
  // is posted ahead of them.
  std::weak_ptr<DesktopHost*> handle = alive_;
  engine_.director().post([handle] {
    if (auto host = handle.lock()) (*host)->publish();
  });
  advanceTo(engine_.director().runningTime(), true);
  thread_->waitIdle();
}

void DesktopHost::drawOverlay(hop::DrawContext& dc) { overlay_->draw(dc); }
