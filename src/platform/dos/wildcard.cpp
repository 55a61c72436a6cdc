/*
 * Tests names against '*' and '?' patterns, comparing single characters through asciiequal.
 * dosmatch runs globmatch on the full pattern and, only if that fails, on the pattern without its
 * trailing ".*". Each call works on its arguments alone.
 */
#include "platform/dos/wildcard.h"
#include "platform/dos/lettercase.h"

namespace tandrel::platform {

namespace {

bool samechar(char pattern, char name) {
    return pattern == '?' || asciiequal(std::string_view(&pattern, 1), std::string_view(&name, 1));
}

/// '*' and '?' matching with one point to come back to: the last '*' seen.
bool globmatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star starts with an empty run; `resume` marks where the run ends and moves on by
            // one at each retry.
            star = p++;
            resume = n;
        } else if (p < pattern.size() && samechar(pattern[p], name[n])) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    // A leftover '?' fails, since it needs a character: "A?" refuses "A", while "A*" takes it.
    return p == pattern.size();
}

}  // namespace

bool haswildcard(std::string_view pattern) {
    return pattern.find_first_of("*?") != std::string_view::npos;
}

bool dosmatch(std::string_view pattern, std::string_view name) {
    if (globmatch(pattern, name)) {
        return true;
    }
    const bool anyext = pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*";
    return anyext && name.find('.') == std::string_view::npos &&
           globmatch(pattern.substr(0, pattern.size() - 2), name);
}

}  // namespace tandrel::platform
