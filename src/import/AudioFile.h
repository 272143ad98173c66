#pragma once
// Reading a player's audio file through libsndfile: every format it knows (Ogg Vorbis, Opus, FLAC, WAV,
// MP3, ...), its samples as float frames and the names in its tags.
#include <filesystem>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace Ryzo::Scripts::Import {

// Interleaved float frames at their own rate.
struct AudioTrack {
  int rate = 0;      // frames per second
  int channels = 0;  // 1 or more
  std::vector<float> samples;  // frames * channels values, -1 to 1

  std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  double Seconds() const { return rate > 0 ? static_cast<double>(Frames()) / rate : 0.0; }
  // The channels averaged into one.
  std::vector<float> Mono() const;
};

struct AudioTags {
  std::string title;   // empty when the file carries none
  std::string artist;  // empty when the file carries none
};

// The whole file decoded, or a one-line reason it is not audio libsndfile can read.
std::variant<AudioTrack, std::string> ReadAudioFile(const std::filesystem::path& file);
// The title and artist strings of the file's tags; both empty when it has none or cannot be opened.
AudioTags ReadAudioTags(const std::filesystem::path& file);
// True for a name libsndfile may read, by its extension (folders are searched for these).
bool HasAudioExtension(const std::filesystem::path& file);
// Writes the track as Ogg Vorbis (quality 0 to 1), replacing nothing: false with the reason in error.
bool WriteOggFile(const std::filesystem::path& file, const AudioTrack& track, double quality, std::string& error);

}  // namespace Ryzo::Scripts::Import
