/*
 * Turns one key into a paste mode: the two choices are printed, the key is read, the warning is
 * shown whichever was chosen, and a new PasteState goes to pastefromdisks or pastefromdir, which
 * runs to its end before the menu returns.
 */
#include "paste/pastemenu.h"

#include "paste/pastefromdir.h"
#include "paste/pastefromdisks.h"
#include "paste/pastestate.h"
#include "platform/console/console.h"

namespace tandrel::paste {

using namespace tandrel::platform;

namespace {

/// The warning about interrupted pastes, in red; the normal colours after it.
void paste_warning() {
    con_textcolor(Red);
    con_writeln("WARNING:");
    con_writeln("If the pasting process is interrupted for some reason");
    con_writeln("(as for example electricity fell away), then delete the");
    con_writeln("eventual uncomplete file in the destination path!");
    con_writeln("DO NOT TRY TO START AN UNCOMPLETE EXECUTABLE FILE!!");
    con_writeln();
    con_normvideo();
}

}  // namespace

void pastemenu() {
    con_writeln();
    con_writeln();
    con_writeln("Files to paste are...");
    con_writeln("1. on different disks (default)");
    con_writeln("2. in one directory");
    con_writeln();
    con_write("Your choice: ");
    const int key = con_readkey();
    // ENTER counts as 1, the default; any other key, not just 2, leads to the directory mode.
    const bool fromdisks = key == KeyEnter || key == '1';
    if (fromdisks) {
        con_writeln("1");
    }
    con_writeln();
    paste_warning();
    PasteState state;
    if (fromdisks) {
        pastefromdisks(state);
    } else {
        pastefromdir(state);
    }
}

}  // namespace tandrel::paste
