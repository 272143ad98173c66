#pragma once
// The arc of one hop: a throw of total time T made of an optional straight rise, a power-law rise to the
// apex, a power-law fall and an optional straight fall. One coefficient serves rise and fall, so unequal
// rise and fall distances still join smoothly at the apex. Heights are world units.
namespace Ryzo::Scripts::Gameplay::Player {

class ShotMultiplier {
 public:
  // totalTime seconds; distances world units; pow the curve's exponent (1.33333 for a hop).
  ShotMultiplier(float totalTime, float upFreeDistance, float upDistance, float fallDistance, float fallFreeDistance,
                 float pow);

  // Height at amount, a fraction of the throw (0 .. 1). A throw of no height is flat at 0.
  float GetYPosition(float amount) const;

  void CalculateShotAccelerator(float totalTime, float upFreeDistance, float upDistance, float fallDistance,
                                float fallFreeDistance, float pow);
  void CalculateUp(float totalTime, float upFreeDistance, float upDistance, float pow);
  void CalculateDown(float totalTime, float downDistance, float downFreeDistance, float pow);

  // Where the straight rise ends, the apex lies and the power-law fall ends, as fractions of the throw.
  float UpAmount() const { return _upAmount; }
  float DownAmount() const { return _downAmount; }
  float DownFreeAmount() const { return _downFreeAmount; }

 private:
  float _totalTime = 0;
  float _upFreeDistance = 0;
  float _upDistance = 0;
  float _fallDistance = 0;
  float _fallFreeDistance = 0;
  float _pow = 0;
  float _a = 0;
  float _upFreeTime = 0;
  float _upTime = 0;
  float _downTime = 0;
  float _upAmount = 0;
  float _downFreeAmount = 0;
  float _downAmount = 0;
};

}  // namespace Ryzo::Scripts::Gameplay::Player
