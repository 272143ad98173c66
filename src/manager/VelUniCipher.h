#pragma once
// A small character-substitution cipher: each letter and digit becomes a four-character code, every token
// followed by the separator. Nothing the game stores passes through it. The table is filled before the
// component's first frame; until then every lookup finds nothing and text passes through unchanged.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Vel_Package {

class VelUniCipher : public engine::Component {
 public:
  std::string separator = "@";
  // "<plain>-<code>" for the 26 lowercase letters, the 26 uppercase letters and the ten digits.
  std::vector<std::string> definitions;

  // The live instance; made on demand as the object "Vel UniCipher".
  static VelUniCipher* Instance();

  std::string Encrypt(std::string_view text) const;
  std::string Decrypt(std::string_view text) const;

  // The cipher's key, fixed here.
  static const std::vector<std::string>& CodeTable();

 protected:
  void Awake() override;
  void Start() override { definitions = CodeTable(); }
  void OnDestroy() override;

 private:
  static inline engine::Ref<VelUniCipher> _instance;
};

}  // namespace Vel_Package
