#pragma once
// Declared names of enumeration values, for log lines and for option lists stored by name.
// Works for any enumeration whose named values lie in 0..127 (the compiler spells the names).

#include <QString>
#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/exceptions.h"

namespace enum_helper_detail {

inline constexpr std::size_t kMaxEnumValues = 128;

// The compiler writes the template arguments into the function's name: "... E V = tDraw; ..." for
// a named value, "E V = (TAnalTimeKind)20" for a value without a name.
template <typename E, E V>
constexpr std::string_view ValueName() {
  constexpr std::string_view full = __PRETTY_FUNCTION__;
  constexpr std::string_view key = "E V = ";
  const std::size_t begin = full.find(key) + key.size();
  std::string_view name = full.substr(begin, full.find_first_of(";]", begin) - begin);
  if (name.empty() || name.front() == '(' || name.front() == '-' ||
      (name.front() >= '0' && name.front() <= '9')) {
    return {};
  }
  if (const std::size_t scope = name.rfind("::"); scope != std::string_view::npos)
    name.remove_prefix(scope + 2);
  return name;
}

template <typename E, std::size_t... I>
constexpr std::array<std::string_view, sizeof...(I)> NameTable(std::index_sequence<I...>) {
  return {ValueName<E, static_cast<E>(I)>()...};
}

template <typename E>
inline constexpr auto kNames = NameTable<E>(std::make_index_sequence<kMaxEnumValues>());

}  // namespace enum_helper_detail

class TEnum {
 public:
  // The declared name of Value; a value without a name raises ERangeError, or gives the empty text
  // when RaiseOnError is false.
  template <typename E>
  requires std::is_enum_v<E>
  static QString NameOf(E value, bool raiseOnError = true) {
    const auto index = static_cast<std::make_unsigned_t<std::underlying_type_t<E>>>(value);
    const auto& names = enum_helper_detail::kNames<E>;
    if (index < names.size() && !names[index].empty()) {
      return QString::fromLatin1(names[index].data(), static_cast<qsizetype>(names[index].size()));
    }
    if (raiseOnError) {
      throw ERangeError(
          QStringLiteral("No name for enumeration value %1").arg(static_cast<long long>(value)));
    }
    return QString();
  }
};
