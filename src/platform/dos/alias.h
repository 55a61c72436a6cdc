#pragma once
// DOS names for host names: 8.3 validity and the alias of a longer name.

#include <string>
#include <string_view>
#include <vector>

namespace tandrel::platform {

/// A character of DOS names: an ASCII letter or digit, or one of
/// ! # $ % & ' ( ) - @ ^ _ ` { } ~
bool is_dos_char(char c);
/// A valid 8.3 name: 1 to 8 DOS characters, optionally a dot and 1 to 3 more.
bool is_dos_name(std::string_view name);
/// The DOS names of the entries of one directory, given their host names in
/// sorted order: a valid 8.3 name keeps its spelling, any other gets an alias
/// BASE~n.EXT with the first n that no host name (in any letter case) and no
/// alias already given has.
std::vector<std::string> dos_names(const std::vector<std::string>& sortednames);

}  // namespace tandrel::platform
