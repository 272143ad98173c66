#pragma once
// The instruments: every note and drum hit of a score rendered into four stereo stems.
#include <cstddef>
#include <vector>

#include "Score.h"

namespace compose {

constexpr int kSampleRate = 44100;

struct Bus {
  std::vector<float> l, r;
  void Resize(size_t frames) {
    l.assign(frames, 0.0f);
    r.assign(frames, 0.0f);
  }
  size_t Frames() const { return l.size(); }
};

struct Stems {
  Bus drums, bass, chords, lead;
};

// Renders a score; the stems are sized to the score's length.
void RenderStems(const Score& score, uint64_t seed, Stems& stems);

}  // namespace compose
