/*
 * Collects the JSON data assets from a replaceable source, or from the built-in resources while
 * that source is empty, and picks out those of one type. The source is a single process-wide
 * function, called again for each lookup, so no asset is cached here.
 */
#include "toolkit/detail/DataAssets.h"

#include <filesystem>

#include "engine/storage/Resources.h"

namespace Vel_Package::detail {
namespace {

// Like the resources' own load of everything: the root and its folders.
std::vector<DataAsset> BuiltInRootAssets() {
  std::vector<DataAsset> assets;
  for (auto& loaded : engine::Resources::LoadAll<nlohmann::json>("")) {
    assets.push_back({std::move(loaded.name), std::move(loaded.asset)});
  }
  return assets;
}

DataAssetSource& Source() {
  static DataAssetSource source;
  return source;
}

}  // namespace

DataAssetSource SetDataAssetSource(DataAssetSource source) {
  DataAssetSource previous = std::move(Source());
  Source() = std::move(source);
  return previous;
}

std::vector<nlohmann::json> DataAssetsOfType(std::string_view typeName) {
  std::vector<DataAsset> assets = Source() ? Source()() : BuiltInRootAssets();
  std::vector<nlohmann::json> found;
  for (auto& asset : assets) {
    const auto type = asset.json.is_object() ? asset.json.find("type") : asset.json.end();
    // A "type" member decides alone, even when it is not a string: HopConfigFields.json holding
    // {"type": "Other"} does not match HopConfigFields.
    const bool typed = asset.json.is_object() && type != asset.json.end();
    const bool matches = typed ? type->is_string() && type->get_ref<const std::string&>() == typeName
                               : asset.name == typeName;
    if (matches) found.push_back(std::move(asset.json));
  }
  return found;
}

}  // namespace Vel_Package::detail
