/*
 * Checks a text cipher that replaces each character by a code from a fixed table and ends each
 * piece with "@". The table is filled in the first frame, so tests that need real codes must step
 * once before they encrypt. The cipher is a single shared instance that further copies give way
 * to.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Lifetime.h"
#include "game/progress/ProgressFixture.h"
#include "manager/VelUniCipher.h"

namespace {

using progresstest::ProgressTest;
using Vel_Package::VelUniCipher;

class CipherTest : public ProgressTest {};

TEST_F(CipherTest, TheTableFillsBeforeTheFirstFrameAndThenRoundTrips) {
  VelUniCipher& cipher = *VelUniCipher::Instance();
  EXPECT_EQ(cipher.Encrypt("ab"), "a@b@") << "nothing is found before the first frame";
  Step();
  // An empty second value means that the coded form is not compared, only the round trip back to
  // the plain text.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"a", "96e9@"}, {"Az9", "6hqt@oa92@potc@"}, {"hi there!", ""}, {"x@y", ""}, {"é", ""}};
  for (const auto& [plain, encrypted] : cases) {
    const std::string coded = cipher.Encrypt(plain);
    if (!encrypted.empty()) {
      EXPECT_EQ(coded, encrypted);
    }
    EXPECT_EQ(cipher.Decrypt(coded), plain) << coded;
  }
  EXPECT_EQ(cipher.Decrypt("@"), "");
  EXPECT_EQ(cipher.Decrypt("zzzz@96e9@"), "zzzza") << "unknown pieces pass through";
}

TEST_F(CipherTest, TheKeyHasOneDistinctFourCharacterCodePerLetterAndDigit) {
  std::set<std::string> plains;
  std::set<std::string> codes;
  for (const std::string& definition : VelUniCipher::CodeTable()) {
    // The length is asserted first, because the lines below index into the entry: one character, a
    // dash, then a four-character code.
    ASSERT_EQ(definition.size(), 6u) << definition;
    ASSERT_EQ(definition[1], '-');
    plains.insert(definition.substr(0, 1));
    const std::string code = definition.substr(2);
    for (char c : code) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << definition;
    codes.insert(code);
  }
  // The expected 62 is 26 + 26 + 10. Sets drop duplicates, so a repeated code would lower the
  // count.
  EXPECT_EQ(plains.size(), 62u);
  EXPECT_EQ(codes.size(), 62u);
}

TEST_F(CipherTest, OneInstanceLivesAndASecondDestroysItself) {
  testing_storage::LogCapture capture;
  VelUniCipher* first = VelUniCipher::Instance();
  EXPECT_EQ(VelUniCipher::Instance(), first);
  engine::SceneObject::Create("Another").AddComponent<VelUniCipher>();
  Step();
  EXPECT_FALSE(engine::FindObjectByName("Another"));
  EXPECT_EQ(VelUniCipher::Instance(), first);
  int created = 0;
  for (const auto& line : capture.Lines()) created += line.text == "Create Vel UniCipher." ? 1 : 0;
  // Zero is allowed too, for an instance that existed before the capture began.
  EXPECT_LE(created, 1);
}

}  // namespace
