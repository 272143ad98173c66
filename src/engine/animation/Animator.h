#pragma once
// Animator: a small animation state machine. An AnimatorController asset declares named parameters
// (bool, int, float, trigger), states (a clip length and a speed, optionally scaled by a float
// parameter) and transitions keyed on conditions over the parameters. The Animator holds the live
// parameter values and the current state; each frame it takes at most one transition and advances the
// state's clock. It poses nothing: a later task draws the clip at NormalizedTime().
//
// Parameters are addressed by id (StringToHash of the name), as game code computes them once. Setting a
// parameter the asset does not declare logs a warning and changes nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;  // compared with int and float parameters
};

struct AnimatorState {
  std::string name;
  float length = 1;            // seconds of the clip at speed 1
  bool loop = false;           // a non-looping clip holds its last pose
  float speed = 1;             // playback rate
  std::string speedParameter;  // a float parameter multiplying speed; empty for none
};

struct AnimatorTransition {
  std::string from;  // state name; empty: from any state (never into the state already playing)
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold; none: taken at once
};

struct AnimatorController {
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // any-state ones are tried first, then in this order
  std::string defaultState;                     // empty: the first state
};

class Animator : public Component {
 public:
  // The id of a parameter or state name; stable across runs and processes.
  static int StringToHash(std::string_view name);

  // Installs the asset: parameters take their defaults and the default state starts from its beginning.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return _controller; }

  float speed = 1;  // overall playback rate

  void SetBool(int id, bool value);
  void SetInteger(int id, int value);
  void SetFloat(int id, float value);
  void SetTrigger(int id);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  // Unknown ids read false, 0 and 0.
  bool GetBool(int id) const;
  int GetInteger(int id) const;
  float GetFloat(int id) const;
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  bool HasParameter(int id) const { return Find(id) != nullptr; }

  // Empty without a controller.
  const std::string& CurrentStateName() const;
  // Plays of the current clip so far: 0 at entry, 1 after one clip length (a held clip stays at 1).
  float NormalizedTime() const { return _normalizedTime; }
  // Times a state was entered by a transition since the controller was set.
  int TransitionCount() const { return _transitionCount; }
  // Current playback rate: speed times the state's speed and speed parameter.
  float CurrentSpeed() const;

  // One frame of seconds: at most one transition, then the clock advances.
  void Step(float seconds);

 protected:
  void Update() override;

 private:
  struct Value {
    int id = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float number = 0;  // bool and trigger: 0 or 1
  };
  Value* Find(int id);
  const Value* Find(int id) const;
  Value* FindForWrite(int id, AnimatorControllerParameterType type);
  bool Holds(const AnimatorCondition& condition) const;
  bool TryTransition();
  void Enter(int stateIndex);

  std::shared_ptr<const AnimatorController> _controller;
  std::vector<Value> _values;
  int _state = -1;
  float _normalizedTime = 0;
  int _transitionCount = 0;
};

}  // namespace engine
