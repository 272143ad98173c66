/*
 * Builds a song's beat map from its score and writes it as one line of text. Onsets gathers
 * playable moments in full-track time; MakeBeatMap keeps those inside the excerpt, shifts them to
 * run time and turns them into tiles. The later passes for colour changes, drop beats, switches
 * and the volume envelope read the finished tiles, so tiles must come first and stay in time
 * order. FormatBeatMap then flattens the map into delimited tables.
 */
#include "BeatMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Rng.h"
#include "levels/BeatMapWriting.h"

namespace compose {
namespace {

constexpr double kMinTileGap = 0.2;  // seconds; closer tiles cannot be played

struct Candidate {
  double time = 0.0;
  double length = 0.0;  // seconds the note sounds; 0 for drums
  bool lead = false;
};

bool IsStrongDrum(Drum drum) {
  return drum == Drum::Kick || drum == Drum::Snare || drum == Drum::Clap || drum == Drum::TomHigh ||
         drum == Drum::TomLow;
}

// Lead onsets, and the strong drum hits on the grid where the lead rests.
std::vector<Candidate> Onsets(const Score& score) {
  // Lead notes go in first so that the stable sort below keeps a lead ahead of a drum hit at the
  // same time.
  std::vector<Candidate> out;
  for (const Note& n : score.lead) out.push_back({.time = n.time, .length = n.length, .lead = true});
  // eighths, or quarters when eighths would come faster than a tile may
  const int grid = score.beat / 2.0 >= kMinTileGap ? 2 : 4;
  size_t next = 0;
  double restFrom = 0.0;
  for (const DrumHit& hit : score.drums) {
    // next and restFrom only move forward, so lead and drums must both be sorted by time. The
    // maximum keeps a long note counting even when a shorter one starts later and ends earlier.
    while (next < score.lead.size() && score.lead[next].time <= hit.time) {
      restFrom = std::max(restFrom, score.lead[next].time + score.lead[next].length);
      ++next;
    }
    // After the last lead note the rest runs to the end of the track.
    const double restTo = next < score.lead.size() ? score.lead[next].time : score.length;
    // in a build the roll runs faster than anyone could hop: only its quarter notes carry tiles
    const auto section = std::find_if(score.sections.begin(), score.sections.end(),
                                      [&](const Section& s) { return hit.time >= s.start && hit.time < s.end; });
    const bool roll = section != score.sections.end() && section->kind == SectionKind::Build;
    // With a beat of 0.5 s an eighth lasts 0.25 s, so grid is 2 and steps 0, 2, 4 pass. With 0.35
    // s it would last 0.175 s, so grid is 4 and only steps 0, 4, 8 pass.
    if (!IsStrongDrum(hit.drum) || hit.step % (roll ? 4 : grid) != 0) continue;
    // The hit must come half a beat after the lead falls silent and a full beat before it returns.
    // With a beat of 0.5 s, a lead ending at 10.0 and returning at 12.0 leaves room for hits from
    // 10.25 to 11.5.
    if (hit.time < restFrom + 0.5 * score.beat || hit.time > restTo - score.beat) continue;
    out.push_back({.time = hit.time});
  }
  std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.time < b.time; });
  // keep tiles apart; a lead onset wins over a drum hit next to it
  std::vector<Candidate> kept;
  for (const Candidate& c : out) {
    if (!kept.empty() && c.time - kept.back().time < kMinTileGap) {
      const bool fits = kept.size() < 2 || c.time - kept[kept.size() - 2].time >= kMinTileGap;
      // A drum at 4.00 followed by a lead at 4.15 leaves only the lead, and the next gap is
      // measured from 4.15. Of two leads that close, the earlier stays.
      if (c.lead && !kept.back().lead && fits) kept.back() = c;
      continue;
    }
    kept.push_back(c);
  }
  return kept;
}

constexpr auto Number = Ryzo::Scripts::Levels::FormatBeatMapNumber;
constexpr auto Escape = Ryzo::Scripts::Levels::EscapeBeatMapText;

// Parse the formatted text back, so every stored time is exactly what the reader will see.
double Rounded(double v) { return std::stod(Number(v)); }

}  // namespace

Excerpt DemoExcerpt(const Score& score) {
  const Section* chorus = nullptr;
  for (const Section& s : score.sections) {
    if (s.kind == SectionKind::Chorus) {
      chorus = &s;
      break;
    }
  }
  // Without a chorus the middle section stands in, so the score must have at least one section.
  if (!chorus) chorus = &score.sections[score.sections.size() / 2];
  // Whole bars that cover at least 21 s: bars of 2.0 s give 11 bars, or 22 s, plus the lead-in
  // beat added below.
  const int bars = static_cast<int>(std::ceil(21.0 / score.bar));
  Excerpt e;
  e.from = std::max(0.0, chorus->start - score.beat);
  // A chorus near the end of the track gets a shorter excerpt, as the length never reaches past
  // the score.
  e.length = std::min(bars * score.bar + score.beat, score.length - e.from);
  e.fadeIn = 0.3;
  e.fadeOut = 1.5;
  return e;
}

BeatMap MakeBeatMap(const Score& score, const Excerpt& excerpt, uint64_t seed, const std::string& songName,
                    const std::string& authorName) {
  BeatMap map;
  map.bpm = score.bpm;
  map.audioStartTime = 0.0;
  map.runDuration = Rounded(excerpt.length);
  map.songName = songName;
  map.authorName = authorName;
  const double from = excerpt.from;
  // With the demo's fade-in of 0.3 s the sum is only 0.6 s, so the floor of 1 s decides.
  const double first = std::max(1.0, excerpt.fadeIn + 0.3);  // the player needs a moment before the first hop
  const double last = excerpt.length - std::max(excerpt.fadeOut, 1.0);
  auto local = [&](double t) { return t - from; };

  std::vector<Candidate> onsets;
  for (const Candidate& c : Onsets(score)) {
    if (local(c.time) >= first && local(c.time) <= last) onsets.push_back(c);
  }
  // moving tiles on some long notes: every other one that is followed by a long wait
  bool nextMoves = true;
  for (size_t i = 0; i < onsets.size(); ++i) {
    TileRow row{.timestamp = Rounded(local(onsets[i].time))};
    // The last tile has no successor; its wait of 0 keeps it from moving.
    const double wait = i + 1 < onsets.size() ? onsets[i + 1].time - onsets[i].time : 0.0;
    // Both the note and the wait must last 1.4 beats, 0.7 s at a beat of 0.5 s. The flag flips
    // only on notes that qualify, so short notes in between do not disturb the alternation.
    if (onsets[i].lead && onsets[i].length >= 1.4 * score.beat && wait >= 1.4 * score.beat) {
      row.action = nextMoves ? 1 : 0;
      nextMoves = !nextMoves;
    }
    map.tiles.push_back(row);
  }

  for (size_t s = 0; s < score.sections.size(); ++s) {
    const Section& sec = score.sections[s];
    for (size_t i = 0; i < map.tiles.size(); ++i) {
      const double t = map.tiles[i].timestamp + from;
      // Tiles may sit slightly ahead of their section: one at 19.98 belongs to a section starting
      // at 20.0. Shifting both bounds keeps it out of the section before.
      if (t < sec.start - 0.03 || t >= sec.end - 0.03) continue;
      // the first tile of a section changes colour, unless the version starts in that section
      if (s > 0 && local(sec.start) >= first - 0.03) map.tiles[i].colorChange = 1;
      break;
    }
    if (sec.kind == SectionKind::Drop) {
      for (TileRow& row : map.tiles) {
        const double t = row.timestamp + from;
        if (t < sec.start - 0.03 || t >= sec.end - 0.03) continue;
        // Adding 0.03 makes a slightly early tile wrap to the bar's start. With 2 s bars, a tile
        // 1.98 s into the section gives 0.01 and counts; one at 2.05 s gives 0.08 and does not.
        const double inBar = std::fmod(t - sec.start + 0.03, score.bar);
        if (inBar < 0.06) row.dropBeat = 1;
      }
    }
    if (sec.kind == SectionKind::Chorus) {
      const double a = std::max(0.0, local(sec.start));
      const double b = std::min(excerpt.length, local(sec.end));
      // The chorus is clipped to the excerpt. One that lies outside gives a negative span and is
      // dropped, as is a remnant of one beat or less.
      if (b - a > score.beat) map.highLights.push_back({.timestamp = Rounded(a), .length = Rounded(b - a)});
    }
  }

  // Switches at phrase starts (every four bars); runs of four on steady beats let the path cross over.
  Rng rng(seed ^ 0x5157u);
  // A tile's duration is the time since the tile before it, or since the start of the run for the
  // first.
  auto tileDuration = [&](size_t i) {
    const double prev = i == 0 ? 0.0 : map.tiles[i - 1].timestamp;
    return map.tiles[i].timestamp - prev;
  };
  for (const Section& sec : score.sections) {
    // Phrases count from the section's start and the last may be short: six bars make one phrase
    // of four and one of two.
    for (int b = 0; b < sec.bars; b += 4) {
      const double phrase = local(sec.start + b * score.bar);
      const double phraseEnd = local(sec.start + std::min(b + 4, sec.bars) * score.bar);
      size_t i = 0;
      while (i < map.tiles.size() && map.tiles[i].timestamp < phrase - 0.03) ++i;
      // Phrases without a tile get no switch, which also skips those that end before the excerpt
      // begins.
      if (i >= map.tiles.size() || map.tiles[i].timestamp >= phraseEnd - 0.03) continue;
      // A run of four can already have taken this tile when it lies just before the phrase
      // boundary; skipping it keeps switch times strictly rising.
      if (!map.switches.empty() && map.switches.back().timestamp >= map.tiles[i].timestamp) continue;
      int type = 1;
      // Random draws happen only for phrases that reach this point, so a change to the tiles or
      // sections can shift the choices in later phrases.
      switch (sec.kind) {
        case SectionKind::Verse:
          type = rng.Chance(0.5) ? 1 : 2;
          break;
        case SectionKind::Chorus:
        case SectionKind::Drop:
          type = rng.Chance(0.6) ? 0 : 2;
          break;
        case SectionKind::Break:
          type = 2;
          break;
        case SectionKind::Build:
          type = 0;
          break;
        default:
          type = 1;
      }
      // A run needs a tile before it, to measure the first duration, and three more after tile i.
      bool steady = type == 0 && i >= 1 && i + 3 < map.tiles.size();
      for (size_t k = i; steady && k <= i + 3; ++k) {
        // Within 15 percent of a beat: between 0.425 and 0.575 s when the beat is 0.5 s. One
        // uneven tile reduces the run to a single switch.
        steady = std::fabs(1.0 - tileDuration(k) / score.beat) < 0.15 &&
                 map.tiles[k].timestamp < phraseEnd;
      }
      const size_t count = steady ? 4 : 1;
      for (size_t k = i; k < i + count; ++k) map.switches.push_back({.timestamp = map.tiles[k].timestamp, .value = type});
    }
  }

  // Decorations on every downbeat, alternating sides.
  int side = 0;
  // The loop has no bar limit and ends only because BarTime grows past the excerpt. Bars before
  // 0.5 s are skipped without flipping the side, so the first decoration is on side 0.
  for (int bar = 0;; ++bar) {
    const double t = local(score.BarTime(bar));
    if (t > excerpt.length - 0.5) break;
    if (t < 0.5) continue;
    map.decors.push_back({.timestamp = Rounded(t), .value = side});
    side = 1 - side;
  }

  // Volume envelope: a short fade-in, full volume past the last tile, and a fade-out to the end.
  SongRangeRow& range = map.songRange;
  range.startBeginLength = excerpt.fadeIn > 0 ? 0.5 : 1.0;
  range.timestamp = range.startBeginLength;
  const double lastTile = map.tiles.empty() ? range.timestamp : map.tiles.back().timestamp;
  // For a demo of 22.5 s with its last tile at 20.5, the fade starts at 21.0 rather than 19.5.
  // That gives endStopLength 1.5 and, after the 0.5 s fade-in, a length of 20.5.
  const double fadeStart = std::max(lastTile + 0.5, excerpt.length - 3.0);
  range.endStopLength = Rounded(std::max(0.5, excerpt.length - fadeStart));
  range.length = Rounded(excerpt.length - range.endStopLength - range.timestamp);
  return map;
}

// Header fields are split by "|", tables by "&", and a table's name, columns and values by "#".
// Rows have no separator of their own, so each must supply exactly the columns its header names,
// in that order.
std::string FormatBeatMap(const BeatMap& map) {
  std::string text = Number(map.bpm) + "|" + Number(map.audioStartTime) + "|" + Number(map.runDuration) + "|" +
                     Escape(map.songName) + "|" + Escape(map.authorName) + "|";
  auto values = [](std::string& out, std::initializer_list<std::string> row) {
    for (const std::string& v : row) {
      // A trailing "#" means no value has been written yet, so the first one gets no comma; out
      // must therefore already hold its header.
      if (out.back() != '#') out += ",";
      out += v;
    }
  };
  std::string tiles = "Tile#timestamp,action,colorChange,dropBeat#";
  for (const TileRow& t : map.tiles)
    values(tiles, {Number(t.timestamp), std::to_string(t.action), std::to_string(t.colorChange), std::to_string(t.dropBeat)});
  std::string switches = "Switch#timestamp,type#";
  for (const TimedInt& s : map.switches) values(switches, {Number(s.timestamp), std::to_string(s.value)});
  std::string decors = "Decor#timestamp,side#";
  for (const TimedInt& d : map.decors) values(decors, {Number(d.timestamp), std::to_string(d.value)});
  std::string highLights = "High Light Range#timestamp,length#";
  for (const Span& h : map.highLights) values(highLights, {Number(h.timestamp), Number(h.length)});
  std::string range = "Song Range#timestamp,scaleVolume,startBeginLength,length,endStopLength#";
  const SongRangeRow& r = map.songRange;
  values(range, {Number(r.timestamp), Number(r.scaleVolume), Number(r.startBeginLength), Number(r.length),
                 Number(r.endStopLength)});
  text += tiles + "&" + switches + "&" + decors + "&" + highLights + "&" + range;
  return text;
}

}  // namespace compose
