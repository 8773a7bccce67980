/*
 * Passes a call to the current host, if there is one, and then traces it. The trace line is
 * written even without a host.
 */
#include "bridge/bridge_call.h"

#include "bridge/host_bridge.h"

void bridgeCallVoid(const char* javaClass, const char* method, const char* signature,
                    std::span<const int> args) {
  if (HostBridge* host = hostBridge()) host->callVoid(javaClass, method, signature, args);
  traceBridgeCall(javaClass, method, signature, args, nullptr);
}

std::optional<std::string> bridgeCallString(const char* javaClass, const char* method,
                                            const char* signature) {
  // Stays empty without a host, so callers see the same as for a missing answer.
  std::optional<std::string> result;
  if (HostBridge* host = hostBridge()) result = host->callString(javaClass, method, signature);
  traceBridgeCall(javaClass, method, signature, {}, &result);
  return result;
}
