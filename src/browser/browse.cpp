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
std::string start_dir(std::string_view start_path) {
    std::string path = shown_path(start_path.empty() ? dos_getdir(0) : std::string(start_path));
    while (!browsable(path) && parentpath(path) != path) {
        path = parentpath(path);
    }
    return path;
}

/// A key as the browser reads it: its code and how it arrived.
struct BrowserKey {
    int code;
    KeyKind kind;
};

/// Reads a key; an extended key gives its second code.
BrowserKey read_key() {
    const int key = con_readkey();
    if (key == KeyExtended) {
        return {con_readkey(), KeyKind::Extended};
    }
    return {key, KeyKind::Plain};
}

}  // namespace

std::string browse(std::string_view start_path) {
    con_clrscr();
    BrowseState state;
    browse_to(state, start_dir(start_path));
    std::string result;
    for (;;) {
        draw_browser(state);
        const BrowserKey key = read_key();
        if (key.code == KeyEnter) {
            result = browse_result(state);
            break;
        }
        if (key.code == KeyEsc) {
            break;
        }
        // A message shown in this pass is forgotten before the key acts, so
        // that a message the key brings on is shown in the next pass.
        if (state.message_drawn) {
            state.message.clear();
        }
        browse_key(state, key.code, key.kind);
    }
    con_normvideo();
    con_clrscr();
    return result;
}

}  // namespace tandrel::browser
