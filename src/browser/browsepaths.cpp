// The paths the browser builds from `BrowsePath`: the directory it shows,
// whether it can list it, the paths of its entries and the path it hands
// back, all within the 79 characters that reach a file operation.
#include <string>

#include "browser/browsestate.h"
#include "browser/dirlist.h"
#include "platform/dos/dos.h"

namespace tandrel::browser {

using namespace tandrel::platform;

std::string shown_path(std::string_view path) {
    while (path.size() > 2 && path.back() == '\\') {
        path.remove_suffix(1);
    }
    return std::string(path);
}

bool within_limit(std::string_view path) {
    return path.size() <= PathLimit;
}

bool listable(std::string_view dir) {
    return within_limit(std::string(dir) + std::string(SearchPattern));
}

std::string entry_path(std::string_view dir, std::string_view name) {
    return stripspaces(std::string(dir) + "\\" + std::string(name));
}

void browse_to(BrowseState& state, std::string_view path) {
    state.BrowsePath = shown_path(path);
    state.more = listdir(state.BrowsePath);
}

std::string browse_result(const BrowseState& state) {
    const std::string_view name = slot(DirList, DirTop + DirCursor - 1).Name.view();
    if (state.BrowsePath == MyComputer) {
        return stripspaces(name);
    }
    return entry_path(state.BrowsePath, name);
}

std::string too_long_message(TooLong what) {
    const std::string limit = std::to_string(PathLimit) + " characters!";
    switch (what) {
        case TooLong::GoIn:
            return "Cannot go in: its paths pass " + limit;
        case TooLong::Choose:
            return "Cannot choose: its path passes " + limit;
        case TooLong::Start:
            break;
    }
    return "Shown from above: paths below pass " + limit;
}

}  // namespace tandrel::browser
