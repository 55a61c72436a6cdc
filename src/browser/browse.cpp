#include "browser/browse.h"

#include "browser/browsestate.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "util/pathtext.h"

namespace tandrel::browser {

using namespace tandrel::util;
using namespace tandrel::platform;

namespace {

/// The start directory; a directory too deep to browse gives the nearest
/// one above it that can be browsed.
std::string startdir(std::string_view startpath) {
    std::string path = browsepath(startpath.empty() ? dos_getdir(0) : std::string(startpath));
    while (!browsable(path) && parentpath(path) != path) {
        path = parentpath(path);
    }
    return path;
}

/// Reads a key; `extended` tells whether it was the second code of an extended key.
int readkey(bool& extended) {
    int key = con_readkey();
    extended = key == KeyExtended;
    if (extended) {
        key = con_readkey();
    }
    return key;
}

}  // namespace

std::string browse(std::string_view startpath) {
    con_clrscr();
    BrowseState state;
    browseto(state, startdir(startpath));
    std::string result;
    for (;;) {
        drawbrowser(state);
        bool extended = false;
        const int key = readkey(extended);
        if (key == KeyEnter) {
            result = browseresult(state);
            break;
        }
        if (key == KeyEsc) {
            break;
        }
        // A message shown in this pass is forgotten before the key acts, so
        // that a message the key brings on is shown in the next pass.
        if (state.messagedrawn) {
            state.message.clear();
        }
        browsekey(state, key, extended);
    }
    con_normvideo();
    con_clrscr();
    return result;
}

}  // namespace tandrel::browser
