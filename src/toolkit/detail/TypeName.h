#pragma once
// Type names for log lines: the full C++ name with namespaces ("Vel_Package::VelPooler").
#include <string>
#include <string_view>
#include <typeinfo>

namespace Vel_Package::detail {

std::string TypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
  return TypeName(typeid(T));
}

// The class name alone, without namespaces or template arguments ("VelPooler").
std::string_view ShortTypeName(std::string_view fullName);

}  // namespace Vel_Package::detail
