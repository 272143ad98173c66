/*
 * Checks how text becomes numbers and plain strings when input may be malformed: a number that
 * cannot be read gives 0 and a broken escape stays as it stands, without an error. A caller
 * therefore cannot tell a written 0 from unreadable text. One test changes the locale of the whole
 * process and has to put it back for the tests after it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "levels/FuncString.h"

namespace Ryzo::Scripts::Levels {
namespace {

// The value 1e39 lies beyond the largest float, about 3.4e38, and gives 0 rather than infinity.
TEST(FuncString, ParseFloatReadsDecimalsAndTurnsEverythingElseIntoZero) {
  const struct {
    const char* text;
    float expected;
  } cases[] = {
      {"3.5", 3.5f}, {"-0.25", -0.25f}, {"+2", 2.0f},   {" \t7.75\n", 7.75f}, {"1e3", 1000.0f}, {"2.5E-1", 0.25f},
      {".5", 0.5f},  {"5.", 5.0f},      {"", 0.0f},     {"abc", 0.0f},        {"3,5", 0.0f},    {"1 2", 0.0f},
      {"nan", 0.0f}, {"inf", 0.0f},     {"1e39", 0.0f}, {"0x10", 0.0f},       {"--1", 0.0f},    {"1.5x", 0.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(FuncString::ParseFloat(c.text), c.expected) << '"' << c.text << '"';
}

// A fraction is not cut off: 1.0 gives 0, not 1. So does 99999999999, which does not fit a 32-bit
// int.
TEST(FuncString, ParseIntReadsWholeNumbersOnly) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"12", 12}, {"-3", -3}, {"+4", 4}, {"  9 ", 9}, {"1.0", 0}, {"", 0}, {"x1", 0}, {"99999999999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FuncString::ParseInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(FuncString, NumbersIgnoreACommaLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // A later setlocale call may overwrite the string behind the returned pointer, so the name is
  // copied first.
  const std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
    GTEST_SKIP() << "no de_DE locale on this machine (Debian: enable it in /etc/locale.gen and run locale-gen)";
  std::locale::global(std::locale(""));
  const float point = FuncString::ParseFloat("3.5");
  const float comma = FuncString::ParseFloat("3,5");
  // Setting the classic global locale also resets the C locale to "C", so the saved C locale has
  // to be restored after it.
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(point, 3.5f);
  EXPECT_EQ(comma, 0.0f);
}

TEST(FuncString, UnescapeDecodesFormEscapes) {
  // In %%41 the first percent sign is followed by %4, which is no pair of digits, so it stays, and
  // reading goes on at the second one, where %41 gives A.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Hello+World%21", "Hello World!"},
      {"plain text, kept", "plain text, kept"},
      {"%7C%26%23%2C%25%2B", "|&#,%+"},
      {"caf%C3%A9", "caf\xC3\xA9"},
      {"%e2%82%ac", "\xE2\x82\xAC"},
      // A "%" without two hexadecimal digits stays as it stands.
      {"100%", "100%"},
      {"50%zz", "50%zz"},
      {"%4", "%4"},
      {"%%41", "%A"},
      // Decoded bytes that are not UTF-8 come back as U+FFFD.
      {"%FF+a", "\xEF\xBF\xBD a"},
  };
  for (const auto& c : cases) EXPECT_EQ(FuncString::UnescapeString(c.text), c.expected) << c.text;
}

TEST(FuncString, TextWithoutEscapesComesBackByteForByte) {
  // The bracket ends the hexadecimal escape before it; a letter b directly after C3 would be read
  // as a further digit.
  const std::string bytes = "a\xFF\xC3(b";  // not UTF-8, but nothing to decode
  EXPECT_EQ(FuncString::UnescapeString(bytes), bytes);
}

}  // namespace
}  // namespace Ryzo::Scripts::Levels
