#include "browser/browsestate.h"
#include "browser/dirlist.h"

void browseto(BrowseState& state, std::string_view path) {
    state.BrowsePath = browsepath(path);
    state.more = listdir(state.BrowsePath);
}
