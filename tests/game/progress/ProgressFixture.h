#pragma once
// What the progress and catalogue tests share: a headless application, a real preferences file and data
// folder in a fresh temporary folder, and a recorder of the bus events the code under test emits.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/TestFolder.h"
#include "toolkit/VelEventManager.h"

namespace progresstest {

constexpr double kFrame = 1.0 / 60;

// Records "name" or "name=sender" for each event it listens to, in emission order.
class EventLog {
 public:
  void Listen(std::initializer_list<std::string> names, bool withSender = true) {
    for (const std::string& name : names) {
      Vel_Package::VelEventManager::StartListening(name, [this, name, withSender] {
        if (!_recording) return;
        _events.push_back(withSender ? name + "=" + Vel_Package::VelEventManager::SenderText(
                                                        Vel_Package::VelEventManager::GetSender(name))
                                     : name);
      });
    }
  }
  const std::vector<std::string>& Events() const { return _events; }
  void Clear() { _events.clear(); }
  // Listeners live as long as the bus; a finished test's log must stop hearing.
  ~EventLog() { _recording = false; }

 private:
  std::vector<std::string> _events;
  bool _recording = true;
};

class ProgressTest : public ::testing::Test {
 protected:
  ProgressTest() {
    engine::Paths::SetPersistentDataPath(folder.Path());
    OpenStore();
  }
  ~ProgressTest() override {
    Vel_Package::VelEventManager::StopAllListeners();
    engine::PlayerPrefs::CloseShared();
  }

  void OpenStore() { engine::PlayerPrefs::OpenShared(folder / "prefs.sqlite"); }
  // A second launch: the store reopened from its file, a fresh application.
  void Relaunch() {
    app.reset();
    engine::PlayerPrefs::CloseShared();
    OpenStore();
    app = std::make_unique<engine::Application>();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app->Step(kFrame);
  }

  testing_storage::TestFolder folder;
  std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
  EventLog log;
};

}  // namespace progresstest
