#pragma once
// Achievement identifiers; the number names the stored keys and the completion event. There is no 0.

namespace Ryzo::Scripts::Achievement {

enum class Achieves {
  UnlockASong = 1,        // a song's full version set unlocked
  CompleteOnePlay = 2,    // end-of-run screens shown
  CompleteFivePlays = 3,  // end-of-run screens shown
  PerfectTenTimes = 4,    // "Perfect" landings
  GetThousandPoints = 5,  // run scores added up
  UnlockOneBall = 6,      // nothing advances it yet
  UnlockThreeBalls = 7,   // nothing advances it yet
};

}  // namespace Ryzo::Scripts::Achievement
