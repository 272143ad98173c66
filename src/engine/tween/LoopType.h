#pragma once

namespace engine::tween {

// How a tween with several loops repeats: from the start again, back and forth, or onward from where the
// last loop ended (each loop adds the change of one loop again).
enum class LoopType { Restart, Yoyo, Incremental };

// How an Euler-angle rotation tween reaches its end: the short way round (never more than 180 degrees per
// axis), or exactly the given angles, turning past 360 if asked to.
enum class RotateMode { Fast, FastBeyond360 };

}  // namespace engine::tween
