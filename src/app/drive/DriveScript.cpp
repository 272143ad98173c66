/*
 * Turns the text of a drive script into a list of steps, one command per line. Load fetches the
 * text from a file or standard input, Parse cuts it into lines and drops comments and blank ones,
 * and a LineParser made for each remaining line checks its arguments and fills one step. The first
 * mistake ends the parsing: no partial script comes back, and the message gains the line number
 * and then the source on its way out.
 */
#include "app/drive/DriveScript.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace app::drive {
namespace {

std::vector<std::string> Tokens(std::string_view line) {
  std::vector<std::string> tokens;
  std::istringstream stream{std::string(line)};
  for (std::string token; stream >> token;) tokens.push_back(token);
  return tokens;
}

// The whole token must be a finite number: "12px" leaves text unread and is refused, and so are
// "inf" and "nan", which from_chars accepts.
std::optional<double> Number(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The text after the command word, blanks around it trimmed: names may hold blanks ("Rainy Tram - Lo Juniper").
std::string Rest(std::string_view line, std::string_view command) {
  // The first match is the command itself, because the line starts with it apart from blanks. An
  // empty command matches at 0, which makes this a plain trim of the whole line.
  std::string_view rest = line.substr(line.find(command) + command.size());
  const auto first = rest.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  rest = rest.substr(first);
  return std::string(rest.substr(0, rest.find_last_not_of(" \t") + 1));
}

// The line without its comment: "#" at the start or after a blank.
std::string_view StripComment(std::string_view line) {
  // A # inside a word stays: "press Song#2" is kept whole, while "press Song #2" is cut before the
  // #.
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  return line;
}

// Serves one line and is then thrown away. It keeps a view of the text, so the caller's buffer
// must outlive it, and the line must hold at least one token, because Parse reads the first
// unchecked.
class LineParser {
 public:
  LineParser(std::string_view text, int line) : _tokens(Tokens(text)), _text(text) { _step.line = line; }

  // The step, or none with why set.
  std::optional<DriveStep> Parse(std::string& why) {
    const std::string& command = _tokens[0];
    _step.text = Rest(_text, "");
    const std::size_t args = _tokens.size() - 1;
    bool ok = false;
    if (command == "wait") {
      _step.kind = StepKind::Wait;
      // The argument count is checked first in the && chains here and below, because Seconds and
      // Point index the tokens without a bounds check.
      ok = Arity(args, 1, 1, why) && Seconds(1, _step.seconds, why);
    } else if (command == "until") {
      ok = ParseUntil(args, why);
    } else if (command == "tap") {
      _step.kind = StepKind::Tap;
      // A third argument makes a tap timed: "tap 270 480 1.5" has args 3 and takes 1.5 as its
      // seconds.
      _step.timed = args == 3;
      ok = Arity(args, 2, 3, why) && Point(1, _step.from, why) && (!_step.timed || Seconds(3, _step.seconds, why));
    } else if (command == "drag") {
      _step.kind = StepKind::Drag;
      ok = Arity(args, 5, 5, why) && Point(1, _step.from, why) && Point(3, _step.to, why) &&
           Seconds(5, _step.seconds, why);
    } else if (command == "press" || command == "expect") {
      _step.kind = command == "press" ? StepKind::Press : StepKind::Expect;
      _step.name = Rest(_text, command);
      // Passing the count as its own maximum lifts the upper limit, so a name may have any number
      // of words.
      ok = Arity(args, 1, args, why);
    } else if (command == "key") {
      _step.kind = StepKind::Key;
      _step.name = Rest(_text, command);
      ok = Arity(args, 1, args, why) && KnownKey(why);
    } else if (command == "drop") {
      _step.kind = StepKind::Drop;
      _step.name = Rest(_text, command);
      ok = Arity(args, 1, args, why);
    } else if (command == "shot" || command == "dump") {
      _step.kind = command == "shot" ? StepKind::Shot : StepKind::Dump;
      _step.name = Rest(_text, command);
      ok = Arity(args, command == "shot" ? 1 : 0, args, why);
    } else if (command == "quit") {
      _step.kind = StepKind::Quit;
      ok = Arity(args, 0, 0, why);
    } else {
      why = "unknown command \"" + command + "\" (wait, until, tap, drag, press, key, shot, dump, expect, quit)";
    }
    if (!ok) return std::nullopt;
    return _step;
  }

 private:
  bool Arity(std::size_t count, std::size_t least, std::size_t most, std::string& why) const {
    if (count >= least && count <= most) return true;
    // For example, wait (1, 1) gives "1 argument", tap (2, 3) gives "2 or 3 arguments", and a bare
    // press (least 1, most 0) gives "at least 1 argument".
    const std::string takes = least == most       ? std::to_string(least)
                              : most == least + 1 ? std::to_string(least) + " or " + std::to_string(most)
                                                  : "at least " + std::to_string(least);
    why = _tokens[0] + " takes " + takes + (least == 1 && most != 2 ? " argument" : " arguments");
    return false;
  }

  bool Seconds(std::size_t index, double& out, std::string& why) const {
    const auto value = Number(_tokens[index]);
    if (value && *value >= 0) {
      out = *value;
      return true;
    }
    why = "\"" + _tokens[index] + "\" is not a number of seconds, at least 0";
    return false;
  }

  bool Point(std::size_t index, glm::vec2& out, std::string& why) const {
    const auto x = Number(_tokens[index]);
    const auto y = Number(_tokens[index + 1]);
    if (x && y && *x >= 0 && *x <= DriveScript::kReferenceSize.x && *y >= 0 && *y <= DriveScript::kReferenceSize.y) {
      out = {static_cast<float>(*x), static_cast<float>(*y)};
      return true;
    }
    why = "\"" + _tokens[index] + " " + _tokens[index + 1] + "\" is not a point of the 540x960 picture";
    return false;
  }

  bool KnownKey(std::string& why) const {
    if (SDL_GetKeyFromName(_step.name.c_str()) != SDLK_UNKNOWN) return true;
    why = "\"" + _step.name + "\" is not a key name (Escape, F11, Space, Return, A, ...)";
    return false;
  }

  // until EVENT [NAME...] [S]: a last token that reads as a number is the timeout.
  bool ParseUntil(std::size_t args, std::string& why) {
    _step.kind = StepKind::Until;
    if (!Arity(args, 1, args, why)) return false;
    _step.event = _tokens[1];
    _step.seconds = DriveScript::kDefaultUntilSeconds;
    std::size_t nameEnd = _tokens.size();
    // A single argument is the event even if it is a number, hence args >= 2. In "until Ready Song
    // 7 20" the name is "Song 7" and 20 the timeout; without the 20, the 7 would be taken as the
    // timeout.
    if (args >= 2 && Number(_tokens.back())) {
      if (!Seconds(_tokens.size() - 1, _step.seconds, why)) return false;
      --nameEnd;
    }
    // Tokens are joined with single blanks, so runs of blanks inside the name collapse, unlike in
    // the names Rest returns.
    for (std::size_t i = 2; i < nameEnd; ++i) _step.name += (i > 2 ? " " : "") + _tokens[i];
    return true;
  }

  std::vector<std::string> _tokens;
  std::string_view _text;
  DriveStep _step;
};

}  // namespace

std::optional<DriveScript> DriveScript::Parse(std::string_view text, std::string& error) {
  DriveScript script;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    // CRLF line ends leave a carriage return here, which Rest does not trim and which would end up
    // in names.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = StripComment(line);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    std::string why;
    auto step = LineParser(line, number).Parse(why);
    if (!step) {
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    if (step->timed && std::ranges::none_of(script.steps, [](const DriveStep& s) { return s.kind == StepKind::Until; })) {
      error = "line " + std::to_string(number) + ": a timed tap counts from the event an until matched; no until comes before it";
      return std::nullopt;
    }
    script.steps.push_back(std::move(*step));
  }
  return script;
}

std::optional<DriveScript> DriveScript::Load(const std::string& source, std::string& error) {
  std::string text;
  if (source == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), {});
  } else {
    std::ifstream file(source, std::ios::binary);
    if (!file) {
      error = "cannot read the drive script " + source;
      return std::nullopt;
    }
    text.assign(std::istreambuf_iterator<char>(file), {});
  }
  std::string why;
  auto script = Parse(text, why);
  if (!script) error = (source == "-" ? "drive script on standard input, " : source + ", ") + why;
  return script;
}

}  // namespace app::drive
