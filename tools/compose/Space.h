#pragma once
// The mix's two send buses: a stereo room and a tempo-locked echo.
#include <array>
#include <vector>

#include "Dsp.h"

namespace compose {

// Freeverb's layout: eight damped combs into four all-passes a side, the right side's lines a little longer
// so the two sides decorrelate.
class Reverb {
 public:
  // size 0 .. 1: a small room to a hall.
  explicit Reverb(float size);
  // One frame of mono send in; the wet stereo return out.
  void Step(float in, float& outL, float& outR);

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float store = 0.0f;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };
  float Side(float in, std::array<Comb, 8>& combs, std::array<AllPass, 4>& allpasses);

  std::array<Comb, 8> combsL_, combsR_;
  std::array<AllPass, 4> allL_, allR_;
  std::vector<float> preDelay_;
  size_t prePos_ = 0;
  float feedback_, damp_;
};

// Ping-pong echo: each repeat crosses to the other side, darker and thinner than the last.
class Echo {
 public:
  Echo(double seconds, float feedback);
  // One frame of mono send in; the wet stereo return out.
  void Step(float in, float& outL, float& outR);

 private:
  std::vector<float> l_, r_;
  size_t pos_ = 0;
  float feedback_;
  LowPass darkL_{3500.0f}, darkR_{3500.0f};
  HighPass thinL_{250.0f}, thinR_{250.0f};
};

// Two slowly swaying short delays, one a side: a mono part played by an ensemble rather than one player.
class Chorus {
 public:
  Chorus();
  void Step(float in, float& outL, float& outR);

 private:
  float Tap(float delaySamples) const;
  std::vector<float> line_;
  size_t pos_ = 0;
  float phase_ = 0.0f;
};

}  // namespace compose
