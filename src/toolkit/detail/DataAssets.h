#pragma once
// The JSON data assets at the root of the built-in resources, as the scriptable singletons see them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Vel_Package::detail {

struct DataAsset {
  std::string name;  // file name without its extension
  nlohmann::json json;
};

// Every data asset under the root (its folders included), in the order the resources list them.
using DataAssetSource = std::function<std::vector<DataAsset>()>;
// Replaces where the assets come from (tests); returns the previous source. An empty source restores the
// built-in resources.
DataAssetSource SetDataAssetSource(DataAssetSource source);

// The assets of type typeName: those whose "type" member is typeName, and, without a "type" member,
// the one whose file is named typeName.
std::vector<nlohmann::json> DataAssetsOfType(std::string_view typeName);

}  // namespace Vel_Package::detail
