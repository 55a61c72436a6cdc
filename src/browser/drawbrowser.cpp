#include <algorithm>
#include <string>

#include "browser/browsestate.h"
#include "browser/dirlist.h"
#include "platform/console/console.h"

namespace tandrel::browser {

using namespace tandrel::platform;

namespace {

/// The keys, at column 30 from row 4.
constexpr std::string_view HelpLines[] = {
    "Use keys...",
    "press <<ENTER>> to select a file or directory!",
    "UP, DOWN, PAGEUP, PAGEDOWN to go up and down",
    "\"+\" to get into selected directory",
    "\"-\" to get out of actual browsing directory",
    "type drive letter to change drive",
};
constexpr int HelpColumn = 30;
constexpr int HelpRow = 4;
constexpr int MessageRow = 10;
/// The message row runs from the key help's column to the last but one.
constexpr std::size_t MessageWidth = 50;
constexpr int CountRow = 2;
constexpr int PathRow = 3;
constexpr int FirstRow = 4;

void colours(int foreground, int background) {
    con_textcolor(foreground);
    con_textbackground(background);
}

void draw_help() {
    colours(LightGray, Black);
    int row = HelpRow;
    for (const std::string_view line : HelpLines) {
        con_gotoxy(HelpColumn, row++);
        con_write(line);
    }
}

/// The pending message in red; true when there was one to draw. It is
/// written to the width of the row, so that nothing of a longer message
/// drawn before stays beside it.
bool draw_message(const BrowseState& state) {
    if (state.message.empty()) {
        return false;
    }
    std::string text = state.message;
    text.resize(std::max(text.size(), MessageWidth), ' ');
    con_gotoxy(HelpColumn, MessageRow);
    con_textcolor(Red);
    con_write(text);
    con_normvideo();
    return true;
}

/// Whether the pending message was drawn in this pass.
enum class MessageShown { No, Yes };

/// The count line; after a message it keeps the normal colours the message
/// left.
void draw_count(MessageShown message) {
    if (message == MessageShown::No) {
        colours(LightGray, Black);
    }
    con_gotoxy(1, CountRow);
    con_write("Browsing ");
    con_writenum(DirCount);
    con_write(" files and/or directories in...");
}

void draw_path(const BrowseState& state) {
    colours(Black, LightGray);
    con_gotoxy(1, PathRow);
    con_write(" " + state.BrowsePath + " ");
}

/// Row `row` of the page (1 to 20); a slot past the table prints as a free one.
void draw_row(int row) {
    const int n = DirTop + row - 1;
    static const DirEntry none;
    const DirEntry& entry = n >= 1 && n <= DirSlots ? slot(DirList, n) : none;
    if (row == DirCursor) {
        colours(Yellow, Blue);
    } else {
        colours(LightGray, Black);
    }
    con_gotoxy(1, FirstRow + row - 1);
    con_write(" ");
    con_write(entry.Name.view());
    con_write("  ");
    con_write(entry.SizeText.view());
}

}  // namespace

void draw_browser(BrowseState& state) {
    draw_help();
    state.message_drawn = draw_message(state);
    draw_count(state.message_drawn ? MessageShown::Yes : MessageShown::No);
    draw_path(state);
    for (int row = 1; row <= PageRows; ++row) {
        draw_row(row);
    }
    draw_panel(state);
}

}  // namespace tandrel::browser
