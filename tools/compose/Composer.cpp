/*
 * Composes every selected recipe into a full song and a demo, each with audio and a beat map.
 * ComposeAll loads and checks all the jobs before any thread starts, so a bad recipe stops the run
 * before anything is composed. Worker threads then take jobs from a shared counter, and Compose
 * carries each through arranging, rendering, mixing, mastering, encoding and writing. The workers
 * share only the read-only jobs and options, two atomics and a lock for printing. One failed song
 * makes the exit code 1 but does not stop the others.
 */
#include "Composer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "BeatMap.h"
#include "Master.h"
#include "Mixer.h"
#include "Writer.h"

namespace compose {
namespace fs = std::filesystem;
namespace {

constexpr double kQuality = 0.4;
// The limiter's first ceiling, under the delivery ceiling by what the encoder usually adds.
constexpr double kFirstCeilingDbtp = -2.5;
constexpr double kMinSeconds = 90.0, kMaxSeconds = 150.0;

struct Job {
  Recipe recipe;
  SongMeta meta;
};

// Styles other than Pop and Edm all belong to the kind "More".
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
  // The end is clamped to the track because the excerpt's length in seconds may round past the
  // last frame. The start is not, so it must lie within the track.
  const size_t to = std::min(full.Frames(), from + static_cast<size_t>(e.length * kSampleRate));
  Bus out;
  out.l.assign(full.l.begin() + static_cast<long>(from), full.l.begin() + static_cast<long>(to));
  out.r.assign(full.r.begin() + static_cast<long>(from), full.r.begin() + static_cast<long>(to));
  const size_t in = static_cast<size_t>(e.fadeIn * kSampleRate), fade = static_cast<size_t>(e.fadeOut * kSampleRate);
  for (size_t i = 0; i < out.Frames(); ++i) {
    float g = 1.0f;
    if (i < in) g = static_cast<float>(i) / in;
    const size_t left = out.Frames() - 1 - i;
    // left is 0 on the last frame, so the fade ends in silence. Where the two fades overlap the
    // quieter gain wins. A fade of zero frames never enters its branch, which avoids dividing by
    // zero.
    if (left < fade) g = std::min(g, static_cast<float>(left) / fade);
    out.l[i] *= g;
    out.r[i] *= g;
  }
  return out;
}

struct Delivery {
  Bus full;  // mastered
  MasterReport report;
  Bytes fullOgg, demoOgg;
  double decodedPeakDb = 0.0;  // the louder of the two versions as a player decodes them
};

// Masters and encodes both versions; the encoder overshoots the master's peaks a little, by more on some
// songs than on others, so a version that decodes over the delivery ceiling is mastered again under a
// ceiling lowered by the overshoot.
bool MasterAndEncode(const Bus& mix, const Excerpt& demo, Delivery& out, std::string& error) {
  constexpr double kMarginDb = 0.2;  // between this estimate of true peaks and a meter's
  const double wanted = kDeliveryCeilingDbtp - kMarginDb;
  double ceiling = kFirstCeilingDbtp;
  for (int attempt = 0; attempt < 4; ++attempt) {
    // Master changes the bus in place, so each attempt starts again from the untouched mix;
    // otherwise the limiting would pile up.
    out.full = mix;
    out.report = Master(out.full, ceiling);
    // The demo is cut from the mastered track, so both versions share one master and one ceiling.
    const Bus demoAudio = CutExcerpt(out.full, demo);
    out.fullOgg = EncodeOgg(out.full, 0, out.full.Frames(), kQuality, error);
    out.demoOgg = EncodeOgg(demoAudio, 0, demoAudio.Frames(), kQuality, error);
    if (out.fullOgg.empty() || out.demoOgg.empty()) return false;
    const auto full = DecodeOgg(out.fullOgg), excerpt = DecodeOgg(out.demoOgg);
    if (!full || !excerpt) {
      error = "the encoded audio does not decode";
      return false;
    }
    out.decodedPeakDb = std::max(TruePeakDb(*full), TruePeakDb(*excerpt));
    if (out.decodedPeakDb <= wanted) return true;
    // A peak 0.3 dB over the wanted level lowers the ceiling by 0.4 dB, from -2.5 to -2.9 on the
    // first retry. The extra 0.1 makes it likelier that the next attempt passes.
    ceiling -= out.decodedPeakDb - wanted + 0.1;
  }
  error = "the decoded audio stays above " + std::to_string(kDeliveryCeilingDbtp) + " dBTP";
  return false;
}

// Returns false with error set as soon as a step fails, and sets log only on success. The length
// check and the mastering come before the first write, so a song that fails either leaves no new
// files.
bool Compose(const Job& job, const ComposeOptions& options, std::string& log, std::string& error) {
  const auto started = std::chrono::steady_clock::now();
  const Score score = Arrange(job.recipe);
  if (score.length < kMinSeconds || score.length > kMaxSeconds) {
    error = job.recipe.assetID + ": " + std::to_string(score.length) + " s long; songs last 90 to 150 s";
    return false;
  }
  Bus mix;
  {
    // The inner scope frees the stems before mastering, which needs several more copies of the
    // audio.
    Stems stems;
    RenderStems(score, job.recipe.seed, stems);
    Mix(score, stems, mix);
  }
  // These fades only steer the beat map, keeping tiles out of the last 3 s; no audio is cut with
  // this excerpt.
  const Excerpt whole{.from = 0.0, .length = score.length, .fadeIn = 0.0, .fadeOut = 3.0};
  const Excerpt demo = DemoExcerpt(score);
  Delivery delivery;
  if (!MasterAndEncode(mix, demo, delivery, error)) {
    error = job.recipe.assetID + ": " + error;
    return false;
  }
  if (!options.wav.empty() && !WriteWav(options.wav / (job.meta.assetID + ".wav"), delivery.full, error)) return false;

  struct Version {
    std::string id;
    std::string text;
    // Points into delivery, which must outlive the list of versions.
    const Bytes* ogg;
  };
  const std::vector<Version> versions{
      {job.meta.assetID, FormatBeatMap(MakeBeatMap(score, whole, job.recipe.seed, job.meta.songName, job.meta.author)),
       &delivery.fullOgg},
      {job.meta.assetID + " - Demo",
       FormatBeatMap(MakeBeatMap(score, demo, job.recipe.seed, job.meta.songName, job.meta.author)), &delivery.demoOgg}};
  for (const Version& v : versions) {
    // A built-in song becomes two loose files per version in the music folder; any other becomes
    // one archive per version in the content folder.
    if (job.meta.isBuiltin) {
      if (!WriteFileAtomic(options.music / (v.id + ".txt"), v.text.data(), v.text.size(), error) ||
          !WriteFileAtomic(options.music / (v.id + ".ogg"), v.ogg->data(), v.ogg->size(), error))
        return false;
    } else {
      // The archive entry takes a pointer, so this copy has to live until WriteArchive returns.
      // The audio is stored as it is, being compressed already.
      const Bytes text(v.text.begin(), v.text.end());
      // published as ".txt" because the download address is the folder + id + ".txt"
      if (!WriteArchive(options.content / (v.id + ".txt"),
                        {{.name = v.id + ".txt", .data = &text, .compress = true},
                         {.name = v.id + ".ogg", .data = v.ogg, .compress = false}},
                        error))
        return false;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  char line[256];
  std::snprintf(line, sizeof line, "composed %s: %.1f s of music, %.1f LUFS, true peak %.1f dBTP decoded (%.1f s)\n",
                job.meta.assetID.c_str(), score.length, delivery.report.lufs, delivery.decodedPeakDb, seconds);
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
  // If the folder cannot be opened, the iterator equals the end and the loop above does not run,
  // so the error is checked here.
  if (ec) {
    std::fprintf(stderr, "ph_compose: cannot read %s\n", options.recipes.c_str());
    return 1;
  }
  // Directory order is unspecified; sorting makes the order of jobs repeatable.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    auto recipe = LoadRecipe(file);
    if (!recipe.value) {
      std::fprintf(stderr, "ph_compose: %s\n", recipe.error.c_str());
      return 1;
    }
    // The filter needs the ID from inside the recipe, so a recipe that fails to load stops the run
    // even when another song was asked for.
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
  // Also reached when the requested ID matches no recipe.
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
  // There are never more threads than songs: three songs on twelve cores get three. With no job
  // count given, the core count is used, or 1 if the platform reports 0.
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      // The atomic increment gives each index to exactly one worker, so no song is composed twice.
      for (size_t i = next++; i < jobs.size(); i = next++) {
        std::string log, error;
        const bool ok = Compose(jobs[i], options, log, error);
        // Taken only after Compose returns, so songs are composed in parallel and just their
        // messages wait for each other.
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
  // The workers hold references to locals of this function, so all must finish before it returns
  // and before failed is read.
  for (std::thread& t : pool) t.join();
  return failed ? 1 : 0;
}

}  // namespace compose
