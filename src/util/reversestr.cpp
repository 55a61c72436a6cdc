#include "util/pathtext.h"

std::string reversestr(std::string_view text) {
    return std::string(text.rbegin(), text.rend());
}
