#pragma once
// Songs charted by people, in the Frets on Fire folder layout: song.ini (names, delay), notes.mid (the
// chart, a standard MIDI file) and song.ogg with optional guitar.ogg, rhythm.ogg and drums.ogg stems.
// File names are matched without regard to case, as folders made on other systems spell them freely.
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace Ryzo::Scripts::Import {

enum class Difficulty { Easy, Medium, Hard, Expert };

struct ChartSong {
  std::string title, artist;
  std::vector<std::filesystem::path> stems;  // song.ogg first, then the stems that exist
  std::vector<double> notes;                 // seconds on the audio's clock (song.ini delay applied),
                                             // chords as one, sorted, thinned to the difficulty's gap
};

// True when the folder holds a song.ini and a notes.mid.
bool IsChartFolder(const std::filesystem::path& folder);
// The chart, or a one-line reason it cannot be read.
std::variant<ChartSong, std::string> ReadChartFolder(const std::filesystem::path& folder, Difficulty difficulty);

// Every note of the difficulty on the audio's clock, chords as one, before thinning (for scoring against
// the chart); or a one-line reason.
std::variant<std::vector<double>, std::string> ReadChartNotes(const std::filesystem::path& folder,
                                                              Difficulty difficulty);

// The stems played together, as the player hears them.
struct MixedStems {
  std::vector<float> samples;  // interleaved frames, -1 to 1
  int rate = 0;                // frames per second
  int channels = 0;            // 1 or 2
};

// Decodes the stems (any format libsndfile reads) and sums them frame by frame from their common start.
// The mix takes the first stem's rate and channels (beyond two, the front pair); a mono stem plays on both
// sides of a stereo mix, a stereo stem in a mono mix is averaged. The mix is as long as the longest stem,
// and scaled down as a whole when the sum would clip, so the balance between stems stays as charted.
// A stem at another rate, or one that cannot be decoded, is a one-line reason instead.
std::variant<MixedStems, std::string> MixStems(const std::vector<std::filesystem::path>& stems);

}  // namespace Ryzo::Scripts::Import
