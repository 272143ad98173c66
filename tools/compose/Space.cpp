/*
 * Turns a mono signal into a stereo pair, one sample per call, using circular delay lines whose
 * lengths the constructors fix. Each Step reads the delayed signal, then moves its position on by
 * one and wraps at the end of the line. Lines, positions and filter stores carry over between
 * calls, so an object serves one continuous signal, fed frame by frame in order.
 */
#include "Space.h"

namespace compose {
namespace {

constexpr std::array<int, 8> kCombs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllPasses{556, 441, 341, 225};
constexpr int kSpread = 23;

}  // namespace

// From size 0 to 1 the pre-delay grows from 12 to 32 ms, feedback from 0.72 to 0.96, and damping
// falls from 0.45 to 0.25. Feedback must stay below 1 or the combs would not die away.
Reverb::Reverb(float size)
    : preDelay_(static_cast<size_t>((0.012f + 0.02f * size) * kSampleRate), 0.0f),
      feedback_(0.72f + 0.24f * size),
      damp_(0.45f - 0.2f * size) {
  for (size_t i = 0; i < kCombs.size(); ++i) {
    combsL_[i].line.assign(static_cast<size_t>(kCombs[i]), 0.0f);
    combsR_[i].line.assign(static_cast<size_t>(kCombs[i] + kSpread), 0.0f);
  }
  for (size_t i = 0; i < kAllPasses.size(); ++i) {
    allL_[i].line.assign(static_cast<size_t>(kAllPasses[i]), 0.0f);
    allR_[i].line.assign(static_cast<size_t>(kAllPasses[i] + kSpread), 0.0f);
  }
}

float Reverb::Side(float in, std::array<Comb, 8>& combs, std::array<AllPass, 4>& allpasses) {
  float out = 0.0f;
  for (Comb& c : combs) {
    // Read before the write below, so the delay is exactly the line's length.
    const float y = c.line[c.pos];
    c.store = y * (1.0f - damp_) + c.store * damp_;  // highs die sooner
    c.line[c.pos] = in + c.store * feedback_;
    c.pos = c.pos + 1 == c.line.size() ? 0 : c.pos + 1;
    out += y;
  }
  for (AllPass& a : allpasses) {
    const float b = a.line[a.pos];
    a.line[a.pos] = out + b * 0.5f;
    out = b - out;
    a.pos = a.pos + 1 == a.line.size() ? 0 : a.pos + 1;
  }
  return out;
}

void Reverb::Step(float in, float& outL, float& outR) {
  const float delayed = preDelay_[prePos_];
  preDelay_[prePos_] = in * 0.015f;  // Freeverb's input scaling keeps eight combs in range
  prePos_ = prePos_ + 1 == preDelay_.size() ? 0 : prePos_ + 1;
  outL = Side(delayed, combsL_, allL_);
  outR = Side(delayed, combsR_, allR_);
}

// At least one sample, so that zero seconds still leaves Step a slot to index. Both lines share
// pos_ and need equal lengths.
Echo::Echo(double seconds, float feedback)
    : l_(std::max<size_t>(1, static_cast<size_t>(seconds * kSampleRate)), 0.0f), r_(l_.size(), 0.0f), feedback_(feedback) {}

void Echo::Step(float in, float& outL, float& outR) {
  outL = l_[pos_];
  outR = r_[pos_];
  // the send enters on the left and every repeat crosses over, so it bounces between the sides
  l_[pos_] = thinL_.Step(darkL_.Step(in + outR * feedback_));
  r_[pos_] = thinR_.Step(darkR_.Step(outL * feedback_));
  pos_ = pos_ + 1 == l_.size() ? 0 : pos_ + 1;
}

Chorus::Chorus() : line_(static_cast<size_t>(0.03 * kSampleRate), 0.0f) {}

float Chorus::Tap(float delaySamples) const {
  // With pos_ at 100, a delay of 400.5 and a line of 1323, -300.5 wraps to 1022.5, halfway between
  // samples 1022 and 1023.
  float at = static_cast<float>(pos_) - delaySamples;
  if (at < 0.0f) at += static_cast<float>(line_.size());
  const size_t i = static_cast<size_t>(at);
  const size_t j = i + 1 == line_.size() ? 0 : i + 1;
  const float f = at - static_cast<float>(i);
  return line_[i] + f * (line_[j] - line_[i]);
}

void Chorus::Step(float in, float& outL, float& outR) {
  line_[pos_] = in;
  phase_ += 0.5f * kDt;
  if (phase_ >= 1.0f) phase_ -= 1.0f;
  constexpr float kMs = kSampleRate / 1000.0f;
  // triangle sways, a quarter cycle apart
  const float sway = 4.0f * std::fabs(phase_ - 0.5f) - 1.0f;
  const float quarter = phase_ < 0.75f ? phase_ + 0.25f : phase_ - 0.75f;
  const float other = 4.0f * std::fabs(quarter - 0.5f) - 1.0f;
  // The left tap moves between 7 and 11 ms and the right between 12 and 16, well inside the 30 ms
  // line.
  outL = Tap((9.0f + 2.0f * sway) * kMs);
  outR = Tap((14.0f + 2.0f * other) * kMs);
  pos_ = pos_ + 1 == line_.size() ? 0 : pos_ + 1;
}

}  // namespace compose
