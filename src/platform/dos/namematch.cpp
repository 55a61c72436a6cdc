/*
 * Compares names and matches wildcard patterns byte by byte, folding only a to z, so the result
 * does not depend on the locale. dos_match tries the whole pattern through glob_match first and,
 * where that fails, tries again without a trailing ".*" for a name that has no dot. No state is
 * kept between calls.
 */
#include "platform/dos/namematch.h"

namespace tandrel::platform {

namespace {

char upper_char(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_char(char pattern, char name) {
    return pattern == '?' || upper_char(pattern) == upper_char(name);
}

/// '*' and '?' matching with one point to come back to: the last '*' seen.
bool glob_match(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && same_char(pattern[p], name[n])) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // Lets the last '*' take one more character and retries: "*AB" against "AAB" fails at
            // the second A, resumes at n = 1 and then matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

std::string ascii_upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = upper_char(c);
    }
    return upper;
}

bool ascii_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper_char(a[i]) != upper_char(b[i])) {
            return false;
        }
    }
    return true;
}

bool has_wildcard(std::string_view pattern) {
    return pattern.find_first_of("*?") != std::string_view::npos;
}

bool dos_match(std::string_view pattern, std::string_view name) {
    if (glob_match(pattern, name)) {
        return true;
    }
    // The name must have no dot, or "*X.*" cut down to "*X" would take "A.X", which the full
    // pattern refuses.
    const bool anyext = pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*";
    return anyext && name.find('.') == std::string_view::npos &&
           glob_match(pattern.substr(0, pattern.size() - 2), name);
}

}  // namespace tandrel::platform
