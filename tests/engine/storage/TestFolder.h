#pragma once
// Test helpers shared by the storage and net tests: a fresh temporary folder per test, and a capture of
// the engine log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/BackgroundLoads.h"

namespace testing_storage {

class TestFolder {
 public:
  TestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pulsehop-test-XXXXXX").string();
    _path = ::mkdtemp(pattern.data());
  }
  ~TestFolder() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return _path / relative; }

  // Writes a file, making its folders.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view content) const {
    std::filesystem::path file = _path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }
  // Names of everything directly inside a folder of it, sorted.
  std::vector<std::string> List(const std::filesystem::path& relative = {}) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_path / relative))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path _path;
};

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    _previous = engine::Debug::SetSink([this](engine::LogLevel level, std::string_view text) {
      _lines.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { engine::Debug::SetSink(std::move(_previous)); }
  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  const std::vector<Line>& Lines() const { return _lines; }
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const auto& line : _lines)
      if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    return errors;
  }

 private:
  engine::Debug::Sink _previous;
  std::vector<Line> _lines;
};

// A 16-bit mono PCM WAV file of a quiet ramp.
inline std::string Wav(int frequency, int frames) {
  auto u32 = [](std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [](std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
  };
  std::string wav = "RIFF";
  u32(wav, 36 + 2 * static_cast<std::uint32_t>(frames));
  wav += "WAVEfmt ";
  u32(wav, 16);
  u16(wav, 1);  // PCM
  u16(wav, 1);  // mono
  u32(wav, static_cast<std::uint32_t>(frequency));
  u32(wav, static_cast<std::uint32_t>(frequency) * 2);
  u16(wav, 2);
  u16(wav, 16);
  wav += "data";
  u32(wav, 2 * static_cast<std::uint32_t>(frames));
  for (int i = 0; i < frames; ++i) u16(wav, static_cast<std::uint16_t>(i % 1000));
  return wav;
}

// Runs frames until the load is delivered, as the game loop would; gives up after 10 s.
template <class T>
bool PumpUntilDone(const std::shared_ptr<engine::AsyncLoad<T>>& load) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!load->IsDone() && std::chrono::steady_clock::now() < deadline) {
    engine::BackgroundLoads::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return load->IsDone();
}

}  // namespace testing_storage
