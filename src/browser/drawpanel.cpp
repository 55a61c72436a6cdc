#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "browser/browsestate.h"
#include "browser/dirlist.h"
#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/drives/drives.h"

namespace tandrel::browser {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// The panel: below the key help and its message row, right of the list.
constexpr int PanelColumn = 30;
constexpr int PanelWidth = 50;
constexpr int FirstRow = 12;
constexpr int LastRow = 23;
/// Rows a long name may take, the last one shortened with an ellipsis.
constexpr int NameRows = 4;

/// What the panel shows, one text a row from `FirstRow` on.
using Panel = std::array<std::string, LastRow - FirstRow + 1>;

/// A host name as the screen can show it: control bytes as '?'.
std::string printable(std::string_view name) {
    std::string shown(name);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 32 || c == 127) {
            c = '?';
        }
    }
    return shown;
}

/// `text` over the rows from `row` on, at most `NameRows` of them; a text
/// that needs more ends in "...". Gives the next free row.
int wrapped(Panel& panel, int row, std::string_view text) {
    for (int n = 1; n <= NameRows && !text.empty(); ++n, ++row) {
        std::size_t fits = con_fitbytes(text, PanelWidth);
        if (n == NameRows && fits < text.size()) {
            fits = con_fitbytes(text, PanelWidth - 3);
            panel[static_cast<std::size_t>(row)] = std::string(text.substr(0, fits)) + "...";
            return row + 1;
        }
        // A row ends after a blank where there is one to end at.
        const std::size_t blank = text.substr(0, fits).rfind(' ');
        if (fits < text.size() && blank != std::string_view::npos && blank > 0) {
            fits = blank + 1;
        }
        panel[static_cast<std::size_t>(row)] = std::string(text.substr(0, fits));
        text.remove_prefix(fits);
    }
    return row;
}

std::string date_text(const FileDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", date.year, date.month, date.day,
                  date.hour, date.minute);
    return text;
}

/// A drive of the drive list: where it is mounted, its free space and size.
void drive_panel(Panel& panel, std::string_view name) {
    const int drive = drivenum(name.empty() ? '\0' : name.front());
    const std::string root = dos_drive_root(drive);
    if (root.empty()) {
        return;
    }
    panel[0] = "Mount point:";
    const int row = wrapped(panel, 1, printable(root));
    panel[static_cast<std::size_t>(row + 1)] =
        "Free: " + std::to_string(dos_diskfree(drive)) + " bytes";
    panel[static_cast<std::size_t>(row + 2)] =
        "Size: " + std::to_string(dos_disksize(drive)) + " bytes";
}

/// An entry of a directory: its real name when the list shows another, its
/// size (a file) and its date; for an entry whose path is too long to reach
/// a file operation, that it cannot be chosen.
void entry_panel(Panel& panel, const std::string& dir, std::string_view name) {
    if (name.empty()) {
        return;
    }
    const std::string path = entry_path(dir, name);
    if (!within_limit(path)) {
        wrapped(panel, 0,
                "Its path has " + std::to_string(path.size()) + " characters, more than the " +
                    std::to_string(PathLimit) +
                    " that reach a file operation: it cannot be chosen.");
        return;
    }
    SearchRec rec;
    if (dos_findfirst(path, AttrAny, rec) != 0) {
        return;
    }
    int row = 0;
    if (rec.host_name != name) {
        panel[0] = "Real name:";
        row = wrapped(panel, 1, printable(rec.host_name)) + 1;
    }
    if ((rec.attr & AttrDirectory) == 0) {
        panel[static_cast<std::size_t>(row++)] = "Size: " + std::to_string(rec.size) + " bytes";
    }
    panel[static_cast<std::size_t>(row)] = "Date: " + date_text(rec.date);
}

}  // namespace

void draw_panel(const BrowseState& state) {
    Panel panel;
    const std::string name = stripspaces(slot(DirList, DirTop + DirCursor - 1).Name.view());
    if (state.BrowsePath == MyComputer) {
        drive_panel(panel, name);
    } else {
        entry_panel(panel, state.BrowsePath, name);
    }
    if (state.more) {
        panel.back() = "Only the first " + std::to_string(DirSlots) + " entries are listed.";
    }
    con_textcolor(LightGray);
    con_textbackground(Black);
    for (std::size_t i = 0; i < panel.size(); ++i) {
        // Every row is written to its full width, so that nothing of the
        // entry drawn before stays.
        std::string text = panel[i];
        text.append(static_cast<std::size_t>(std::max(0, PanelWidth - con_columns(text))), ' ');
        con_gotoxy(PanelColumn, FirstRow + static_cast<int>(i));
        con_write(text);
    }
}

}  // namespace tandrel::browser
