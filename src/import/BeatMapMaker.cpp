/*
 * Builds a level's beat-map text from a song's analysis and its picked tile times. The tiles are
 * filtered first, because colour changes, drops and switches are then placed on the tiles that
 * remain, found through TileFrom. Highlights, decors and the volume envelope follow the song's own
 * times instead. Everything is gathered as rows of strings, which Mark flattens and the last
 * statement joins.
 */
#include "import/BeatMapMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "levels/BeatMapWriting.h"

namespace Ryzo::Scripts::Import {
namespace {

constexpr auto Number = Levels::FormatBeatMapNumber;
constexpr auto Escape = Levels::EscapeBeatMapText;

constexpr double kFirstTile = 1.0;    // seconds: the player needs a moment before the first hop
constexpr double kLastTileGap = 1.5;  // seconds before the end
constexpr double kFadeIn = 1.0;       // seconds
constexpr double kFadeOut = 3.0;      // seconds
constexpr double kDropRise = 6.0;     // decibels louder than the section before: a drop
constexpr double kHighlightReach = 2.0;  // decibels below the loudest section still highlighted
constexpr int kPhraseBeats = 16;      // four bars of four
constexpr int kBarBeats = 4;

// To the millisecond: 12.34567 becomes 12.346.
double Rounded(double v) { return std::round(v * 1000.0) / 1000.0; }

struct TileRow {
  double time = 0;
  int colorChange = 0;
  int dropBeat = 0;
};

// The first tile at or after t, or the tile count.
std::size_t TileFrom(const std::vector<TileRow>& tiles, double t) {
  // The binary search needs the tiles in ascending order. The small allowance absorbs
  // floating-point noise, so a tile at t itself is not skipped.
  return static_cast<std::size_t>(
      std::ranges::lower_bound(tiles, t - 1e-6, {}, [](const TileRow& row) { return row.time; }) - tiles.begin());
}

// Row boundaries are not written: rows {1,0} and {2,1} become "1,0,2,1". Each row must therefore
// hold as many values as the head names columns.
std::string Mark(const std::string& head, const std::vector<std::vector<std::string>>& rows) {
  std::string text = head;
  bool first = true;
  for (const auto& row : rows)
    for (const std::string& value : row) {
      if (!first) text += ",";
      text += value;
      first = false;
    }
  return text;
}

}  // namespace

// A 60 second song keeps tiles from 1.0 to 58.5, both included; one shorter than 2.5 seconds keeps
// none.
std::vector<double> PlayableTiles(const std::vector<double>& tileTimes, double seconds) {
  seconds = Rounded(seconds);
  std::vector<double> playable;
  for (const double t : tileTimes) {
    const double time = Rounded(t);
    if (time < kFirstTile || time > seconds - kLastTileGap) continue;
    // Compared after rounding, so 2.0001 and 2.0004 leave a single tile at 2. It also keeps the
    // result strictly ascending, which TileFrom relies on.
    if (!playable.empty() && time <= playable.back()) continue;
    playable.push_back(time);
  }
  return playable;
}

std::string MakeBeatMap(const SongAnalysis& analysis, const std::vector<double>& tileTimes, const std::string& title,
                        const std::string& artist) {
  const double seconds = Rounded(analysis.seconds);
  std::vector<TileRow> tiles;
  for (const double time : PlayableTiles(tileTimes, analysis.seconds)) tiles.push_back({.time = time});

  // Colour changes at every new section, drops where one is much louder than the last, highlights over
  // the loudest.
  double loudest = -1e9;
  for (const SongSection& section : analysis.sections) loudest = std::max(loudest, section.loudness);
  std::vector<std::vector<std::string>> highlights;
  for (std::size_t s = 0; s < analysis.sections.size(); ++s) {
    const SongSection& section = analysis.sections[s];
    const std::size_t first = TileFrom(tiles, section.start);
    // The opening section is no change. The end test stops a section without tiles from marking a
    // tile that belongs to a later one.
    if (s > 0 && first < tiles.size() && tiles[first].time < section.end) {
      tiles[first].colorChange = 1;
      // A step from -20 to -13 decibels is a rise of 7 and marks a drop; -20 to -15 does not.
      if (section.loudness - analysis.sections[s - 1].loudness >= kDropRise) tiles[first].dropBeat = 1;
    }
    // Highlights stay out of the first second and the last three, and need more than 4 seconds
    // after that trimming. A song of one section gets none, as all of it would count as loudest.
    const double from = std::max(section.start, kFirstTile);
    const double to = std::min(section.end, seconds - kFadeOut);
    if (analysis.sections.size() > 1 && section.loudness >= loudest - kHighlightReach && to - from > 4.0)
      highlights.push_back({Number(from), Number(Rounded(to - from))});
  }

  // A switch on the first tile of every phrase; loud stretches jitter or step straight, quiet ones step.
  std::vector<std::vector<std::string>> switches;
  // Below any playable time, so the first phrase's tile is accepted.
  double lastSwitch = -1;
  int phrase = 0;
  // A section includes its start but not its end. A time outside them all counts as loud.
  auto loudnessAt = [&](double t) {
    for (const SongSection& section : analysis.sections)
      if (t >= section.start && t < section.end) return section.loudness;
    return loudest;
  };
  // The phrase number also advances when a phrase is skipped, so the pattern of types follows the
  // song and not the switches written.
  for (std::size_t b = 0; b < analysis.beats.size(); b += kPhraseBeats, ++phrase) {
    const double start = analysis.beats[b];
    const double end = b + kPhraseBeats < analysis.beats.size() ? analysis.beats[b + kPhraseBeats] : seconds;
    const std::size_t i = TileFrom(tiles, start);
    // A phrase with no tile before the next phrase gets no switch, and two phrases cannot share
    // one tile.
    if (i >= tiles.size() || tiles[i].time >= end || tiles[i].time <= lastSwitch) continue;
    const bool loud = loudnessAt(tiles[i].time) >= loudest - kHighlightReach;
    // By phrase number, loud phrases alternate 0, 2 and quiet ones repeat 1, 1, 2.
    const int type = loud ? (phrase % 2 == 0 ? 0 : 2) : (phrase % 3 == 2 ? 2 : 1);
    switches.push_back({Number(tiles[i].time), std::to_string(type)});
    lastSwitch = tiles[i].time;
  }
  // Gives any map with tiles at least one switch.
  if (switches.empty() && !tiles.empty()) switches.push_back({Number(tiles.front().time), "1"});

  std::vector<std::vector<std::string>> decors;
  int side = 0;
  for (std::size_t b = 0; b < analysis.beats.size(); b += kBarBeats) {
    const double t = Rounded(analysis.beats[b]);
    // A bar skipped near either end does not flip the side, so the first decor written is on side
    // 0.
    if (t < 0.5 || t > seconds - 0.5) continue;
    decors.push_back({Number(t), std::to_string(side)});
    side = 1 - side;
  }

  const double lastTile = tiles.empty() ? kFadeIn : tiles.back().time;
  // The fade waits until half a second after the last tile. In a 180 second song a last tile at
  // 170 gives a fade from 177, and one at 178.5 a fade from 179, lasting 1 second.
  const double fadeStart = Rounded(std::min(seconds, std::max(lastTile + 0.5, seconds - kFadeOut)));
  const std::vector<std::vector<std::string>> range{
      {Number(kFadeIn), "1", Number(kFadeIn), Number(Rounded(fadeStart - kFadeIn)), Number(Rounded(seconds - fadeStart))}};

  std::vector<std::vector<std::string>> tileRows;
  for (const TileRow& row : tiles)
    tileRows.push_back({Number(row.time), "0", std::to_string(row.colorChange), std::to_string(row.dropBeat)});
  return Number(Rounded(analysis.bpm)) + "|0|" + Number(seconds) + "|" + Escape(title) + "|" + Escape(artist) + "|" +
         Mark("Tile#timestamp,action,colorChange,dropBeat#", tileRows) + "&" + Mark("Switch#timestamp,type#", switches) +
         "&" + Mark("Decor#timestamp,side#", decors) + "&" + Mark("High Light Range#timestamp,length#", highlights) +
         "&" + Mark("Song Range#timestamp,scaleVolume,startBeginLength,length,endStopLength#", range);
}

}  // namespace Ryzo::Scripts::Import
