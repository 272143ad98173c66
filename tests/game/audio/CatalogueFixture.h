#pragma once
// Catalogue tests: the progress fixture with the built-in resources, frames stepped on real elapsed time
// (so download stall limits count real seconds), and helpers for songs and archives.
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "audio/FuncContentArchive.h"
#include "audio/SongDescription.h"
#include "audio/SongInfo.h"
#include "engine/storage/Resources.h"
#include "game/progress/ProgressFixture.h"

namespace audiotest {

inline std::string ContentFile(const std::string& name) {
  return testing_storage::ReadFile(std::filesystem::path(PH_BUILD_ASSETS) / ".." / "content" / name);
}
inline std::string MusicFile(const std::string& name) {
  return testing_storage::ReadFile(std::filesystem::path(PH_BUILD_ASSETS) / "Music" / name);
}

struct ZipEntry {
  std::string name;
  std::string content;
};
// The bytes of a zip holding the entries; stored ones take exactly their length plus a fixed overhead.
inline std::string Zip(const testing_storage::TestFolder& scratch, const std::vector<ZipEntry>& entries,
                       bool stored = false) {
  const auto file = scratch / "made.zip";
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const ZipEntry& entry : entries) {
    zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (stored) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  zip_close(archive);
  return testing_storage::ReadFile(file);
}

class CatalogueTest : public progresstest::ProgressTest {
 protected:
  CatalogueTest() { engine::Resources::SetRoots({PH_SOURCE_ASSETS, PH_BUILD_ASSETS}); }
  ~CatalogueTest() override { engine::Resources::SetRoots({}); }

  static std::shared_ptr<Ryzo::Scripts::Audio::SongInfo> Song(Ryzo::Scripts::Audio::SongDescription description) {
    auto song = std::make_shared<Ryzo::Scripts::Audio::SongInfo>();
    song->Initialize(description);
    return song;
  }
  static std::filesystem::path ArchiveFile(const std::string& name) {
    return std::filesystem::path(Ryzo::Scripts::Audio::FuncContentArchive::ArchiveDataPath()) / name;
  }
  void WriteArchive(const std::string& name, const std::string& bytes) {
    std::ofstream(ArchiveFile(name), std::ios::binary) << bytes;
  }

  // Steps frames by the real time that passed, until done holds or maxSeconds of real time have gone.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 20) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(maxSeconds);
    auto last = Clock::now();
    while (!done()) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const auto now = Clock::now();
      app->Step(std::max(std::chrono::duration<double>(now - last).count(), 0.001));
      last = now;
    }
    return true;
  }
  void RunFor(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    RunUntil([until] { return std::chrono::steady_clock::now() >= until; }, seconds + 1);
  }
};

}  // namespace audiotest
