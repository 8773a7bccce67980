/*
 * Turns bridge traffic into trace lines, one kind for calls to the host and one for callbacks from
 * it. Both writers ask activeTrace() first and stop when it gives null, so no line is built
 * without an enabled trace.
 */
#include "bridge/bridge_call.h"

#include <cstdint>
#include <vector>

#include "hop/engine.h"
#include "hop/trace.h"

namespace {
hop::Trace* activeTrace() {
  hop::Engine* e = hop::engine();
  if (!e || !e->trace().enabled()) return nullptr;
  return &e->trace();
}
}  // namespace

void traceBridgeCall(const char* javaClass, const char* method, const char* signature,
                     std::span<const int> args, const std::optional<std::string>* result) {
  hop::Trace* trace = activeTrace();
  if (!trace) return;
  std::vector<std::int64_t> list(args.begin(), args.end());
  hop::TraceValue resultValue;
  // A null pointer means a void call, an empty optional a query without an answer; both leave the
  // value at its default.
  if (result && *result) resultValue = **result;
  trace->write("bridge", {{"class", javaClass},
                          {"method", method},
                          {"sig", signature},
                          {"args", std::move(list)},
                          {"result", std::move(resultValue)}});
}

void traceHostCallback(const char* name) {
  if (hop::Trace* trace = activeTrace()) trace->write("callback", {{"name", name}});
}
