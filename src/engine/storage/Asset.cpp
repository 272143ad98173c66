/*
 * Turns file bytes into typed assets through one process-wide table from lower-case extension to
 * decoder. AssetTypes::Decode looks the extension up and runs the decoder it finds, or wraps the
 * bytes as they are when there is none. Registration takes the table's lock exclusively and
 * lookups share it, so several workers can look up at once.
 */
#include "engine/storage/Asset.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <shared_mutex>

#include "engine/storage/AudioAsset.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 3> kTextExtensions{".txt", ".json", ".csv"};
constexpr std::array<std::string_view, 1> kExactPath{""};
constexpr std::array<std::string_view, 1> kJsonExtensions{".json"};

std::string Lower(std::string_view text) {
  std::string out(text);
  // Taken as unsigned char because std::tolower is undefined for the negative values a plain char
  // can hold.
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

struct Registry {
  std::shared_mutex mutex;
  std::map<std::string, AssetTypes::Decoder> decoders;
};

Registry& TheRegistry() {
  // Never destroyed: a worker may still decode while statics are torn down at exit.
  static Registry* registry = [] {
    auto* created = new Registry;
    // Written to the map directly: Add would call TheRegistry again while this static is still
    // being initialised.
    for (std::string_view extension : kTextExtensions)
      created->decoders[std::string(extension)] = &AssetTypes::DecodeAs<TextAsset>;
    for (std::string_view extension : AssetLoader<ClipAsset>::Extensions())
      created->decoders[std::string(extension)] = &AssetTypes::DecodeAs<ClipAsset>;
    return created;
  }();
  return *registry;
}

}  // namespace

// Only the last extension goes: "Music/a.b.ogg" gives "a.b".
std::string AssetSource::Name() const { return std::filesystem::path(path).stem().string(); }

std::span<const std::string_view> AssetLoader<TextAsset>::Extensions() { return kTextExtensions; }

std::optional<TextAsset> AssetLoader<TextAsset>::Decode(const AssetSource& source, std::string&) {
  return TextAsset{source.Name(), std::string(source.bytes.begin(), source.bytes.end())};
}

std::span<const std::string_view> AssetLoader<Bytes>::Extensions() { return kExactPath; }

std::optional<Bytes> AssetLoader<Bytes>::Decode(const AssetSource& source, std::string&) {
  return Bytes(source.bytes.begin(), source.bytes.end());
}

std::span<const std::string_view> AssetLoader<nlohmann::json>::Extensions() { return kJsonExtensions; }

std::optional<nlohmann::json> AssetLoader<nlohmann::json>::Decode(const AssetSource& source, std::string& error) {
  try {
    return nlohmann::json::parse(source.bytes.begin(), source.bytes.end());
  } catch (const nlohmann::json::exception& e) {
    error = std::string("not valid JSON: ") + e.what();
    return std::nullopt;
  }
}

void AssetTypes::Add(std::string_view extension, Decoder decoder) {
  Registry& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  registry.decoders[Lower(extension)] = decoder;
}

std::optional<Asset> AssetTypes::Decode(std::string_view path, Bytes bytes, std::string& error) {
  Registry& registry = TheRegistry();
  Decoder decoder = nullptr;
  {
    // Held for the lookup alone, so a long decode does not keep a registration waiting.
    std::shared_lock lock(registry.mutex);
    auto found = registry.decoders.find(Lower(std::filesystem::path(path).extension().string()));
    if (found != registry.decoders.end()) decoder = found->second;
  }
  // The source only views bytes, which die with this call, so a decoder copies whatever its asset
  // keeps.
  if (decoder) return decoder(AssetSource{path, bytes}, error);
  return Asset(std::string(path), std::make_shared<const Bytes>(std::move(bytes)), typeid(Bytes));
}

}  // namespace engine
