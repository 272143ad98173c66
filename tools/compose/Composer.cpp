#include "Composer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "BeatMap.h"
#include "Mixer.h"
#include "Writer.h"

namespace compose {
namespace fs = std::filesystem;
namespace {

constexpr double kQuality = 0.4;
constexpr double kMinSeconds = 90.0, kMaxSeconds = 150.0;

struct Job {
  Recipe recipe;
  SongMeta meta;
};

bool StyleFitsKind(Style style, const std::string& kind) {
  switch (style) {
    case Style::Pop:
      return kind == "Pop";
    case Style::Edm:
      return kind == "Edm";
    default:
      return kind == "More";
  }
}

// Applies the demo's own fades to a copy of its stretch of the full track.
Bus CutExcerpt(const Bus& full, const Excerpt& e) {
  const size_t from = static_cast<size_t>(e.from * kSampleRate);
  const size_t to = std::min(full.Frames(), from + static_cast<size_t>(e.length * kSampleRate));
  Bus out;
  out.l.assign(full.l.begin() + static_cast<long>(from), full.l.begin() + static_cast<long>(to));
  out.r.assign(full.r.begin() + static_cast<long>(from), full.r.begin() + static_cast<long>(to));
  const size_t in = static_cast<size_t>(e.fadeIn * kSampleRate), fade = static_cast<size_t>(e.fadeOut * kSampleRate);
  for (size_t i = 0; i < out.Frames(); ++i) {
    float g = 1.0f;
    if (i < in) g = static_cast<float>(i) / in;
    const size_t left = out.Frames() - 1 - i;
    if (left < fade) g = std::min(g, static_cast<float>(left) / fade);
    out.l[i] *= g;
    out.r[i] *= g;
  }
  return out;
}

bool Compose(const Job& job, const ComposeOptions& options, std::string& log, std::string& error) {
  const auto started = std::chrono::steady_clock::now();
  const Score score = Arrange(job.recipe);
  if (score.length < kMinSeconds || score.length > kMaxSeconds) {
    error = job.recipe.assetID + ": " + std::to_string(score.length) + " s long; songs last 90 to 150 s";
    return false;
  }
  Bus full;
  MasterReport report;
  {
    Stems stems;
    RenderStems(score, job.recipe.seed, stems);
    report = MixAndMaster(score, stems, full);
  }
  if (!options.wav.empty() && !WriteWav(options.wav / (job.meta.assetID + ".wav"), full, error)) return false;

  const Excerpt whole{.from = 0.0, .length = score.length, .fadeIn = 0.0, .fadeOut = 3.0};
  const Excerpt demo = DemoExcerpt(score);
  const Bus demoAudio = CutExcerpt(full, demo);
  const std::string demoID = job.meta.assetID + " - Demo";
  struct Version {
    std::string id;
    std::string text;
    Bytes ogg;
  };
  std::vector<Version> versions(2);
  versions[0].id = job.meta.assetID;
  versions[0].text = FormatBeatMap(MakeBeatMap(score, whole, job.recipe.seed, job.meta.songName, job.meta.author));
  versions[0].ogg = EncodeOgg(full, 0, full.Frames(), kQuality, error);
  versions[1].id = demoID;
  versions[1].text = FormatBeatMap(MakeBeatMap(score, demo, job.recipe.seed, job.meta.songName, job.meta.author));
  versions[1].ogg = EncodeOgg(demoAudio, 0, demoAudio.Frames(), kQuality, error);
  for (const Version& v : versions) {
    if (v.ogg.empty()) return false;
    if (job.meta.isBuiltin) {
      if (!WriteFileAtomic(options.music / (v.id + ".txt"), v.text.data(), v.text.size(), error) ||
          !WriteFileAtomic(options.music / (v.id + ".ogg"), v.ogg.data(), v.ogg.size(), error))
        return false;
    } else {
      const Bytes text(v.text.begin(), v.text.end());
      // published as ".txt" because the download address is the folder + id + ".txt"
      if (!WriteArchive(options.content / (v.id + ".txt"),
                        {{.name = v.id + ".txt", .data = &text, .compress = true},
                         {.name = v.id + ".ogg", .data = &v.ogg, .compress = false}},
                        error))
        return false;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  char line[256];
  std::snprintf(line, sizeof line, "composed %s: %.1f s of music, %.1f LUFS, true peak %.1f dBTP (%.1f s)\n",
                job.meta.assetID.c_str(), score.length, report.lufs, report.truePeakDb, seconds);
  log = line;
  return true;
}

}  // namespace

int ComposeAll(const ComposeOptions& options) {
  std::vector<Job> jobs;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(options.recipes, ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (ec) {
    std::fprintf(stderr, "ph_compose: cannot read %s\n", options.recipes.c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    auto recipe = LoadRecipe(file);
    if (!recipe.value) {
      std::fprintf(stderr, "ph_compose: %s\n", recipe.error.c_str());
      return 1;
    }
    if (!options.only.empty() && recipe.value->assetID != options.only) continue;
    auto meta = LoadSongMeta(options.songs / (recipe.value->assetID + ".json"));
    if (!meta.value) {
      std::fprintf(stderr, "ph_compose: %s\n", meta.error.c_str());
      return 1;
    }
    if (meta.value->assetID != recipe.value->assetID || !StyleFitsKind(recipe.value->style, meta.value->musicKind)) {
      std::fprintf(stderr, "ph_compose: %s: the recipe and the song description disagree\n", file.c_str());
      return 1;
    }
    jobs.push_back({std::move(*recipe.value), std::move(*meta.value)});
  }
  if (jobs.empty()) {
    std::fprintf(stderr, "ph_compose: no recipe to compose in %s\n", options.recipes.c_str());
    return 1;
  }
  for (const fs::path& dir : {options.music, options.content, options.wav}) {
    if (!dir.empty()) fs::create_directories(dir, ec);
  }

  // one song per thread
  const unsigned threads = std::min<unsigned>(
      options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency()), static_cast<unsigned>(jobs.size()));
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex printing;
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (size_t i = next++; i < jobs.size(); i = next++) {
        std::string log, error;
        const bool ok = Compose(jobs[i], options, log, error);
        std::lock_guard lock(printing);
        if (ok) {
          if (!options.quiet) std::fputs(log.c_str(), stdout);
        } else {
          std::fprintf(stderr, "ph_compose: %s\n", error.c_str());
          failed = true;
        }
      }
    });
  }
  for (std::thread& t : pool) t.join();
  return failed ? 1 : 0;
}

}  // namespace compose
