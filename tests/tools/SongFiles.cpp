/*
 * Joins each song description in the source tree with its recipe and loads a song's beat map and
 * audio from the build tree. LoadVersion reads the text and the Ogg bytes as plain files for a
 * built-in song or through ReadArchive for the others, then passes the bytes to DecodeAudio, which
 * lets libsndfile read them from memory through the Reader callbacks. A load that fails leaves its
 * reason in Version::problem. The song list and the loaded versions live in function-local
 * statics, so the references handed out stay valid until the process ends.
 */
#include "SongFiles.h"

#include <sndfile.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

namespace songs {
namespace fs = std::filesystem;
namespace {

// A file that cannot be opened gives an empty string, so a missing recipe ends up as JSON that
// does not parse.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct Reader {
  const std::string* bytes;
  sf_count_t pos = 0;
};
sf_count_t Length(void* u) { return static_cast<sf_count_t>(static_cast<Reader*>(u)->bytes->size()); }
sf_count_t Seek(sf_count_t offset, int whence, void* u) {
  auto* r = static_cast<Reader*>(u);
  const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? r->pos : Length(u);
  // The clamp keeps pos within 0 to the length, so Read never computes a negative count, which
  // memcpy would take as a huge size.
  r->pos = std::clamp<sf_count_t>(base + offset, 0, Length(u));
  return r->pos;
}
sf_count_t Read(void* ptr, sf_count_t count, void* u) {
  auto* r = static_cast<Reader*>(u);
  const sf_count_t n = std::min(count, Length(u) - r->pos);
  std::memcpy(ptr, r->bytes->data() + r->pos, static_cast<size_t>(n));
  r->pos += n;
  return n;
}
sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* u) { return static_cast<Reader*>(u)->pos; }

// Reads a content archive: exactly the two entries "<id>.txt" and "<id>.ogg".
std::string ReadArchive(const fs::path& file, const std::string& id, std::string& text, std::string& ogg) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
  if (!archive) return "cannot open the archive " + file.string();
  std::string problem;
  if (zip_get_num_entries(archive, 0) != 2) problem = "the archive should hold exactly two entries";
  for (auto [name, out] : {std::pair{id + ".txt", &text}, std::pair{id + ".ogg", &ogg}}) {
    zip_stat_t st;
    if (!problem.empty()) break;
    if (zip_stat(archive, name.c_str(), 0, &st) != 0) {
      problem = "the archive lacks " + name;
      break;
    }
    zip_file_t* entry = zip_fopen(archive, name.c_str(), 0);
    // zip_fread writes straight into the string, so it must have its full size first.
    out->resize(st.size);
    if (!entry || zip_fread(entry, out->data(), st.size) != static_cast<zip_int64_t>(st.size))
      problem = "cannot read " + name;
    if (entry) zip_fclose(entry);
  }
  zip_discard(archive);
  return problem;
}

}  // namespace

std::optional<Audio> DecodeAudio(const std::string& bytes) {
  Reader reader{&bytes};
  // The order is fixed by SF_VIRTUAL_IO; Length and Tell have the same signature, so swapping them
  // would still compile.
  SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
  // libsndfile wants the format field zero when it opens a file for reading.
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &reader);
  if (!file) return std::nullopt;
  Audio audio;
  audio.sampleRate = info.samplerate;
  audio.channels = info.channels;
  std::vector<float> block(4096 * static_cast<size_t>(info.channels));
  for (;;) {
    // Counts frames, not samples: frame i starts at i * channels. Mono is copied to both sides and
    // channels past the second are dropped.
    const sf_count_t n = sf_readf_float(file, block.data(), 4096);
    if (n <= 0) break;
    for (sf_count_t i = 0; i < n; ++i) {
      audio.left.push_back(block[static_cast<size_t>(i * info.channels)]);
      audio.right.push_back(block[static_cast<size_t>(i * info.channels + (info.channels > 1 ? 1 : 0))]);
    }
  }
  sf_close(file);
  return audio;
}

const std::vector<Song>& AllSongs() {
  static const std::vector<Song> songs = [] {
    std::vector<Song> out;
    const fs::path root = PH_SOURCE_ASSETS;
    for (const auto& entry : fs::directory_iterator(root / "Songs")) {
      if (entry.path().extension() != ".json") continue;
      const auto doc = nlohmann::json::parse(ReadAll(entry.path()), nullptr, false);
      if (doc.is_discarded()) continue;
      Song song;
      song.assetID = doc.value("assetID", "");
      song.songName = doc.value("songName", "");
      song.author = doc.value("author", "");
      song.musicKind = doc.value("musicKind", "");
      song.isBuiltin = doc.value("isBuiltin", false);
      song.isSpecialSong = doc.value("isSpecialSong", false);
      song.urlPathFullSong = doc.value("urlPathFullSong", "?");
      song.urlPathDemo = doc.value("urlPathDemo", "?");
      // Without a readable recipe the song stays in the list with tempo 0 and no sections.
      const auto recipe = nlohmann::json::parse(ReadAll(root / "recipes" / (song.assetID + ".json")), nullptr, false);
      if (!recipe.is_discarded()) {
        song.tempo = recipe.value("tempo", 0.0);
        for (const auto& s : recipe.value("sections", nlohmann::json::array()))
          song.sections.push_back({s.value("kind", ""), s.value("bars", 0)});
      }
      out.push_back(std::move(song));
    }
    // Directory order is unspecified; sorting gives the tests the same order on every machine.
    std::sort(out.begin(), out.end(), [](const Song& a, const Song& b) { return a.assetID < b.assetID; });
    return out;
  }();
  return songs;
}

const Song* FindSong(const std::string& assetID) {
  for (const Song& song : AllSongs()) {
    if (song.assetID == assetID) return &song;
  }
  return nullptr;
}

const Version& LoadVersion(const Song& song, bool demo) {
  static std::map<std::string, Version> cache;
  static std::mutex lock;
  // Held through the whole load, so a second caller waits instead of decoding the same file again.
  std::lock_guard guard(lock);
  const std::string id = song.assetID + (demo ? " - Demo" : "");
  auto [it, fresh] = cache.try_emplace(id);
  Version& v = it->second;
  // A failed load is cached too: later calls return the same problem without trying again.
  if (!fresh) return v;
  v.id = id;
  const fs::path build = PH_BUILD_ASSETS;
  std::string ogg;
  if (song.isBuiltin) {
    const fs::path text = build / "Music" / (id + ".txt"), audio = build / "Music" / (id + ".ogg");
    if (!fs::exists(text) || !fs::exists(audio)) {
      v.problem = "missing " + text.string() + " or its .ogg";
      return v;
    }
    v.beatMap = ReadAll(text);
    ogg = ReadAll(audio);
  } else {
    // published as "<id>.txt" although it is a zip
    v.problem = ReadArchive(build.parent_path() / "content" / (id + ".txt"), id, v.beatMap, ogg);
    if (!v.problem.empty()) return v;
  }
  auto audio = DecodeAudio(ogg);
  if (!audio) {
    v.problem = "the audio of " + id + " does not decode";
    return v;
  }
  v.audio = std::move(*audio);
  return v;
}

}  // namespace songs
