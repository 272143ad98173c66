/*
 * Answers from the override slot when it holds a value, otherwise from a fresh scan of the
 * system's interface list, so no result is cached between calls.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace engine {
namespace {

std::optional<NetworkReachability>& Override() {
  static std::optional<NetworkReachability> value;
  return value;
}

}  // namespace

NetworkReachability Reachability::Current() {
  if (Override()) return *Override();
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* it = interfaces; it && !up; it = it->ifa_next) {
    // getifaddrs may list an interface without an address; reading its family would dereference
    // null.
    if (!it->ifa_addr) continue;
    int family = it->ifa_addr->sa_family;
    unsigned flags = it->ifa_flags;
    up = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
         !(flags & IFF_LOOPBACK);
  }
  // The list belongs to the caller, so every path past a successful getifaddrs must reach this
  // call.
  freeifaddrs(interfaces);
  // A desktop cannot tell a carrier network from a local one; both count as reachable.
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Reachability::SetOverride(std::optional<NetworkReachability> value) { Override() = value; }

}  // namespace engine
