/*
 * Checks and copies the fields of one JSON object and records the first problem with its path. The
 * error text is the only success flag, and nested readers refer to the same string, so a failure
 * at any depth also stops the readers around it. Lookups note their key in _read; Finish, run
 * after the last read, compares that list with the object's keys. ReadCurve builds on these reads,
 * and LoadJsonFile supplies the parsed document they work on.
 */
#include "levels/detail/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace Ryzo::Scripts::Levels::detail {
namespace {

// A JSON number as a float; none when it is beyond float's range.
std::optional<float> AsFloat(const nlohmann::json& value) {
  const double d = value.get<double>();
  // Written as a negated <= so that NaN, which fails every comparison, is refused as well. 1e39 is
  // refused too, as float ends near 3.4e38.
  if (!(std::abs(d) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(d);
}

}  // namespace

JsonFields::JsonFields(const nlohmann::json& object, std::string path, std::string& error)
    : _object(object), _path(std::move(path)), _error(error) {
  // The failure recorded here makes the later reads return before they look into a value that has
  // no keys.
  if (!_object.is_object()) Fail("expected an object");
}

// Returns a pointer into the document, or nullptr both for an absent key and for a failure; Ok()
// tells the two apart.
const nlohmann::json* JsonFields::Find(const char* key, nlohmann::json::value_t type, const char* what) {
  if (!Ok()) return nullptr;
  _read.emplace_back(key);
  const auto it = _object.find(key);
  if (it == _object.end()) return nullptr;
  if (it->type() != type) {
    _error = Path(key) + ": expected " + what;
    return nullptr;
  }
  return &*it;
}

// Numbers need their own lookup: the library has separate types for signed, unsigned and floating
// values, so the exact match in Find would accept only one of them.
const nlohmann::json* JsonFields::FindNumber(const char* key) {
  if (!Ok()) return nullptr;
  _read.emplace_back(key);
  const auto it = _object.find(key);
  if (it == _object.end()) return nullptr;
  if (!it->is_number()) {
    _error = Path(key) + ": expected a number";
    return nullptr;
  }
  return &*it;
}

void JsonFields::Read(const char* key, float& value) {
  const auto* found = FindNumber(key);
  if (!found) return;
  if (const auto f = AsFloat(*found))
    value = *f;
  else
    _error = Path(key) + ": number out of range";
}

void JsonFields::Read(const char* key, int& value) {
  const auto* found = FindNumber(key);
  if (!found) return;
  // Goes by how the number is written: 3 is accepted, 3.0 is a floating value and refused.
  if (!found->is_number_integer()) {
    _error = Path(key) + ": expected a whole number";
    return;
  }
  value = found->get<int>();
}

void JsonFields::Read(const char* key, bool& value) {
  if (const auto* found = Find(key, nlohmann::json::value_t::boolean, "true or false")) value = found->get<bool>();
}

void JsonFields::Read(const char* key, std::span<float> values) {
  const auto* found = Find(key, nlohmann::json::value_t::array, "an array");
  if (!found) return;
  if (found->size() != values.size() ||
      !std::all_of(found->begin(), found->end(), [](auto& v) { return v.is_number(); })) {
    _error = Path(key) + ": expected " + std::to_string(values.size()) + " numbers";
    return;
  }
  // Values are replaced one at a time, so a number out of range leaves the earlier ones already
  // changed.
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto f = AsFloat((*found)[i]);
    if (!f) {
      _error = Path(key) + ": number out of range";
      return;
    }
    values[i] = *f;
  }
}

void JsonFields::Read(const char* key, std::span<int> values) {
  const auto* found = Find(key, nlohmann::json::value_t::array, "an array");
  if (!found) return;
  if (found->size() != values.size() ||
      !std::all_of(found->begin(), found->end(), [](auto& v) { return v.is_number_integer(); })) {
    _error = Path(key) + ": expected " + std::to_string(values.size()) + " whole numbers";
    return;
  }
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = (*found)[i].get<int>();
}

void JsonFields::ReadObject(const char* key, const std::function<void(JsonFields&)>& read) {
  const auto* found = Find(key, nlohmann::json::value_t::object, "an object");
  if (!found) return;
  // The path grows with each level: "speed" inside "backBone" is reported as "backBone.speed".
  JsonFields nested(*found, Path(key), _error);
  read(nested);
  nested.Finish();
}

void JsonFields::Finish() {
  // After a failure the remaining keys were never looked up, and would wrongly be called unknown.
  if (!Ok() || !_object.is_object()) return;
  for (const auto& [key, value] : _object.items()) {
    if (key.starts_with("_")) continue;
    if (std::find(_read.begin(), _read.end(), key) == _read.end()) {
      _error = Path(key.c_str()) + ": unknown field";
      return;
    }
  }
}

void ReadCurve(JsonFields& fields, const char* key, engine::AnimationCurve& curve) {
  // Read into a separate list, so an absent or empty array leaves the caller's curve as it was.
  std::vector<engine::Keyframe> keys;
  fields.ReadList<engine::Keyframe>(key, keys, [](JsonFields& item, engine::Keyframe& keyframe) {
    item.Read("time", keyframe.time);
    item.Read("value", keyframe.value);
    item.Read("inTangent", keyframe.inTangent);
    item.Read("outTangent", keyframe.outTangent);
  });
  if (fields.Ok() && !keys.empty()) curve = engine::AnimationCurve(std::move(keys));
}

std::optional<nlohmann::json> LoadJsonFile(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << file.rdbuf();
  // The last argument turns exceptions off; a syntax error then comes back as a discarded value.
  auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) {
    error = path + ": not valid JSON";
    return std::nullopt;
  }
  return json;
}

}  // namespace Ryzo::Scripts::Levels::detail
