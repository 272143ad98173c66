#pragma once
// The text functions of the beat-map reader. Numbers use "." as the decimal point whatever the locale.
#include <string>
#include <string_view>

namespace Ryzo::Scripts::Levels {

class FuncString {
 public:
  // Optional sign and digits, surrounding white space allowed; anything else, the empty text included,
  // reads as 0.
  static int ParseInt(std::string_view text);
  // Optional sign, digits with a decimal point, optional exponent, surrounding white space allowed;
  // anything else (and any value beyond float) reads as 0.
  static float ParseFloat(std::string_view text);
  // Whether UnescapeString would change text ("+" or "%" in it).
  static bool HasEscapes(std::string_view text);
  // URL form decoding: "+" is a space, "%" and two hexadecimal digits is that byte; a "%" without two
  // hexadecimal digits stays as it is. Text holding neither "%" nor "+" comes back byte for byte;
  // decoded text that is not UTF-8 gets U+FFFD in place of each broken sequence.
  static std::string UnescapeString(std::string_view text);
};

}  // namespace Ryzo::Scripts::Levels
