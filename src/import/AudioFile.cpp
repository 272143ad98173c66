/*
 * Reads, tags and writes audio files through libsndfile. Each function opens its file through
 * Open, and the returned handle closes it on every way out. Lengths are counted in frames while
 * samples are stored as single values, so offsets into the samples are multiplied by the channel
 * count.
 */
#include "import/AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace Ryzo::Scripts::Import {
namespace {

// unique_ptr does not call its deleter on null, so a failed open needs no extra care.
struct CloseFile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using FileHandle = std::unique_ptr<SNDFILE, CloseFile>;

FileHandle Open(const std::filesystem::path& file, int mode, SF_INFO& info) {
  return FileHandle(sf_open(file.c_str(), mode, &info));
}

}  // namespace

// A stereo frame of 0.5 and -0.1 becomes 0.2. With no channels Frames() is 0, so the loop is
// skipped and the result is empty.
std::vector<float> AudioTrack::Mono() const {
  const std::size_t frames = Frames();
  if (channels == 1) return samples;
  std::vector<float> mono(frames);
  const float scale = 1.0f / static_cast<float>(channels);
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
    mono[f] = sum * scale;
  }
  return mono;
}

std::variant<AudioTrack, std::string> ReadAudioFile(const std::filesystem::path& file) {
  // libsndfile expects the format field to be zero when it opens a file for reading, hence the
  // braces.
  SF_INFO info{};
  FileHandle handle = Open(file, SFM_READ, info);
  // There is no handle to ask after a failed open, so null asks for the library's last open error.
  if (!handle) return std::string("not audio that can be read (") + sf_strerror(nullptr) + ")";
  if (info.channels < 1 || info.samplerate < 1) return std::string("no channels or no sample rate");
  AudioTrack track{.rate = info.samplerate, .channels = info.channels};
  // Some formats (MP3, Opus) report no length or an estimate: read in chunks until the end.
  constexpr sf_count_t kChunkFrames = 1 << 16;
  // The reported length only sizes the reservation. A missing or absurd one skips it and the file
  // is still read.
  if (info.frames > 0 && info.frames < (sf_count_t{1} << 31))
    track.samples.reserve(static_cast<std::size_t>(info.frames * info.channels));
  std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames * info.channels));
  while (true) {
    const sf_count_t read = sf_readf_float(handle.get(), chunk.data(), kChunkFrames);
    if (read <= 0) break;
    // The last chunk is usually short, so only what was read is copied: 1000 stereo frames add
    // 2000 values.
    track.samples.insert(track.samples.end(), chunk.begin(), chunk.begin() + read * info.channels);
  }
  // Reading stops the same way at the end and on an error; this tells them apart. Damaged audio
  // gives up the part already decoded.
  if (sf_error(handle.get()) != SF_ERR_NO_ERROR) return std::string("damaged audio (") + sf_strerror(handle.get()) + ")";
  return track;
}

AudioTags ReadAudioTags(const std::filesystem::path& file) {
  SF_INFO info{};
  FileHandle handle = Open(file, SFM_READ, info);
  AudioTags tags;
  if (!handle) return tags;
  // A missing tag comes back as null. The text belongs to the handle, so it is copied before the
  // file closes.
  if (const char* title = sf_get_string(handle.get(), SF_STR_TITLE)) tags.title = title;
  if (const char* artist = sf_get_string(handle.get(), SF_STR_ARTIST)) tags.artist = artist;
  return tags;
}

bool HasAudioExtension(const std::filesystem::path& file) {
  static constexpr std::array kExtensions{".ogg", ".oga", ".opus", ".flac", ".wav", ".mp3", ".aif", ".aiff", ".au"};
  std::string extension = file.extension().string();
  // Makes "Song.MP3" match ".mp3". The unsigned char matters because tolower is undefined for
  // negative values other than EOF.
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::ranges::find(kExtensions, extension) != kExtensions.end();
}

bool WriteOggFile(const std::filesystem::path& file, const AudioTrack& track, double quality, std::string& error) {
  SF_INFO info{.samplerate = track.rate, .channels = track.channels, .format = SF_FORMAT_OGG | SF_FORMAT_VORBIS};
  FileHandle handle = Open(file, SFM_WRITE, info);
  if (!handle) {
    error = std::string("cannot write ") + file.filename().string() + " (" + sf_strerror(nullptr) + ")";
    return false;
  }
  // The quality has to be set before the first samples are written.
  sf_command(handle.get(), SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  // The Vorbis encoder takes a song in chunks; one call with all of it overruns its buffers.
  constexpr sf_count_t kChunkFrames = 8192;
  const auto frames = static_cast<sf_count_t>(track.Frames());
  for (sf_count_t at = 0; at < frames; at += kChunkFrames) {
    // 20000 frames go out as 8192, 8192 and 3616.
    const sf_count_t count = std::min(kChunkFrames, frames - at);
    // Fewer frames written than asked for counts as failure, and the file is left as far as it
    // got.
    if (sf_writef_float(handle.get(), track.samples.data() + at * track.channels, count) != count) {
      error = std::string("cannot write ") + file.filename().string() + " (" + sf_strerror(handle.get()) + ")";
      return false;
    }
  }
  return true;
}

}  // namespace Ryzo::Scripts::Import
