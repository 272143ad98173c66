#pragma once
// ParticleSystem: an emitter simulated on the CPU every frame, headless like everything else. It keeps
// its particles as plain records so fades can recolour live particles; a later task draws them.
//
// Play and Stop act on the whole subtree by default (an effect is usually a parent system with child
// systems). A stopped system stops emitting and keeps playing out the particles it has; Clear drops them.
// A non-looping system stops emitting at the end of its duration.
//
// Particles live in world space by default: they stay where they were born when the emitter moves. In
// local space they live in the object's own frame and move with it; UI effects use it, so their
// particles are laid out in the canvas's layout units.
#include <cstdint>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

namespace engine {

// An 8-bit colour, as particles store it.
struct Color32 {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  static Color32 From(const Color& color);
  Color ToColor() const;
  bool operator==(const Color32&) const = default;
};

// A value authored as a constant, a range, or a curve over the system's normalised time (0..1).
struct MinMaxCurve {
  enum class Mode { Constant, Curve, TwoCurves, TwoConstants };
  Mode mode = Mode::Constant;
  float constant = 0.0f;
  float constantMin = 0.0f;
  float constantMax = 0.0f;
  AnimationCurve curve;  // Curve and TwoCurves (upper curve)
  float curveMultiplier = 1.0f;

  // The value at normalised time t; the upper end for a range.
  float Evaluate(float t) const;
};

struct Particle {
  glm::vec3 position{0.0f};        // units of the system's simulation space
  glm::vec3 velocity{0.0f};        // those units per second
  float startLifetime = 1.0f;      // seconds
  float remainingLifetime = 1.0f;  // seconds
  float startSize = 1.0f;          // world units
  Color32 startColor;
};

class ParticleSystem : public Component {
 public:
  enum class SimulationSpace { World, Local };
  struct MainModule {
    float duration = 5.0f;  // seconds of one emission cycle
    bool loop = true;
    float startLifetime = 5.0f;  // seconds
    float startSpeed = 5.0f;     // world units per second, along the object's up axis
    float startSize = 1.0f;      // world units
    Color startColor = Color::White();
    int maxParticles = 1000;
    bool playOnAwake = false;  // plays when the object becomes active
    float simulationSpeed = 1.0f;
    SimulationSpace simulationSpace = SimulationSpace::World;
  };
  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime{.constant = 10.0f};  // particles per second
  };

  MainModule main;
  EmissionModule emission;

  // Starts (or resumes) emitting; from the start of the cycle when it was stopped.
  void Play(bool withChildren = true);
  // Stops emitting; existing particles live on. clear: drop them too.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  // Playing: emitting, or stopped by the end of a non-looping cycle with particles still alive.
  bool isPlaying() const { return _playing; }
  bool isEmitting() const { return _emitting; }
  bool isStopped() const { return !_playing; }
  // Seconds into the current cycle.
  float time() const { return _time; }
  int particleCount() const { return static_cast<int>(_particles.size()); }

  // Copies up to out.size() live particles into out; returns how many.
  int GetParticles(std::span<Particle> out) const;
  // Replaces the live particles with the first size records of in (at most maxParticles).
  void SetParticles(std::span<const Particle> in, int size);
  // Adds count particles at once, as a burst would.
  void Emit(int count);
  // Advances the simulation by seconds (what every frame does with the frame time).
  void Simulate(float seconds);

  // Times Play and Stop reached this system; for tests of who played what.
  int playCount() const { return _playCount; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  std::vector<ParticleSystem*> Targets(bool withChildren);
  void PlaySelf();
  void StopSelf(bool clear);

  std::vector<Particle> _particles;
  bool _playing = false;
  bool _emitting = false;
  float _time = 0.0f;
  float _emitDebt = 0.0f;  // fraction of a particle owed to the next frame
  int _playCount = 0;
};

}  // namespace engine
