#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/files/files.h"

namespace tandrel::platform {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// `name` with the letter case of every ASCII letter turned round.
std::string swapped(const std::string& name) {
    std::string other = name;
    for (char& c : other) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : lower(c);
    }
    return other;
}

bool same_letters(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

/// The spelling under which `dir` lists the entry that `name` leads to.
int listed_name(const std::string& dir, const std::string& name, std::string& listed) {
    // Where the name with its letters turned round leads nowhere, the
    // directory tells letter case apart: the name is its own spelling.
    struct stat st {};
    const std::string other = swapped(name);
    if (other == name || stat((dir + "/" + other).c_str(), &st) != 0) {
        listed = name;
        return 0;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(dir.c_str()), closedir);
    if (!stream) {
        return errno;
    }
    std::string folded;
    while (const dirent* entry = readdir(stream.get())) {
        if (name == entry->d_name) {
            listed = name;
            return 0;
        }
        if (folded.empty() && same_letters(name, entry->d_name)) {
            folded = entry->d_name;
        }
    }
    if (folded.empty()) {
        return EILSEQ;
    }
    listed = folded;
    return 0;
}

}  // namespace

int real_path(std::string_view path, std::string& real) {
    char resolved[PATH_MAX];
    if (realpath(std::string(path).c_str(), resolved) == nullptr) {
        return errno;
    }
    const std::string absolute = resolved;
    real.clear();
    for (std::size_t at = 1; at <= absolute.size();) {
        const std::size_t end = std::min(absolute.find('/', at), absolute.size());
        std::string listed;
        const std::string parent = real.empty() ? "/" : real;
        if (const int err = listed_name(parent, absolute.substr(at, end - at), listed)) {
            return err;
        }
        real += "/" + listed;
        at = end + 1;
    }
    if (real.empty()) {
        real = "/";
    }
    return 0;
}

}  // namespace tandrel::platform
