/*
 * Checks the escaping rules of engine::Url: Normalize repairs a whole address, while Encode,
 * EncodePath and Decode work on its pieces.
 */
#include <gtest/gtest.h>

#include "engine/net/Url.h"

namespace {

TEST(Url, NormalizeEscapesOnlyWhatCannotStandRaw) {
  struct Case {
    const char* raw;
    const char* normalized;
  } cases[] = {
      {"http://h:8737/Music Game/Neon Tide - Kaiyo Lane.txt",
       "http://h:8737/Music%20Game/Neon%20Tide%20-%20Kaiyo%20Lane.txt"},
      {"http://h/Neon%20Tide.txt", "http://h/Neon%20Tide.txt"},  // already escaped: untouched
      {"http://h/100%.txt", "http://h/100%25.txt"},
      {"http://h/Caf\xC3\xA9.txt", "http://h/Caf%C3%A9.txt"},
      {"http://h/a\"b<c>.txt?x=1&y=[2]#top", "http://h/a%22b%3Cc%3E.txt?x=1&y=[2]#top"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::Url::Normalize(c.raw), c.normalized) << c.raw;
    // A second pass must change nothing: 100%.txt becomes 100%25.txt, and %25 then counts as a
    // finished escape.
    EXPECT_EQ(engine::Url::Normalize(engine::Url::Normalize(c.raw)), c.normalized) << "idempotent: " << c.raw;
  }
}

TEST(Url, EncodeAndDecodeAreInverse) {
  const char* texts[] = {"Neon Tide - Kaiyo Lane", "a/b?c#d&e=f+g%h", "Caf\xC3\xA9 ~._-", ""};
  for (const char* text : texts) {
    std::string encoded = engine::Url::Encode(text);
    // Encode escapes the slash as well, so a text can fill one path segment or query value;
    // EncodePath keeps slashes as separators.
    EXPECT_EQ(encoded.find_first_of(" /?#&=+"), std::string::npos) << encoded;
    EXPECT_EQ(engine::Url::Decode(encoded), text);
  }
  EXPECT_EQ(engine::Url::EncodePath("Music Game/Neon Tide.txt"), "Music%20Game/Neon%20Tide.txt");
  // A plus stays a plus, and malformed escapes yield nullopt.
  EXPECT_EQ(engine::Url::Decode("a+b%2Fc"), "a+b/c");
  EXPECT_EQ(engine::Url::Decode("%zz"), std::nullopt);
  EXPECT_EQ(engine::Url::Decode("ends%2"), std::nullopt);
}

}  // namespace
