#include "hop/backend.h"

#include <chrono>
#include <thread>

namespace hop {

namespace {
double nowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

float Backend::waitFrame(float interval) {
  if (const float fixed = fixedStep(); fixed > 0) return fixed;
  double now = nowSeconds();
  if (last_ < 0) last_ = now - interval;
  const double due = last_ + interval;
  if (now < due) {
    std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
    now = nowSeconds();
  }
  // A stall (debugger, suspended process) counts as a quarter of a second at most.
  const double dt = std::min(now - last_, 0.25);
  last_ = now;
  return static_cast<float>(dt);
}

}  // namespace hop
