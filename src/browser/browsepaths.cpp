// The paths the browser builds from `BrowsePath`: the directory it shows,
// whether it can go into one, and the path it hands back.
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

bool browsable(std::string_view path) {
    constexpr std::size_t LongestName = 12;
    return path.size() + 1 + LongestName <= PathLimit;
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
    return stripspaces(state.BrowsePath + "\\" + std::string(name));
}

}  // namespace tandrel::browser
