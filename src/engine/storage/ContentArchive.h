#pragma once
// A song's content archive: a zip file holding its beat-map text and its audio. Entries are read into
// memory by name only; nothing is ever extracted to a path built from an entry's name, since downloaded
// archives are outside input. An archive with more files or more inflated bytes than its limits is
// refused when it opens, an entry declaring more than the entry limit before it inflates, and an entry
// never inflates past what it declares. Open and LoadAll block; OpenAsync and LoadAllAsync run them on a
// worker (see BackgroundLoads).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/Asset.h"
#include "engine/storage/BackgroundLoads.h"

struct zip;

namespace engine {

struct ArchiveEntry {
  std::string name;                  // as stored, "/"-separated
  std::uint64_t size = 0;            // bytes once inflated, as the archive declares it
  std::uint64_t compressedSize = 0;  // bytes in the file
};

// What one archive may hold. A song needs a beat map and one audio file, the audio at most some tens of
// minutes long; the rest is room for a few extras.
struct ArchiveLimits {
  std::size_t files = 16;
  std::uint64_t entryBytes = 200ull << 20;  // inflated, one entry
  std::uint64_t totalBytes = 256ull << 20;  // inflated, all entries together
};

// One asset type a load asks for: the first entry with an extension the type reads.
struct WantedAsset {
  std::span<const std::string_view> extensions;
  AssetTypes::Decoder decode = nullptr;

  template <class T>
  static WantedAsset Of() {
    return {AssetLoader<T>::Extensions(), &AssetTypes::DecodeAs<T>};
  }
};

class ContentArchive : public std::enable_shared_from_this<ContentArchive> {
 public:
  using OpenLoad = AsyncLoad<std::shared_ptr<ContentArchive>>;
  using AssetsLoad = AsyncLoad<std::vector<Asset>>;

  // Null with error set when the file is missing, not a zip, damaged, or beyond the limits.
  static std::shared_ptr<ContentArchive> Open(const std::filesystem::path& file, std::string& error,
                                              const ArchiveLimits& limits = {});
  static std::shared_ptr<OpenLoad> OpenAsync(std::filesystem::path file, std::function<void(OpenLoad&)> onDone = {},
                                             ArchiveLimits limits = {});

  ~ContentArchive();
  ContentArchive(const ContentArchive&) = delete;
  ContentArchive& operator=(const ContentArchive&) = delete;

  const std::filesystem::path& File() const { return _file; }
  // Files only, in archive order; folders are left out.
  const std::vector<ArchiveEntry>& Entries() const { return _entries; }

  // The whole entry, checked against its CRC; none with error set otherwise. Thread-safe.
  std::optional<Bytes> Read(std::string_view name, std::string* error = nullptr) const;

  // With nothing wanted, every entry decoded by its extension (AssetTypes), in archive order. Otherwise
  // the first entry of each wanted type, in the order wanted; no other entry is read, and a type the
  // archive lacks is left out. Fails whole on the first entry that cannot be read or decoded. progress
  // (0..1, by inflated bytes) may be absent.
  std::optional<std::vector<Asset>> LoadAll(std::string& error, const std::function<void(float)>& progress = {},
                                            std::span<const WantedAsset> wanted = {}) const;
  std::shared_ptr<AssetsLoad> LoadAllAsync(std::function<void(AssetsLoad&)> onDone = {},
                                           std::vector<WantedAsset> wanted = {});

 private:
  ContentArchive(std::filesystem::path file, zip* archive, const ArchiveLimits& limits);
  // Where each load reads from: the entries to read and how to decode each (null: by extension).
  std::vector<std::pair<std::size_t, AssetTypes::Decoder>> Chosen(std::span<const WantedAsset> wanted) const;
  std::optional<Bytes> ReadIndex(std::uint64_t index, const ArchiveEntry& entry, std::string& error) const;

  std::filesystem::path _file;
  zip* _archive = nullptr;
  std::vector<ArchiveEntry> _entries;
  std::vector<std::uint64_t> _indices;  // zip index of each entry
  ArchiveLimits _limits;
  mutable std::mutex _mutex;  // libzip handles are not safe to share between threads
};

}  // namespace engine
