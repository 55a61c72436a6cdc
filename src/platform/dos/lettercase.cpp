/*
 * Converts and compares text without regard to ASCII letter case, independent of the locale.
 */
#include "platform/dos/lettercase.h"

namespace tandrel::platform {

namespace {

char upperchar(char c) {
    // Bytes outside a to z, accented letters included, stay as they are.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string asciiupper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = upperchar(c);
    }
    return upper;
}

bool asciiequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperchar(a[i]) != upperchar(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace tandrel::platform
