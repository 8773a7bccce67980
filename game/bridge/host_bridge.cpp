#include "bridge/host_bridge.h"

#include <atomic>

namespace {
// Set at start-up on the engine thread; atomic because host threads may read it too.
std::atomic<HostBridge*> gHost{nullptr};
}  // namespace

HostBridge* hostBridge() { return gHost.load(std::memory_order_acquire); }

void setHostBridge(HostBridge* host) { gHost.store(host, std::memory_order_release); }
