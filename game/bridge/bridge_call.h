#pragma once
// The one path from the bridge classes to the host: calls the current HostBridge (if any) and
// reports each call as a `bridge` trace line.
#include <optional>
#include <span>
#include <string>

void bridgeCallVoid(const char* javaClass, const char* method, const char* signature,
                    std::span<const int> args = {});
std::optional<std::string> bridgeCallString(const char* javaClass, const char* method,
                                            const char* signature);

// Trace lines; they do nothing when no trace is attached to the running engine.
void traceBridgeCall(const char* javaClass, const char* method, const char* signature,
                     std::span<const int> args, const std::optional<std::string>* result);
void traceHostCallback(const char* name);
