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
  // gcc writes "[with E = T; E V = name]", clang "[E = T, V = name]".
  constexpr std::string_view key = " V = ";
  const std::size_t begin = full.find(key) + key.size();
  std::string_view name = full.substr(begin, full.find_first_of(";]", begin) - begin);
  if (const std::size_t scope = name.rfind("::"); scope != std::string_view::npos)
    name.remove_prefix(scope + 2);
  // A value without a name comes as a cast, "(E)3" or "(ns::E)3".
  const auto identifierChar = [](char c) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  if (name.empty() || (name.front() >= '0' && name.front() <= '9')) return {};
  for (const char c : name) {
    if (!identifierChar(c)) return {};
  }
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
