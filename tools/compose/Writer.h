#pragma once
// Output files: Ogg Vorbis through libsndfile, zip content archives through libzip, atomic replaces.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Synth.h"

namespace compose {

using Bytes = std::vector<unsigned char>;

// Frames [from, to) of `bus` as Ogg Vorbis at the given quality (0 to 1); empty with `error` set on failure.
Bytes EncodeOgg(const Bus& bus, size_t from, size_t to, double quality, std::string& error);

// Decodes Ogg Vorbis written by EncodeOgg, to check what a player will hear.
std::optional<Bus> DecodeOgg(const Bytes& ogg);

// Mono 16-bit WAV in memory; empty with `error` set on failure.
Bytes EncodeMonoWav(std::span<const float> samples, std::string& error);

// 16-bit WAV, for listening to a song outside the game.
bool WriteWav(const std::filesystem::path& file, const Bus& bus, std::string& error);

// Writes next to the target and renames over it, so a reader never sees half a file.
bool WriteFileAtomic(const std::filesystem::path& file, const void* data, size_t size, std::string& error);

struct ArchiveEntry {
  std::string name;
  const Bytes* data = nullptr;
  bool compress = true;
};
bool WriteArchive(const std::filesystem::path& file, const std::vector<ArchiveEntry>& entries, std::string& error);

}  // namespace compose
