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

void cursorup(BrowseState&) {
    if (DirCursor > 1) {
        --DirCursor;
    } else if (DirTop > 1) {
        --DirTop;
    }
}

void cursordown(BrowseState&) {
    if (DirCursor < PageRows && DirCursor < DirCount) {
        ++DirCursor;
    } else if (DirCursor >= PageRows && DirTop + PageRows <= DirCount) {
        ++DirTop;
    }
}

void pageup(BrowseState&) {
    DirTop = DirTop > PageRows ? static_cast<std::int16_t>(DirTop - PageRows) : 1;
}

void pagedown(BrowseState&) {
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

/// "+" in a directory: the highlighted entry, when it is a directory.
void enterdir(BrowseState& state) {
    state.BrowsePath = stripspaces(state.BrowsePath);
    const std::string candidate =
        stripspaces(state.BrowsePath + "\\" + std::string(highlighted().Name.view()));
    if (browsable(candidate) && isdir(candidate)) {
        browseto(state, candidate);
    }
}

/// "+" in the drive list: the highlighted drive, or the message when it fails.
void opendrive(BrowseState& state) {
    const std::string_view name = highlighted().Name.view();
    const std::int16_t drive = drivenum(name.empty() ? '\0' : name.front());
    if (drive == -1 || dos_diskfree(drive) == -1) {
        state.message = "Drive invalid or not ready!";
        state.more = listdir(MyComputer);
    } else {
        browseto(state, name);
    }
}

void plus(BrowseState& state) {
    if (state.BrowsePath == MyComputer) {
        opendrive(state);
    } else {
        enterdir(state);
    }
}

/// "-": the parent directory, or the drive list from a drive.
void minus(BrowseState& state) {
    if (state.BrowsePath == MyComputer) {
        return;
    }
    if (state.BrowsePath.size() == 2) {
        browseto(state, MyComputer);
        return;
    }
    state.BrowsePath = stripspaces(state.BrowsePath);
    const std::string parent = parentpath(state.BrowsePath);
    if (parent != state.BrowsePath && isdir(parent)) {
        browseto(state, parent);
    }
}

/// A drive letter, as typed: the root of that drive when it is there.
void changedrive(BrowseState& state, int letter) {
    const std::string candidate = {static_cast<char>(letter), ':'};
    if (isdir(candidate)) {
        browseto(state, candidate);
    }
}

bool isletter(int key) {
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
    {ScanUp, Arrival::Extended, cursorup}, {ScanDown, Arrival::Extended, cursordown},
    {ScanPgUp, Arrival::Extended, pageup}, {ScanPgDn, Arrival::Extended, pagedown},
    {'+', Arrival::Either, plus},          {'-', Arrival::Either, minus},
};

}  // namespace

void browsekey(BrowseState& state, int key, bool extended) {
    for (const KeyAction& action : KeyTable) {
        if (action.code == key && (extended || action.arrival == Arrival::Either)) {
            action.act(state);
            return;
        }
    }
    if (!extended && isletter(key)) {
        changedrive(state, key);
    }
}

}  // namespace tandrel::browser
