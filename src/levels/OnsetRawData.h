#pragma once
// The parsed beat map of one song: tempo, audio start offset, run length, names, and named marks (small
// tables of text values, read by mark name, column name and row).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ryzo::Scripts::Levels {

class OnsetRawData {
 public:
  // One named table. Every row holds exactly one value per column; values stay text, kept as read and
  // unescaped only where they hold an escape.
  struct Mark {
    Mark() = default;
    // Reads one mark text ("name#col,col#v,v,..."); fewer than three "#" pieces give an empty mark.
    explicit Mark(std::string_view text);

    int GetValueVariableCount() const { return _rowCount; }
    // Position of the first column called variableName, or -1.
    int GetVariableIndex(std::string_view variableName) const;
    // The text in row index of that column; empty when the column does not exist. index must be a row.
    // Valid while this mark or a copy of it lives.
    std::string_view GetValue(std::string_view nameVariable, int index) const;
    // The same by column position (from GetVariableIndex; -1 gives the empty text).
    std::string_view GetValue(int variableIndex, int index) const;

    std::string name;
    bool hasName = false;  // false for an empty mark, which no lookup finds (not even by "")
    std::vector<std::string> nameVariables;

   private:
    struct Cell {
      std::size_t offset = 0;  // bytes into _text
      std::size_t length = 0;
    };
    // The value piece as read, then the unescaped texts of the cells that needed it; shared by copies,
    // so cells stay valid however the mark is copied or moved.
    std::shared_ptr<const std::string> _text;
    std::vector<Cell> _cells;  // row by row
    int _rowCount = 0;
  };

  OnsetRawData() = default;
  // Parses a beat-map text; none when it splits into fewer than six pieces at "|". A UTF-8 byte order
  // mark at the start is skipped.
  static std::optional<OnsetRawData> FromText(std::string_view text);

  // The first mark called markName (exact comparison), or nullptr. Valid while this object lives.
  const Mark* GetMark(std::string_view markName) const;

  float Bpm() const { return _bpm; }
  float AudioStartTime() const { return _audioStartTime; }
  float RunDuration() const { return _runDuration; }
  const std::string& SongName() const { return _songName; }
  const std::string& AuthorName() const { return _authorName; }
  const std::vector<Mark>& Marks() const { return _marks; }
  float BeatDuration() const { return _beatDuration; }  // seconds; 60 / Bpm

  void SetBpm(float value) { _bpm = value; }
  void SetAudioStartTime(float value) { _audioStartTime = value; }
  void SetRunDuration(float value) { _runDuration = value; }
  void SetSongName(std::string value) { _songName = std::move(value); }
  void SetAuthorName(std::string value) { _authorName = std::move(value); }
  void SetMarks(std::vector<Mark> value) { _marks = std::move(value); }
  void SetBeatDuration(float value) { _beatDuration = value; }

 private:
  float _bpm = 0;             // beats per minute
  float _audioStartTime = 0;  // seconds into the audio at run time 0
  float _runDuration = 0;     // seconds
  std::string _songName;
  std::string _authorName;
  std::vector<Mark> _marks;
  float _beatDuration = 0;
};

}  // namespace Ryzo::Scripts::Levels
