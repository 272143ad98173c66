#include "engine/storage/ContentArchive.h"

#include <zip.h>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

ContentArchive::ContentArchive(fs::path file, zip* archive) : _file(std::move(file)), _archive(archive) {}

ContentArchive::~ContentArchive() {
  if (_archive) zip_discard(_archive);
}

std::shared_ptr<ContentArchive> ContentArchive::Open(const fs::path& file, std::string& error) {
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
  std::shared_ptr<ContentArchive> opened(new ContentArchive(file, archive));
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
      error = file.filename().string() + " has an unreadable entry: " + zip_strerror(archive);
      return nullptr;
    }
    std::string name = stat.name;
    if (name.empty() || name.back() == '/') continue;
    opened->_entries.push_back({name, stat.size, stat.comp_size});
    opened->_indices.push_back(static_cast<std::uint64_t>(i));
  }
  return opened;
}

std::shared_ptr<ContentArchive::OpenLoad> ContentArchive::OpenAsync(fs::path file,
                                                                    std::function<void(OpenLoad&)> onDone) {
  return BackgroundLoads::Start<std::shared_ptr<ContentArchive>>(
      [file = std::move(file)](LoadHandle&, std::string& error) -> std::optional<std::shared_ptr<ContentArchive>> {
        auto archive = Open(file, error);
        if (!archive) return std::nullopt;
        return archive;
      },
      std::move(onDone));
}

std::optional<Bytes> ContentArchive::Read(std::string_view name, std::string* error) const {
  std::string problem;
  for (size_t i = 0; i < _entries.size(); ++i) {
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
  if (entry.size > _entryLimit) {
    error = entry.name + " declares " + std::to_string(entry.size) + " bytes, over the limit of " +
            std::to_string(_entryLimit);
    return std::nullopt;
  }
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
  zip_int64_t more = got == static_cast<zip_int64_t>(data.size()) ? zip_fread(file, &extra, 1) : 0;
  std::string fileError = zip_file_strerror(file);
  zip_fclose(file);
  if (got < 0 || more < 0) {
    error = entry.name + " is damaged: " + fileError;
    return std::nullopt;
  }
  if (got != static_cast<zip_int64_t>(data.size()) || more != 0) {
    error = entry.name + " does not hold the size it declares";
    return std::nullopt;
  }
  return data;
}

std::optional<std::vector<Asset>> ContentArchive::LoadAll(std::string& error,
                                                          const std::function<void(float)>& progress) const {
  std::uint64_t total = 0;
  for (const ArchiveEntry& entry : _entries) total += entry.size;
  std::uint64_t done = 0;
  std::vector<Asset> assets;
  for (size_t i = 0; i < _entries.size(); ++i) {
    auto data = ReadIndex(_indices[i], _entries[i], error);
    if (!data) return std::nullopt;
    std::string problem;
    auto asset = AssetTypes::Decode(_entries[i].name, std::move(*data), problem);
    if (!asset) {
      error = _entries[i].name + ": " + (problem.empty() ? "cannot be decoded" : problem);
      return std::nullopt;
    }
    assets.push_back(std::move(*asset));
    done += _entries[i].size;
    if (progress && total > 0) progress(static_cast<float>(static_cast<double>(done) / static_cast<double>(total)));
  }
  return assets;
}

std::shared_ptr<ContentArchive::AssetsLoad> ContentArchive::LoadAllAsync(std::function<void(AssetsLoad&)> onDone) {
  return BackgroundLoads::Start<std::vector<Asset>>(
      [self = shared_from_this()](LoadHandle& load, std::string& error) {
        return self->LoadAll(error, [&load](float p) { load.SetProgress(p); });
      },
      std::move(onDone));
}

}  // namespace engine
