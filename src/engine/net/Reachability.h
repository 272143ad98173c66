#pragma once
// Best-effort network reachability: whether any network interface other than loopback is up with an
// address. It says nothing about a server answering; the download itself tells that. Cheap enough to ask
// every frame.
#include <optional>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Reachability {
 public:
  static NetworkReachability Current();
  // Fixes the answer (tests, an offline switch); nullopt goes back to asking the system.
  static void SetOverride(std::optional<NetworkReachability> value);
};

}  // namespace engine
