#pragma once
// Arrays to and from JSON text, wrapped as {"items": [...]} so a top-level array round-trips through
// readers that only take objects. Elements convert through nlohmann's to_json/from_json for T.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Vel_Package {

template <class T>
struct Wrapper {
  std::vector<T> items;
};

class VelJSonHelper {
 public:
  // The "items" array of json; none when the text is not JSON, has no "items" array, or an element does
  // not convert to T.
  template <class T>
  static std::optional<std::vector<T>> FromJson(std::string_view json) {
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) return std::nullopt;
    auto items = parsed.find("items");
    if (items == parsed.end() || !items->is_array()) return std::nullopt;
    try {
      return items->get<std::vector<T>>();
    } catch (const nlohmann::json::exception&) {
      return std::nullopt;
    }
  }

  template <class T>
  static std::string ToJson(std::span<const T> array) {
    nlohmann::json wrapper = nlohmann::json::object();
    wrapper["items"] = nlohmann::json(std::vector<T>(array.begin(), array.end()));
    return wrapper.dump();
  }
  template <class T>
  static std::string ToJson(const std::vector<T>& array) {
    return ToJson(std::span<const T>(array));
  }
};

}  // namespace Vel_Package
