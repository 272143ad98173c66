#pragma once
// Test helpers: a component that writes every callback it receives into a shared journal, with hooks
// to run code inside any of them.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"

namespace enginetest {

struct Journal {
  std::vector<std::string> lines;
  // Returns what was written since the last call.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class Probe : public engine::Component {
 public:
  Probe(Journal& journal, std::string label, bool logFrames = true)
      : journal_(&journal), label_(std::move(label)), logFrames_(logFrames) {}

  std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onFixedUpdate, onDisable,
      onDestroy;
  bool logFixed = false;  // FixedUpdate lines are left out unless asked for
  int value = 0;  // a field a builder sets after AddComponent
  int valueSeenInAwake = -1;
  std::vector<bool> pauses;

  // Public wrapper so tests can start routines from outside a callback.
  using engine::Component::StartCoroutine;

 protected:
  void Awake() override {
    valueSeenInAwake = value;
    Log("Awake", onAwake);
  }
  void OnEnable() override { Log("OnEnable", onEnable); }
  void Start() override { Log("Start", onStart); }
  void Update() override { Frame("Update", onUpdate); }
  void LateUpdate() override { Frame("LateUpdate", onLateUpdate); }
  void FixedUpdate() override {
    if (logFixed) journal_->lines.push_back(label_ + ":FixedUpdate");
    if (onFixedUpdate) onFixedUpdate(*this);
  }
  void OnDisable() override { Log("OnDisable", onDisable); }
  void OnDestroy() override { Log("OnDestroy", onDestroy); }
  void OnApplicationPause(bool paused) override {
    pauses.push_back(paused);
    journal_->lines.push_back(label_ + (paused ? ":Pause" : ":Resume"));
  }

 private:
  void Log(const char* what, const std::function<void(Probe&)>& hook) {
    journal_->lines.push_back(label_ + ":" + what);
    if (hook) hook(*this);
  }
  void Frame(const char* what, const std::function<void(Probe&)>& hook) {
    if (logFrames_) journal_->lines.push_back(label_ + ":" + what);
    if (hook) hook(*this);
  }

  Journal* journal_;
  std::string label_;
  bool logFrames_;
};

}  // namespace enginetest
