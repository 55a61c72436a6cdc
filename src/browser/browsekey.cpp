#include "browser/browsestate.h"
#include "browser/dirlist.h"
#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "platform/drives/drives.h"
#include "util/pathtext.h"
#include "util/probes.h"

namespace tandrel::browser {

using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

void cursor_up(BrowseState&) {
    if (DirCursor > 1) {
        --DirCursor;
    } else if (DirTop > 1) {
        --DirTop;
    }
}

void cursor_down(BrowseState&) {
    if (DirCursor < PageRows && DirCursor < DirCount) {
        ++DirCursor;
    } else if (DirCursor >= PageRows && DirTop + PageRows <= DirCount) {
        ++DirTop;
    }
}

void page_up(BrowseState&) {
    DirTop = DirTop > PageRows ? static_cast<std::int16_t>(DirTop - PageRows) : 1;
}

void page_down(BrowseState&) {
    if (DirCount <= PageRows) {
        return;
    }
    if (DirTop + 2 * PageRows - 1 <= DirCount) {
        DirTop = static_cast<std::int16_t>(DirTop + PageRows);
    } else {
        DirTop = static_cast<std::int16_t>(DirCount - PageRows + 1);
    }
}

const DirEntry& highlighted() {
    return slot(DirList, DirTop + DirCursor - 1);
}

/// "+" in a directory: the highlighted entry, when it is a directory the
/// browser can list; a directory it cannot list gets the message why.
void enter_dir(BrowseState& state) {
    state.BrowsePath = stripspaces(state.BrowsePath);
    const DirEntry& entry = highlighted();
    const std::string candidate = entry_path(state.BrowsePath, entry.Name.view());
    if (!within_limit(candidate)) {
        // Too long to be tested: the listing tells whether it is a directory.
        if (entry.SizeText.view().starts_with("<DIR>")) {
            state.message = too_long_message(TooLong::GoIn);
        }
        return;
    }
    if (!isdir(candidate)) {
        return;
    }
    if (listable(candidate)) {
        browse_to(state, candidate);
    } else {
        state.message = too_long_message(TooLong::GoIn);
    }
}

/// "+" in the drive list: the highlighted drive, or the message when it fails.
void open_drive(BrowseState& state) {
    const std::string_view name = highlighted().Name.view();
    const std::int16_t drive = drivenum(name.empty() ? '\0' : name.front());
    if (drive == -1 || dos_diskfree(drive) == -1) {
        state.message = "Drive invalid or not ready!";
        state.more = listdir(MyComputer);
    } else {
        browse_to(state, name);
    }
}

void plus(BrowseState& state) {
    if (state.BrowsePath == MyComputer) {
        open_drive(state);
    } else {
        enter_dir(state);
    }
}

/// "-": the parent directory, or the drive list from a drive.
void minus(BrowseState& state) {
    if (state.BrowsePath == MyComputer) {
        return;
    }
    if (state.BrowsePath.size() == 2) {
        browse_to(state, MyComputer);
        return;
    }
    state.BrowsePath = stripspaces(state.BrowsePath);
    const std::string parent = parentpath(state.BrowsePath);
    if (parent != state.BrowsePath && isdir(parent)) {
        browse_to(state, parent);
    }
}

/// A drive letter, as typed: the root of that drive when it is there.
void change_drive(BrowseState& state, int letter) {
    const std::string candidate = {static_cast<char>(letter), ':'};
    if (isdir(candidate)) {
        browse_to(state, candidate);
    }
}

bool is_letter(int key) {
    return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

/// Which way a key must arrive to count.
enum class Arrival { Extended, Either };

struct KeyAction {
    int code;
    Arrival arrival;
    void (*act)(BrowseState&);
};

constexpr KeyAction KeyTable[] = {
    {ScanUp, Arrival::Extended, cursor_up}, {ScanDown, Arrival::Extended, cursor_down},
    {ScanPgUp, Arrival::Extended, page_up}, {ScanPgDn, Arrival::Extended, page_down},
    {'+', Arrival::Either, plus},           {'-', Arrival::Either, minus},
};

}  // namespace

void browse_key(BrowseState& state, int key, KeyKind kind) {
    for (const KeyAction& action : KeyTable) {
        if (action.code == key &&
            (kind == KeyKind::Extended || action.arrival == Arrival::Either)) {
            action.act(state);
            return;
        }
    }
    if (kind == KeyKind::Plain && is_letter(key)) {
        change_drive(state, key);
    }
}

}  // namespace tandrel::browser
