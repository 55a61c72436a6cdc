/*
 * Builds the path of the highlighted entry.
 */
#include "browser/browsestate.h"
#include "browser/dirlist.h"

namespace tandrel::browser {

std::string browseresult(const BrowseState& state) {
    // Slots count from 1: top 21 with cursor 3 gives slot 23.
    const std::string_view name = slot(DirList, DirTop + DirCursor - 1).Name.view();
    // A drive name is already a whole path.
    if (state.BrowsePath == MyComputer) {
        return stripspaces(name);
    }
    return stripspaces(state.BrowsePath + "\\" + std::string(name));
}

}  // namespace tandrel::browser
