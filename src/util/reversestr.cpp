/*
 * Builds a copy of the text with its bytes in reverse order.
 */
#include "util/pathtext.h"

namespace tandrel::util {

std::string reversestr(std::string_view text) {
    return std::string(text.rbegin(), text.rend());
}

}  // namespace tandrel::util
