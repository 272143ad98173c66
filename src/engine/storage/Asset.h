#pragma once
// Asset types and how bytes become them. A type T is loadable once AssetLoader<T> is specialised with
// the file extensions it reads and a Decode function; Decode runs on worker threads, so it must touch no
// shared state. Specialisations here: TextAsset, raw Bytes, nlohmann::json, and JsonDataLoader<T> for
// typed data assets (struct with from_json); audio clips in AudioAsset.h.
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/storage/Files.h"

namespace engine {

// What a decoder is given: the asset's path (relative, with extension; for messages and names) and bytes.
struct AssetSource {
  std::string_view path;
  std::span<const std::uint8_t> bytes;
  // The file name without folder and extension, as assets are named.
  std::string Name() const;
};

struct TextAsset {
  std::string name;
  std::string text;
};

template <class T>
struct AssetLoader;  // specialise: static std::span<const std::string_view> Extensions(); static
                     // std::optional<T> Decode(const AssetSource&, std::string& error);

template <>
struct AssetLoader<TextAsset> {
  static std::span<const std::string_view> Extensions();
  static std::optional<TextAsset> Decode(const AssetSource& source, std::string& error);
};

// Raw bytes: the path names the file exactly, extension included.
template <>
struct AssetLoader<Bytes> {
  static std::span<const std::string_view> Extensions();
  static std::optional<Bytes> Decode(const AssetSource& source, std::string& error);
};

template <>
struct AssetLoader<nlohmann::json> {
  static std::span<const std::string_view> Extensions();
  static std::optional<nlohmann::json> Decode(const AssetSource& source, std::string& error);
};

// Base for a typed JSON data asset: template <> struct engine::AssetLoader<Foo> : JsonDataLoader<Foo> {};
template <class T>
struct JsonDataLoader {
  static std::span<const std::string_view> Extensions() { return AssetLoader<nlohmann::json>::Extensions(); }
  static std::optional<T> Decode(const AssetSource& source, std::string& error) {
    auto json = AssetLoader<nlohmann::json>::Decode(source, error);
    if (!json) return std::nullopt;
    try {
      return json->template get<T>();
    } catch (const std::exception& e) {  // from_json of the game's types may throw its own
      error = e.what();
      return std::nullopt;
    }
  }
};

// A decoded asset of any registered type, as an archive hands them out.
class Asset {
 public:
  Asset(std::string path, std::shared_ptr<const void> value, std::type_index type)
      : _path(std::move(path)), _value(std::move(value)), _type(type) {}

  const std::string& Path() const { return _path; }
  std::string Name() const { return AssetSource{_path, {}}.Name(); }
  template <class T>
  bool Is() const {
    return _type == std::type_index(typeid(T));
  }
  // The value when it is a T, else null. Shared: the asset stays alive while anyone holds it.
  template <class T>
  std::shared_ptr<const T> As() const {
    return Is<T>() ? std::static_pointer_cast<const T>(_value) : nullptr;
  }

 private:
  std::string _path;
  std::shared_ptr<const void> _value;
  std::type_index _type;
};

// The first asset of type T, or null.
template <class T>
std::shared_ptr<const T> FindAsset(std::span<const Asset> assets) {
  for (const Asset& asset : assets)
    if (auto value = asset.As<T>()) return value;
  return nullptr;
}

// Which type an extension decodes to when assets come without a type asked for (archives).
class AssetTypes {
 public:
  // Later registrations win an extension. TextAsset (.txt .json .csv) and ClipAsset (.ogg .wav .flac
  // .mp3) are registered from the start.
  template <class T>
  static void Register() {
    for (std::string_view extension : AssetLoader<T>::Extensions()) Add(extension, &DecodeAs<T>);
  }

  // By extension (case-insensitive); an unknown extension yields the raw Bytes. Thread-safe.
  static std::optional<Asset> Decode(std::string_view path, Bytes bytes, std::string& error);

  using Decoder = std::optional<Asset> (*)(const AssetSource&, std::string&);
  template <class T>
  static std::optional<Asset> DecodeAs(const AssetSource& source, std::string& error) {
    auto value = AssetLoader<T>::Decode(source, error);
    if (!value) return std::nullopt;
    return Asset(std::string(source.path), std::make_shared<const T>(std::move(*value)), typeid(T));
  }

 private:
  static void Add(std::string_view extension, Decoder decoder);
};

}  // namespace engine
