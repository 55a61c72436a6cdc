/*
 * Maps between host directory entries and their DOS names. Both directions number the aliases with
 * dos_names over the whole sorted listing, since an alias depends on the other names and their
 * order. Nothing is cached, so a changed directory can change an alias between two calls.
 */
#include "platform/dos/dosdirectory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/dos/alias.h"
#include "platform/dos/namematch.h"
#include "platform/drives/absolutepath.h"

namespace tandrel::platform {

bool host_names(const std::string& dir, std::vector<std::string>& names) {
    names.clear();
    DIR* stream = opendir(dir.c_str());
    if (stream == nullptr) {
        return false;
    }
    while (const dirent* entry = readdir(stream)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(stream);
    // readdir promises no order; sorting makes the alias numbers repeatable and allows the binary
    // search in dos_name_of.
    std::sort(names.begin(), names.end());
    return true;
}

std::string match_entry(const std::string& dir, std::string_view component) {
    struct stat st {};
    std::vector<std::string> names;
    // lstat also finds a dangling link, and a hit saves reading the directory.
    if (lstat(host_join(dir, component).c_str(), &st) == 0 || !host_names(dir, names)) {
        return std::string(component);
    }
    for (const auto& name : names) {
        if (ascii_equal(name, component)) {
            return name;
        }
    }
    // aliases[i] belongs to names[i]: "LONGNA~1.TXT" leads back to "long name.txt" when no other
    // entry has that name.
    const auto aliases = dos_names(names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (ascii_equal(aliases[i], component)) {
            return names[i];
        }
    }
    return std::string(component);
}

std::string dos_name_of(const std::string& dir, const std::string& name) {
    if (is_dos_name(name)) {
        return name;
    }
    std::vector<std::string> names;
    // An unreadable directory gives the alias among no other names.
    host_names(dir, names);
    auto at = std::lower_bound(names.begin(), names.end(), name);
    // A name not listed is inserted in sorted place, so the index below is valid.
    if (at == names.end() || *at != name) {
        at = names.insert(at, name);
    }
    const auto index = static_cast<std::size_t>(at - names.begin());
    return dos_names(names)[index];
}

}  // namespace tandrel::platform
