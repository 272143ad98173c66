/*
 * Substitutes text character by character through a table of plain-code entries and turns it back.
 * Encrypt and Decrypt both scan definitions from the front and take the first match, so they agree
 * only while both use the same table and separator. The rest keeps a single component alive across
 * scene changes, found or created through Instance.
 */
#include "manager/VelUniCipher.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace Vel_Package {
namespace {

// Splits at the first hyphen: "a-96e9" gives "a" here and "96e9" in CodeOf. Without a hyphen the
// whole entry is the plain part and the code is empty.
std::string_view PlainOf(std::string_view definition) { return definition.substr(0, definition.find('-')); }
std::string_view CodeOf(std::string_view definition) {
  const std::size_t hyphen = definition.find('-');
  return hyphen == std::string_view::npos ? std::string_view{} : definition.substr(hyphen + 1);
}

}  // namespace

const std::vector<std::string>& VelUniCipher::CodeTable() {
  static const std::vector<std::string> table = {
      "a-96e9", "b-gghk", "c-9r6b", "d-vct6", "e-ce57", "f-68cs", "g-velq", "h-1t6b",
      "i-g5e3", "j-ab3n", "k-w0sq", "l-gdbt", "m-f7hi", "n-2z49", "o-pyyz", "p-ksq4",
      "q-k1u9", "r-aq1o", "s-d2je", "t-cj5k", "u-pk6u", "v-uza2", "w-7159", "x-ke5k",
      "y-06i7", "z-oa92", "A-6hqt", "B-l8ka", "C-cd2u", "D-eirf", "E-qbsb", "F-punc",
      "G-3ywc", "H-0axz", "I-9gti", "J-olkj", "K-mvv3", "L-yjlw", "M-9kqi", "N-gt10",
      "O-i3ng", "P-spff", "Q-8rop", "R-9ztm", "S-hpx9", "T-nrtc", "U-f2bb", "V-vqc1",
      "W-n2dm", "X-0evq", "Y-vhei", "Z-qetb", "0-kha6", "1-sol1", "2-feqf", "3-9g1t",
      "4-75kk", "5-3n9u", "6-ox2g", "7-rpxe", "8-ikao", "9-potc",
  };
  return table;
}

VelUniCipher* VelUniCipher::Instance() {
  if (VelUniCipher* live = _instance.Get()) return live;
  VelUniCipher& made = engine::SceneObject::Create("Vel UniCipher").AddComponent<VelUniCipher>();
  _instance = &made;
  engine::Debug::Log("Create Vel UniCipher.");
  return &made;
}

void VelUniCipher::Awake() {
  VelUniCipher* live = _instance.Get();
  // A second component removes its whole object at once and leaves the registered one in place;
  // the check in OnDestroy keeps that removal from clearing the reference.
  if (live && live != this) {
    engine::DestroyImmediate(gameObject());
    return;
  }
  _instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void VelUniCipher::OnDestroy() {
  if (_instance.Get() == this || !_instance) _instance.Reset();
}

// With the table filled, "a1" becomes "96e9@sol1@". A character without an entry, such as a space,
// stands for itself and still gets its separator.
std::string VelUniCipher::Encrypt(std::string_view text) const {
  std::string result;
  for (const char c : text) {
    std::string_view token(&c, 1);
    for (const std::string& definition : definitions) {
      if (PlainOf(definition) == token) {
        token = CodeOf(definition);
        break;
      }
    }
    result.append(token);
    result.append(separator);
  }
  return result;
}

// With the same table "96e9@@@" comes back as "a@": the piece "96e9" maps to "a", then the pair
// "@@" yields the separator character.
std::string VelUniCipher::Decrypt(std::string_view text) const {
  std::string result;
  if (separator.empty()) return std::string(text);
  const char sep = separator.front();
  std::size_t at = 0;
  while (at < text.size()) {
    // Encrypt never makes an empty token, so a separator opening a piece and followed by another is the
    // separator character itself; without this it would be lost.
    if (text[at] == sep && at + 1 < text.size() && text[at + 1] == sep) {
      result.push_back(sep);
      at += 2;
      continue;
    }
    std::size_t end = text.find(sep, at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(at, end - at);
    bool found = false;
    for (const std::string& definition : definitions) {
      if (!piece.empty() && CodeOf(definition) == piece) {
        result.append(PlainOf(definition));
        found = true;
        break;
      }
    }
    if (!found) result.append(piece);
    // Steps over the separator; after a last piece without one this passes the end and stops the
    // loop.
    at = end + 1;
  }
  return result;
}

}  // namespace Vel_Package
