/*
 * Checks that a vector is written as a JSON object with a single "items" array, and that reading
 * gives the vector back or nullopt when the text does not fit.
 */
#include "toolkit/VelJSonHelper.h"

#include <gtest/gtest.h>

namespace Vel_Package {
namespace {

struct Score {
  std::string song;
  int best = 0;
  bool operator==(const Score&) const = default;
};
// Generates the conversion functions, which the JSON library finds through Score's own namespace,
// so this must stay there.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Score, song, best)

TEST(VelJSonHelperTest, RoundTripsThroughAnItemsMember) {
  const std::vector<Score> scores = {{"Neon Tide", 120}, {"Glass Hour", 0}};
  const std::string text = VelJSonHelper::ToJson(scores);
  // Keys come out sorted, "best" before "song", whatever the order of the members.
  EXPECT_EQ(text, R"({"items":[{"best":120,"song":"Neon Tide"},{"best":0,"song":"Glass Hour"}]})");
  EXPECT_EQ(VelJSonHelper::FromJson<Score>(text), scores);
  EXPECT_EQ(VelJSonHelper::ToJson(std::vector<int>{}), R"({"items":[]})");
}

TEST(VelJSonHelperTest, RefusesTextWithoutAnItemsArray) {
  // One element of the wrong type refuses the whole list.
  const char* bad[] = {"", "not json", "[1,2]", R"({"things":[1]})", R"({"items":3})", R"({"items":[1,"x"]})",
                       R"({"items":[1,2)"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_EQ(VelJSonHelper::FromJson<int>(text), std::nullopt);
  }
  // An empty array is a valid result, distinct from nullopt.
  EXPECT_EQ(VelJSonHelper::FromJson<int>(R"({"items":[]})"), std::vector<int>{});
}

}  // namespace
}  // namespace Vel_Package
