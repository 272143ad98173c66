#pragma once
// Base of the settings data assets that have one process-wide instance (HopConfigFields,
// GamePrefConfigs). Instance() loads every asset of type T from the root of the built-in resources on
// first use and keeps the first.
//
// A JSON data asset's type: its top-level "type" member, the class name without namespace
// ({"type": "HopConfigFields", ...}); an asset without a "type" member is typed by its file name
// (HopConfigFields.json). The "type" member is taken off before T reads the rest. T provides one of
//   static T FromJson(const nlohmann::json&);
//   static std::optional<T> FromJson(const nlohmann::json&);                      none skips the asset
//   static std::optional<T> FromJson(const nlohmann::json&, std::string& error);  none logs the error
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "toolkit/detail/DataAssets.h"
#include "toolkit/detail/TypeName.h"

namespace Vel_Package {

template <class T>
class VelScriptableSingleton {
 public:
  // The first asset of type T, or null when the resources hold none (the next call searches again).
  static T* Instance() {
    if (_instance) return _instance.get();
    std::vector<std::unique_ptr<T>> loaded = LoadAll();
    if (loaded.empty()) {
      engine::Debug::LogWarning("Couldn't find any scriptable in Resources!");
      return nullptr;
    }
    if (loaded.size() > 1) {
      engine::Debug::LogWarning("Multiple instance of the singleton scriptable object found in Resources!");
    }
    _instance = std::move(loaded.front());
    return _instance.get();
  }

 private:
  static std::vector<std::unique_ptr<T>> LoadAll() {
    const std::string typeName(detail::ShortTypeName(detail::FullTypeName<T>()));
    std::vector<std::unique_ptr<T>> assets;
    for (auto& json : detail::DataAssetsOfType(typeName)) {
      if (json.is_object()) json.erase("type");
      if constexpr (requires(std::string error) { T::FromJson(json, error); }) {
        std::string error;
        if (auto asset = T::FromJson(json, error)) {
          assets.push_back(std::make_unique<T>(std::move(*asset)));
        } else {
          engine::Debug::LogError(typeName + " data asset refused: " + error);
        }
      } else if constexpr (std::is_same_v<decltype(T::FromJson(json)), std::optional<T>>) {
        if (auto asset = T::FromJson(json)) assets.push_back(std::make_unique<T>(std::move(*asset)));
      } else {
        assets.push_back(std::make_unique<T>(T::FromJson(json)));
      }
    }
    return assets;
  }

  static inline std::unique_ptr<T> _instance;
};

}  // namespace Vel_Package
