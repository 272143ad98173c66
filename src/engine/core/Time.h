#pragma once
// Time: the clocks of the running Application, read the way game code expects (Time::deltaTime()).
// Without a running Application every value reads 0 and setters do nothing.
namespace engine {

class Time {
 public:
  // Scaled seconds of this frame (clamped to maximumDeltaTime first); during FixedUpdate, fixedDeltaTime.
  static float deltaTime();
  // Real seconds of this frame, unclamped and unscaled.
  static float unscaledDeltaTime();
  // Scaled seconds since start, at the beginning of this frame.
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  // Seconds since the Application started: the real clock, or the simulated one when headless.
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  // Frames begun so far; 1 during the first frame.
  static int frameCount();

  static float timeScale();
  // 0 freezes game time (and WaitForSeconds); negative values are refused with a warning.
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  // Frames per second the real-clock loop aims for; -1 runs as fast as the display allows.
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace engine
