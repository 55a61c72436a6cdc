#include "platform/dos/alias.h"
#include "platform/dos/namematch.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

namespace tandrel::platform {

namespace {

/// The base and extension an alias is made of.
struct AliasParts {
    std::string base;
    std::string ext;
};

/// Upper case, with every character outside the DOS set turned into '_'.
std::string dosified(std::string_view text) {
    std::string name = ascii_upper(text);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !is_dos_char(c); }, '_');
    return name;
}

/// Blanks, leading dots and every dot but the last dropped; the extension is
/// what follows the last dot, cut to 3 characters.
AliasParts alias_parts(std::string_view host_name) {
    std::string name;
    std::copy_if(host_name.begin(), host_name.end(), std::back_inserter(name),
                 [](char c) { return c != ' '; });
    name.erase(0, name.find_first_not_of('.'));
    const auto dot = name.rfind('.');
    std::string base = name.substr(0, dot);
    std::erase(base, '.');
    AliasParts parts{dosified(base),
                     dot == std::string::npos ? "" : dosified(name.substr(dot + 1))};
    parts.ext.resize(std::min<std::size_t>(parts.ext.size(), 3));
    if (parts.base.empty()) {
        parts.base = "_";
    }
    return parts;
}

/// BASE~n.EXT, the base cut so that the name part stays within 8 characters.
std::string alias_named(const AliasParts& parts, int n) {
    const std::string tail = "~" + std::to_string(n);
    const std::size_t keep = tail.size() < 8 ? 8 - tail.size() : 0;
    std::string alias = parts.base.substr(0, keep) + tail;
    return parts.ext.empty() ? alias : alias + "." + parts.ext;
}

/// The names taken in one directory, and where the search for a free n goes on.
struct AliasSearch {
    std::unordered_set<std::string> taken;  ///< upper case
    std::unordered_map<std::string, int> next_free;
};

/// The alias with the first free n, which is then taken.
std::string free_alias(AliasSearch& search, const AliasParts& parts) {
    // The candidates depend only on the first 6 characters of the base and on
    // the extension, and the taken names only grow: the search for a free n
    // goes on where the last one with the same key stopped.
    int& n =
        search.next_free.try_emplace(parts.base.substr(0, 6) + "." + parts.ext, 1).first->second;
    while (search.taken.count(alias_named(parts, n)) != 0) {
        ++n;
    }
    std::string alias = alias_named(parts, n++);
    search.taken.insert(alias);
    return alias;
}

}  // namespace

bool is_dos_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr);
}

bool is_dos_name(std::string_view name) {
    const auto dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    const bool sizes = !base.empty() && base.size() <= 8 &&
                       (dot == std::string_view::npos || (!ext.empty() && ext.size() <= 3));
    return sizes && std::all_of(base.begin(), base.end(), is_dos_char) &&
           std::all_of(ext.begin(), ext.end(), is_dos_char);
}

std::vector<std::string> dos_names(const std::vector<std::string>& sortednames) {
    AliasSearch search;
    for (const auto& name : sortednames) {
        search.taken.insert(ascii_upper(name));
    }
    std::vector<std::string> names;
    names.reserve(sortednames.size());
    for (const auto& name : sortednames) {
        names.push_back(is_dos_name(name) ? name : free_alias(search, alias_parts(name)));
    }
    return names;
}

}  // namespace tandrel::platform
