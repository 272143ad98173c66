/*
 * Encodes and decodes audio through libsndfile, and puts finished bytes on disk as plain files or
 * zip archives. In-memory encoding runs through a Memory object: libsndfile calls the Mem
 * functions to grow and patch its buffer, and the bytes are taken out once the encoder is closed.
 * Failures come back as an empty result or false, with a message in `error` where the function has
 * one, and library handles are released on those paths too.
 */
#include "Writer.h"

#include <sndfile.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace compose {
namespace {

// libsndfile writes the Ogg stream into memory through these callbacks.
struct Memory {
  Bytes bytes;
  // Shared by reads and writes, like a file offset. MemSeek keeps it from going negative, but it
  // may lie past the end of bytes.
  sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) { return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes.size()); }
// The offset counts from the start, the current position or the end, depending on whence. A target
// before the start is clamped to 0 rather than refused.
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<Memory*>(user);
  const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : static_cast<sf_count_t>(m->bytes.size());
  m->pos = std::max<sf_count_t>(0, base + offset);
  return m->pos;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
  auto* m = static_cast<Memory*>(user);
  // A position past the end gives zero available bytes instead of a negative count, which
  // libsndfile sees as end of file.
  const sf_count_t available = std::max<sf_count_t>(0, static_cast<sf_count_t>(m->bytes.size()) - m->pos);
  const sf_count_t n = std::min(count, available);
  if (n > 0) std::memcpy(ptr, m->bytes.data() + m->pos, static_cast<size_t>(n));
  m->pos += n;
  return n;
}
sf_count_t MemWrite(const void* ptr, sf_count_t count, void* user) {
  auto* m = static_cast<Memory*>(user);
  const size_t end = static_cast<size_t>(m->pos + count);
  // Grows only when the write passes the end, so going back to patch a header overwrites in place
  // and keeps what follows. With 100 bytes stored, 10 written at position 40 leave the size at
  // 100, while 10 at 95 make it 105.
  if (end > m->bytes.size()) m->bytes.resize(end);
  std::memcpy(m->bytes.data() + m->pos, ptr, static_cast<size_t>(count));
  m->pos += count;
  return count;
}
sf_count_t MemTell(void* user) { return static_cast<Memory*>(user)->pos; }

// An encoder writing into memory at the composer's rate; nullptr when libsndfile cannot start it.
SNDFILE* OpenMemoryWriter(Memory& memory, int channels, int format) {
  // The struct may be a local, but `memory` is passed by address and must stay put until sf_close.
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};  // copied by libsndfile
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = channels;
  info.format = format;
  return sf_open_virtual(&io, SFM_WRITE, &info, &memory);
}

}  // namespace

// The caller must keep `to` within the bus, as the samples are indexed without a check. When from
// is not below to, no audio is written.
Bytes EncodeOgg(const Bus& bus, size_t from, size_t to, double quality, std::string& error) {
  Memory memory;
  SNDFILE* file = OpenMemoryWriter(memory, 2, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  if (!file) {
    error = std::string("cannot start the Ogg encoder: ") + sf_strerror(nullptr);
    return {};
  }
  // Quality has to be set before the first samples are written, because the Vorbis encoder is
  // configured by then.
  sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  constexpr size_t kChunk = 8192;
  std::vector<float> interleaved(kChunk * 2);
  for (size_t start = from; start < to; start += kChunk) {
    // The last chunk may be short: 20000 frames go out as 8192, 8192 and 3616.
    const size_t n = std::min(kChunk, to - start);
    for (size_t i = 0; i < n; ++i) {
      interleaved[2 * i] = bus.l[start + i];
      interleaved[2 * i + 1] = bus.r[start + i];
    }
    if (sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(n)) != static_cast<sf_count_t>(n)) {
      // The message belongs to the open handle, so it is fetched before sf_close.
      error = std::string("Ogg encoding failed: ") + sf_strerror(file);
      sf_close(file);
      return {};
    }
  }
  // Closing flushes the last Ogg pages into memory.bytes, so the buffer can only be moved out
  // afterwards.
  sf_close(file);
  return std::move(memory.bytes);
}

std::optional<Bus> DecodeOgg(const Bytes& ogg) {
  // Works on a copy of the input, since the callbacks need a Memory of their own with a position
  // starting at 0.
  Memory memory{.bytes = ogg};
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
  if (!file) return std::nullopt;
  // The loop below unpacks left and right pairs, so any other channel count is turned away.
  if (info.channels != 2) {
    sf_close(file);
    return std::nullopt;
  }
  Bus bus;
  bus.Resize(static_cast<size_t>(info.frames));
  constexpr size_t kChunk = 8192;
  std::vector<float> interleaved(kChunk * 2);
  size_t at = 0;
  for (;;) {
    const sf_count_t n = sf_readf_float(file, interleaved.data(), static_cast<sf_count_t>(kChunk));
    if (n <= 0) break;
    // The frame count from the header sizes the bus, and `at` counts what was really decoded.
    // Frames beyond that size are dropped, and a shorter stream is trimmed after the loop.
    for (size_t i = 0; i < static_cast<size_t>(n) && at < bus.Frames(); ++i, ++at) {
      bus.l[at] = interleaved[2 * i];
      bus.r[at] = interleaved[2 * i + 1];
    }
  }
  sf_close(file);
  bus.l.resize(at);
  bus.r.resize(at);
  return bus;
}

Bytes EncodeMonoWav(std::span<const float> samples, std::string& error) {
  Memory memory;
  SNDFILE* file = OpenMemoryWriter(memory, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  if (!file) {
    error = std::string("cannot start the WAV writer: ") + sf_strerror(nullptr);
    return {};
  }
  const auto frames = static_cast<sf_count_t>(samples.size());
  if (sf_writef_float(file, samples.data(), frames) != frames) {
    error = std::string("WAV writing failed: ") + sf_strerror(file);
    sf_close(file);
    return {};
  }
  // The WAV header holds sizes that are final only at close, so the bytes are moved out after it.
  sf_close(file);
  return std::move(memory.bytes);
}

bool WriteWav(const std::filesystem::path& path, const Bus& bus, std::string& error) {
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    error = "cannot write " + path.string();
    return false;
  }
  std::vector<float> interleaved(bus.Frames() * 2);
  for (size_t i = 0; i < bus.Frames(); ++i) {
    interleaved[2 * i] = bus.l[i];
    interleaved[2 * i + 1] = bus.r[i];
  }
  sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(bus.Frames()));
  sf_close(file);
  return true;
}

bool WriteFileAtomic(const std::filesystem::path& path, const void* data, size_t size, std::string& error) {
  std::filesystem::path temp = path;
  // Appended to the full name, so song.ogg becomes song.ogg.part in the same directory, and the
  // rename does not have to cross file systems.
  temp += ".part";
  {
    // The inner block destroys the stream, and so closes the file, before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot replace " + path.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

// Adding an entry only registers its buffer; the data is read and written out in zip_close. Every
// entry.data must therefore be non-null and stay unchanged until this returns. A repeated name
// makes zip_file_add fail, because overwriting is not requested.
bool WriteArchive(const std::filesystem::path& path, const std::vector<ArchiveEntry>& entries, std::string& error) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) {
    error = "cannot create " + path.string();
    return false;
  }
  for (const ArchiveEntry& entry : entries) {
    // the buffers outlive zip_close, so libzip may read them in place
    zip_source_t* source = zip_source_buffer(archive, entry.data->data(), entry.data->size(), 0);
    const zip_int64_t index = source ? zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // The archive takes ownership of a source only when the add succeeds, so a refused one is
      // freed here.
      if (source) zip_source_free(source);
      error = "cannot add " + entry.name + " to " + path.string() + ": " + zip_strerror(archive);
      zip_discard(archive);
      return false;
    }
    // Vorbis is compressed already
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), entry.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
  }
  if (zip_close(archive) != 0) {
    // A failed zip_close leaves the archive open. Its message is read first, as zip_discard then
    // frees the handle.
    error = "cannot write " + path.string() + ": " + zip_strerror(archive);
    zip_discard(archive);
    return false;
  }
  return true;
}

}  // namespace compose
