#include "browser/browse.h"

#include "browser/browsestate.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "util/pathtext.h"

namespace tandrel::browser {

using namespace tandrel::util;
using namespace tandrel::platform;

namespace {

/// The directory the browser starts in: the start path, or the current
/// directory when it is empty.
std::string wanted_start(std::string_view start_path) {
    return shown_path(start_path.empty() ? dos_getdir(0) : std::string(start_path));
}

/// The nearest directory at or above `path` that the browser can list.
std::string listable_start(std::string path) {
    while (!listable(path) && parentpath(path) != path) {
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
    const std::string wanted = wanted_start(start_path);
    browse_to(state, listable_start(wanted));
    if (state.BrowsePath != wanted) {
        state.message = too_long_message(TooLong::Start);
    }
    std::string result;
    for (;;) {
        draw_browser(state);
        const BrowserKey key = read_key();
        if (key.code == KeyEsc) {
            break;
        }
        // A message shown in this pass is forgotten before the key acts, so
        // that a message the key brings on is shown in the next pass.
        if (state.message_drawn) {
            state.message.clear();
        }
        if (key.code == KeyEnter) {
            // A path cut to the limit would name another file, or none.
            result = browse_result(state);
            if (within_limit(result)) {
                break;
            }
            result.clear();
            state.message = too_long_message(TooLong::Choose);
            continue;
        }
        browse_key(state, key.code, key.kind);
    }
    con_normvideo();
    con_clrscr();
    return result;
}

}  // namespace tandrel::browser
