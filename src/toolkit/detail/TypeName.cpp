/*
 * Turns compiler type names into readable ones, keeping the mangled name when demangling fails.
 */
#include "toolkit/detail/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>

namespace Vel_Package::detail {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

std::string_view ShortTypeName(std::string_view fullName) {
  // Template arguments go first, or their "::" would be found: "a::Box<b::Item>" gives "Box".
  fullName = fullName.substr(0, fullName.find('<'));
  const auto colon = fullName.rfind("::");
  return colon == std::string_view::npos ? fullName : fullName.substr(colon + 2);
}

}  // namespace Vel_Package::detail
