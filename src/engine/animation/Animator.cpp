/*
 * Runs a state machine whose asset is shared and read-only, while the parameter values, the
 * current state and its clock belong to the component. Setters write into the value list; each
 * step tests the transitions against that list, enters at most one new state and then moves the
 * clock. A state index of -1 means there is nothing to play: Step, CurrentSpeed and
 * CurrentStateName test for it before they touch the controller, so nothing runs until
 * SetController has installed one with states.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// CurrentStateName returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoState;

const char* TypeName(AnimatorControllerParameterType type) {
  switch (type) {
    case AnimatorControllerParameterType::Float: return "float";
    case AnimatorControllerParameterType::Int: return "int";
    case AnimatorControllerParameterType::Bool: return "bool";
    case AnimatorControllerParameterType::Trigger: return "trigger";
  }
  return "?";
}
}  // namespace

int Animator::StringToHash(std::string_view name) {
  // FNV-1a: cheap, and the same id in every process, so ids can be kept in static tables.
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    // The cast keeps bytes above 127 from being sign-extended, so ids do not depend on whether
    // char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

// Everything from the old controller is dropped first, so a null controller or one without states
// leaves the state at -1.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  _values.clear();
  _state = -1;
  _normalizedTime = 0;
  _transitionCount = 0;
  if (!_controller) return;
  for (const AnimatorControllerParameter& p : _controller->parameters) {
    float number = 0;
    switch (p.type) {
      case AnimatorControllerParameterType::Float: number = p.defaultFloat; break;
      case AnimatorControllerParameterType::Int: number = static_cast<float>(p.defaultInt); break;
      case AnimatorControllerParameterType::Bool: number = p.defaultBool ? 1.0f : 0.0f; break;
      case AnimatorControllerParameterType::Trigger: break;
    }
    _values.push_back({.id = StringToHash(p.name), .type = p.type, .number = number});
  }
  const auto& states = _controller->states;
  if (states.empty()) return;
  const auto found = std::find_if(states.begin(), states.end(),
                                  [&](const AnimatorState& s) { return s.name == _controller->defaultState; });
  // A default name that matches no state falls back to the first one.
  _state = found == states.end() ? 0 : static_cast<int>(found - states.begin());
}

Animator::Value* Animator::Find(int id) {
  for (Value& v : _values)
    if (v.id == id) return &v;
  return nullptr;
}

const Animator::Value* Animator::Find(int id) const {
  for (const Value& v : _values)
    if (v.id == id) return &v;
  return nullptr;
}

// The pointer goes into _values and holds only until SetController rebuilds the list. Unlike the
// getters, writing checks the type, so SetBool on an Int parameter warns and changes nothing.
Animator::Value* Animator::FindForWrite(int id, AnimatorControllerParameterType type) {
  Value* v = Find(id);
  if (!v) {
    Debug::LogWarning("Animator on '" + name() + "': parameter id " + std::to_string(id) + " does not exist.");
    return nullptr;
  }
  if (v->type != type) {
    Debug::LogWarning("Animator on '" + name() + "': parameter id " + std::to_string(id) + " is a " +
                      TypeName(v->type) + ", not a " + TypeName(type) + ".");
    return nullptr;
  }
  return v;
}

void Animator::SetBool(int id, bool value) {
  if (Value* v = FindForWrite(id, AnimatorControllerParameterType::Bool)) v->number = value ? 1.0f : 0.0f;
}

void Animator::SetInteger(int id, int value) {
  if (Value* v = FindForWrite(id, AnimatorControllerParameterType::Int)) v->number = static_cast<float>(value);
}

void Animator::SetFloat(int id, float value) {
  if (Value* v = FindForWrite(id, AnimatorControllerParameterType::Float)) v->number = value;
}

void Animator::SetTrigger(int id) {
  // The trigger stays set over later frames until a transition that tests it fires.
  if (Value* v = FindForWrite(id, AnimatorControllerParameterType::Trigger)) v->number = 1;
}

bool Animator::GetBool(int id) const {
  const Value* v = Find(id);
  return v && v->number != 0;
}

int Animator::GetInteger(int id) const {
  const Value* v = Find(id);
  return v ? static_cast<int>(v->number) : 0;
}

float Animator::GetFloat(int id) const {
  const Value* v = Find(id);
  return v ? v->number : 0.0f;
}

const std::string& Animator::CurrentStateName() const {
  return _state < 0 ? kNoState : _controller->states[static_cast<std::size_t>(_state)].name;
}

float Animator::CurrentSpeed() const {
  if (_state < 0) return 0;
  const AnimatorState& state = _controller->states[static_cast<std::size_t>(_state)];
  float rate = speed * state.speed;
  // A parameter the asset does not declare reads 0, which stops the clock. With speed 2, state
  // speed 0.5 and a parameter of 3 the rate is 3.
  if (!state.speedParameter.empty()) rate *= GetFloat(StringToHash(state.speedParameter));
  return rate;
}

bool Animator::Holds(const AnimatorCondition& condition) const {
  const Value* v = Find(StringToHash(condition.parameter));
  // A condition on an undeclared parameter fails in every mode, even IfNot.
  if (!v) return false;
  switch (condition.mode) {
    case AnimatorConditionMode::If: return v->number != 0;
    case AnimatorConditionMode::IfNot: return v->number == 0;
    case AnimatorConditionMode::Greater: return v->number > condition.threshold;
    case AnimatorConditionMode::Less: return v->number < condition.threshold;
    case AnimatorConditionMode::Equals: return v->number == condition.threshold;
    case AnimatorConditionMode::NotEqual: return v->number != condition.threshold;
  }
  return false;
}

bool Animator::TryTransition() {
  const auto& states = _controller->states;
  const std::string& current = CurrentStateName();
  auto tryOne = [&](const AnimatorTransition& t) {
    if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) { return Holds(c); })) return false;
    const auto to = std::find_if(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == t.to; });
    // An unknown target gives up before any trigger is spent, so a later transition can still use
    // it.
    if (to == states.end()) return false;
    // A trigger is spent by the transition it fires.
    for (const AnimatorCondition& c : t.conditions)
      if (Value* v = Find(StringToHash(c.parameter)); v && v->type == AnimatorControllerParameterType::Trigger)
        v->number = 0;
    Enter(static_cast<int>(to - states.begin()));
    return true;
  };
  // Skipping transitions into the current state keeps an any-state transition whose conditions
  // stay true from restarting the clip every frame.
  for (const AnimatorTransition& t : _controller->transitions)
    if (t.from.empty() && t.to != current && tryOne(t)) return true;
  for (const AnimatorTransition& t : _controller->transitions)
    if (!t.from.empty() && t.from == current && tryOne(t)) return true;
  return false;
}

void Animator::Enter(int stateIndex) {
  _state = stateIndex;
  _normalizedTime = 0;
  ++_transitionCount;
}

void Animator::Step(float seconds) {
  if (_state < 0) return;
  // Transitions come first, so this frame's seconds already count for the state just entered.
  TryTransition();
  const AnimatorState& state = _controller->states[static_cast<std::size_t>(_state)];
  // Without a length there is nothing to divide by: the time stays at 0, and only a transition
  // moves on.
  if (state.length <= 0) return;
  // With length 2, rate 0.5 and 0.1 seconds the time grows by 0.025. A looping state is not
  // wrapped, so 2.5 means halfway through its third play.
  _normalizedTime += seconds * CurrentSpeed() / state.length;
  if (!state.loop) _normalizedTime = std::min(_normalizedTime, 1.0f);
}

void Animator::Update() { Step(Time::deltaTime()); }

}  // namespace engine
