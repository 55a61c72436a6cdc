#pragma once
// The entries of a host directory under their DOS names.

#include <string>
#include <string_view>
#include <vector>

namespace tandrel::platform {

/// The names in a host directory ("." and ".." left out), sorted bytewise;
/// false when the directory cannot be read (the reason is left in errno).
bool host_names(const std::string& dir, std::vector<std::string>& names);
/// The host name of the entry of `dir` that a DOS name component means: the
/// exact name, else the first name equal to it apart from letter case, else
/// the entry whose 8.3 alias it is (in any case); unmatched, the component
/// itself.
std::string match_entry(const std::string& dir, std::string_view component);
/// The DOS name of the entry `name` of `dir`: the name itself when it is a
/// valid 8.3 name, else its alias among the directory's entries.
std::string dos_name_of(const std::string& dir, const std::string& name);

}  // namespace tandrel::platform
