/*
 * Moves the browser to another path and refills the listing.
 */
#include "browser/browsestate.h"
#include "browser/dirlist.h"

namespace tandrel::browser {

void browseto(BrowseState& state, std::string_view path) {
    state.BrowsePath = browsepath(path);
    // Takes the trimmed path, as `listdir` adds its own backslash.
    state.more = listdir(state.BrowsePath);
}

}  // namespace tandrel::browser
