/*
 * Opens a zip read-only, checks its entry list against the limits, then reads entries into memory
 * and decodes them. Open fills _entries and _indices in step, and they stay unchanged afterwards.
 * Read and LoadAll both fetch through ReadIndex, which holds the mutex while it uses the libzip
 * handle. The async forms run the same blocking calls on a worker. Failures come back as an empty
 * result with a text saying why.
 */
#include "engine/storage/ContentArchive.h"

#include <zip.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // Copied before zip_error_fini, which frees the text libzip hands out.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// Lower case, with its dot, as AssetTypes matches it.
std::string LowerExtension(std::string_view name) {
  std::string extension = fs::path(name).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

ContentArchive::ContentArchive(fs::path file, zip* archive, const ArchiveLimits& limits)
    : _file(std::move(file)), _archive(archive), _limits(limits) {}

ContentArchive::~ContentArchive() {
  // Closes the handle without writing anything back to the file.
  if (_archive) zip_discard(_archive);
}

std::shared_ptr<ContentArchive> ContentArchive::Open(const fs::path& file, std::string& error,
                                                     const ArchiveLimits& limits) {
  if (!Files::Exists(file)) {
    error = "no archive at " + file.string();
    return nullptr;
  }
  int code = 0;
  // CHECKCONS: a truncated download must fail here, not half-way through a song.
  zip* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive) {
    error = file.filename().string() + " is not a readable archive: " + ZipErrorText(code);
    return nullptr;
  }
  // From here the object owns the handle, so each early return below also closes it.
  std::shared_ptr<ContentArchive> opened(new ContentArchive(file, archive, limits));
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
      error = file.filename().string() + " has an unreadable entry: " + zip_strerror(archive);
      return nullptr;
    }
    std::string name = stat.name;
    // Folder entries end in a slash and are skipped, so list positions and zip indices can differ:
    // for "a/" then "a/x.ogg", _entries[0] is the song and _indices[0] is 1.
    if (name.empty() || name.back() == '/') continue;
    // Tested before adding: with a limit of 16, the 16th file is accepted and the 17th refuses the
    // archive. Folders do not count.
    if (opened->_entries.size() == limits.files) {
      error = file.filename().string() + " holds more than " + std::to_string(limits.files) + " files";
      return nullptr;
    }
    opened->_entries.push_back({name, stat.size, stat.comp_size});
    opened->_indices.push_back(static_cast<std::uint64_t>(i));
    // Declared sizes bind: no entry is ever read past what it declares.
    total += std::min<std::uint64_t>(stat.size, limits.totalBytes + 1);
    // Each size is capped at one over the limit before it is added, so a huge declared size cannot
    // wrap the sum. With the default limit of 268435456, an entry declaring 2^64 - 1 adds
    // 268435457 and is refused; a total exactly at the limit passes.
    if (total > limits.totalBytes) {
      error = file.filename().string() + " inflates to more than the limit of " + std::to_string(limits.totalBytes) +
              " bytes";
      return nullptr;
    }
  }
  return opened;
}

std::shared_ptr<ContentArchive::OpenLoad> ContentArchive::OpenAsync(fs::path file,
                                                                    std::function<void(OpenLoad&)> onDone,
                                                                    ArchiveLimits limits) {
  return BackgroundLoads::Start<std::shared_ptr<ContentArchive>>(
      [file = std::move(file), limits](LoadHandle&,
                                       std::string& error) -> std::optional<std::shared_ptr<ContentArchive>> {
        auto archive = Open(file, error, limits);
        // A null archive becomes an empty result, so a Result() that is set holds a real archive.
        if (!archive) return std::nullopt;
        return archive;
      },
      std::move(onDone));
}

std::optional<Bytes> ContentArchive::Read(std::string_view name, std::string* error) const {
  std::string problem;
  for (size_t i = 0; i < _entries.size(); ++i) {
    // Names match exactly, case included, and the first match decides: a later entry of the same
    // name is not tried, even if this one fails.
    if (_entries[i].name != name) continue;
    auto data = ReadIndex(_indices[i], _entries[i], problem);
    if (!data && error) *error = problem;
    return data;
  }
  if (error) *error = "no entry named " + std::string(name);
  return std::nullopt;
}

std::optional<Bytes> ContentArchive::ReadIndex(std::uint64_t index, const ArchiveEntry& entry,
                                               std::string& error) const {
  // Comes before the buffer is allocated, so an oversized declaration costs no memory.
  if (entry.size > _limits.entryBytes) {
    error = entry.name + " declares " + std::to_string(entry.size) + " bytes, over the limit of " +
            std::to_string(_limits.entryBytes);
    return std::nullopt;
  }
  // Held until return, as opening, reading and fetching error texts all go through the one shared
  // handle.
  std::lock_guard lock(_mutex);
  zip_file_t* file = zip_fopen_index(_archive, index, 0);
  if (!file) {
    error = "cannot open " + entry.name + ": " + zip_strerror(_archive);
    return std::nullopt;
  }
  Bytes data(static_cast<size_t>(entry.size));
  zip_int64_t got = data.empty() ? 0 : zip_fread(file, data.data(), data.size());
  // One byte more must not be there: the declared size is what the limit was checked against.
  std::uint8_t extra = 0;
  // Tried only after a full read. An entry declaring 10 bytes but holding 11 gives got = 10 and
  // more = 1, and is refused below. The extra read also takes libzip to the entry's end, where the
  // CRC is compared.
  zip_int64_t more = got == static_cast<zip_int64_t>(data.size()) ? zip_fread(file, &extra, 1) : 0;
  // Copied now because zip_fclose frees the file's error state.
  std::string fileError = zip_file_strerror(file);
  zip_fclose(file);
  if (got < 0 || more < 0) {
    error = entry.name + " is damaged: " + fileError;
    return std::nullopt;
  }
  // Catches both directions: fewer bytes than declared, or at least one more.
  if (got != static_cast<zip_int64_t>(data.size()) || more != 0) {
    error = entry.name + " does not hold the size it declares";
    return std::nullopt;
  }
  return data;
}

// Pairs positions in _entries with decoders, in the order wanted. For entries "song.ogg" and
// "map.txt", wanting text and then a clip gives positions 1 and 0. Two wanted types that share an
// extension can pick the same entry.
std::vector<std::pair<std::size_t, AssetTypes::Decoder>> ContentArchive::Chosen(
    std::span<const WantedAsset> wanted) const {
  std::vector<std::pair<std::size_t, AssetTypes::Decoder>> chosen;
  if (wanted.empty()) {
    for (std::size_t i = 0; i < _entries.size(); ++i) chosen.emplace_back(i, nullptr);
    return chosen;
  }
  for (const WantedAsset& want : wanted) {
    const auto found = std::find_if(_entries.begin(), _entries.end(), [&](const ArchiveEntry& entry) {
      // Only the entry's side is lowered, so "SONG.OGG" matches ".ogg", while wanted extensions
      // must already be lower case.
      const std::string extension = LowerExtension(entry.name);
      return std::find(want.extensions.begin(), want.extensions.end(), extension) != want.extensions.end();
    });
    if (found != _entries.end()) chosen.emplace_back(static_cast<std::size_t>(found - _entries.begin()), want.decode);
  }
  return chosen;
}

std::optional<std::vector<Asset>> ContentArchive::LoadAll(std::string& error,
                                                          const std::function<void(float)>& progress,
                                                          std::span<const WantedAsset> wanted) const {
  const auto chosen = Chosen(wanted);
  std::uint64_t total = 0;
  // Counts the chosen entries alone, so progress still reaches 1 when others are left out.
  for (const auto& [i, decode] : chosen) total += _entries[i].size;
  std::uint64_t done = 0;
  std::vector<Asset> assets;
  for (const auto& [i, decode] : chosen) {
    const ArchiveEntry& entry = _entries[i];
    auto data = ReadIndex(_indices[i], entry, error);
    if (!data) return std::nullopt;
    std::string problem;
    // A given decoder only views data, which is freed at the end of this pass; the lookup by
    // extension takes the buffer over instead.
    auto asset = decode ? decode(AssetSource{entry.name, *data}, problem)
                        : AssetTypes::Decode(entry.name, std::move(*data), problem);
    if (!asset) {
      error = entry.name + ": " + (problem.empty() ? "cannot be decoded" : problem);
      return std::nullopt;
    }
    assets.push_back(std::move(*asset));
    done += entry.size;
    // Reported once an entry is decoded, not during its read: sizes 30 and 10 give 0.75 and then
    // 1. If all chosen entries are empty nothing is reported, which avoids dividing by zero.
    if (progress && total > 0) progress(static_cast<float>(static_cast<double>(done) / static_cast<double>(total)));
  }
  return assets;
}

std::shared_ptr<ContentArchive::AssetsLoad> ContentArchive::LoadAllAsync(std::function<void(AssetsLoad&)> onDone,
                                                                         std::vector<WantedAsset> wanted) {
  // The captured shared pointer keeps the archive open until the worker is finished, even if the
  // caller lets go of it. This needs an archive already held by a shared_ptr, as Open returns it.
  return BackgroundLoads::Start<std::vector<Asset>>(
      [self = shared_from_this(), wanted = std::move(wanted)](LoadHandle& load, std::string& error) {
        return self->LoadAll(
            error, [&load](float p) { load.SetProgress(p); }, wanted);
      },
      std::move(onDone));
}

}  // namespace engine
