#pragma once
// Reads the fields of one JSON object of a data asset into a struct: absent fields keep their defaults,
// keys starting with "_" are notes for authors, and anything else unexpected is refused with a message
// naming its path ("speed[1].noiseRange: expected a number").
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"

namespace Ryzo::Scripts::Levels::detail {

class JsonFields {
 public:
  // error collects the first problem; every later call is then a no-op.
  JsonFields(const nlohmann::json& object, std::string path, std::string& error);

  void Read(const char* key, float& value);
  void Read(const char* key, int& value);
  void Read(const char* key, bool& value);
  // A fixed number of numbers, e.g. [16, 3, 2].
  void Read(const char* key, std::span<float> values);
  void Read(const char* key, std::span<int> values);
  // A nested object.
  void ReadObject(const char* key, const std::function<void(JsonFields&)>& read);
  // An array of objects; read is called once per element with a fresh item appended.
  template <class T>
  void ReadList(const char* key, std::vector<T>& list, const std::function<void(JsonFields&, T&)>& read) {
    const nlohmann::json* array = Find(key, nlohmann::json::value_t::array, "an array");
    if (!array) return;
    list.clear();
    for (std::size_t i = 0; i < array->size() && Ok(); ++i) {
      JsonFields item((*array)[i], Path(key) + "[" + std::to_string(i) + "]", _error);
      read(item, list.emplace_back());
      item.Finish();
    }
  }
  // Reports keys nobody read (a misspelt field would otherwise fall back to its default unnoticed).
  void Finish();

  bool Ok() const { return _error.empty(); }
  void Fail(const std::string& what) {
    if (Ok()) _error = (_path.empty() ? "" : _path + ": ") + what;
  }
  std::string Path(const char* key) const { return _path.empty() ? key : _path + "." + key; }

 private:
  const nlohmann::json* Find(const char* key, nlohmann::json::value_t type, const char* what);
  const nlohmann::json* FindNumber(const char* key);

  const nlohmann::json& _object;
  std::string _path;
  std::string& _error;
  std::vector<std::string> _read;
};

// A keyframed curve: an array of {time, value, inTangent, outTangent}.
void ReadCurve(JsonFields& fields, const char* key, engine::AnimationCurve& curve);

// Parses a whole asset file; none with a message in error.
std::optional<nlohmann::json> LoadJsonFile(const std::string& path, std::string& error);

// Reads an asset file through T::FromJson; the message in error starts with the path.
template <class T>
std::optional<T> LoadAsset(const std::string& path, std::string& error) {
  const auto json = LoadJsonFile(path, error);
  if (!json) return std::nullopt;
  auto asset = T::FromJson(*json, error);
  if (!asset) error = path + ": " + error;
  return asset;
}

}  // namespace Ryzo::Scripts::Levels::detail
