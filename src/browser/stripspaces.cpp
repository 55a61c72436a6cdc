/*
 * Copies the text without its ' ' characters, inner ones included; tabs stay.
 */
#include "browser/dirlist.h"

namespace tandrel::browser {

std::string stripspaces(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (c != ' ') {
            kept += c;
        }
    }
    return kept;
}

}  // namespace tandrel::browser
