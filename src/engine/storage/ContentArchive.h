#pragma once
// A song's content archive: a zip file holding its beat-map text and its audio. Entries are read into
// memory by name only; nothing is ever extracted to a path built from an entry's name, since downloaded
// archives are outside input. An entry declaring more than the size limit is refused before inflating.
// Open and LoadAll block; OpenAsync and LoadAllAsync run them on a worker (see BackgroundLoads).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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

class ContentArchive : public std::enable_shared_from_this<ContentArchive> {
 public:
  static constexpr std::uint64_t kDefaultEntryLimitBytes = 200ull << 20;

  using OpenLoad = AsyncLoad<std::shared_ptr<ContentArchive>>;
  using AssetsLoad = AsyncLoad<std::vector<Asset>>;

  // Null with error set when the file is missing, not a zip, or damaged.
  static std::shared_ptr<ContentArchive> Open(const std::filesystem::path& file, std::string& error);
  static std::shared_ptr<OpenLoad> OpenAsync(std::filesystem::path file, std::function<void(OpenLoad&)> onDone = {});

  ~ContentArchive();
  ContentArchive(const ContentArchive&) = delete;
  ContentArchive& operator=(const ContentArchive&) = delete;

  const std::filesystem::path& File() const { return _file; }
  // Files only, in archive order; folders are left out.
  const std::vector<ArchiveEntry>& Entries() const { return _entries; }

  // Per entry, in inflated bytes.
  void SetEntryLimit(std::uint64_t bytes) { _entryLimit = bytes; }
  std::uint64_t EntryLimit() const { return _entryLimit; }

  // The whole entry, checked against its CRC; none with error set otherwise. Thread-safe.
  std::optional<Bytes> Read(std::string_view name, std::string* error = nullptr) const;

  // Every entry decoded by its extension (AssetTypes), in archive order. Fails whole on the first entry
  // that cannot be read. progress (0..1, by inflated bytes) may be absent.
  std::optional<std::vector<Asset>> LoadAll(std::string& error, const std::function<void(float)>& progress = {}) const;
  std::shared_ptr<AssetsLoad> LoadAllAsync(std::function<void(AssetsLoad&)> onDone = {});

 private:
  ContentArchive(std::filesystem::path file, zip* archive);
  std::optional<Bytes> ReadIndex(std::uint64_t index, const ArchiveEntry& entry, std::string& error) const;

  std::filesystem::path _file;
  zip* _archive = nullptr;
  std::vector<ArchiveEntry> _entries;
  std::vector<std::uint64_t> _indices;  // zip index of each entry
  std::uint64_t _entryLimit = kDefaultEntryLimitBytes;
  mutable std::mutex _mutex;  // libzip handles are not safe to share between threads
};

}  // namespace engine
