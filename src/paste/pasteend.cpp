/*
 * Brings a paste to its end on the screen and on the disk. paste_success follows the last piece
 * and turns to rebuilt_lost when the file's name no longer leads to it. refuse_checked says what
 * is wrong with a piece and passes on to refused, which goes to abortpaste once a rebuilt file has
 * been made and otherwise returns. abortpaste deletes what is left and halts the program.
 */
#include "paste/pasteend.h"

#include "dialogue/dialogue.h"
#include "dialogue/halt.h"
#include "paste/rebuiltfile.h"
#include "platform/console/console.h"
#include "platform/program/program.h"
#include "util/deletion.h"

namespace tandrel::paste {

using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// The lines that tell the user to check for the incomplete file.
void checkyourself(const std::string& path) {
    con_writeln("PLEASE CHECK IF THE UNCOMPLETE FILE " + path + " HAS");
    con_writeln("BEEN DELETED, IF NOT DELETED, DO IT YOURSELF...");
    con_writeln("... !!!PAY ATTENTION NOT TO DOUBLE CLICK ON THE FILE!!!...");
    con_writeln("... BECAUSE OTHERWISE YOUR SYSTEM WILL POSSIBLY HANG.");
}

/// Deletes the incomplete file as `deletefile` does, and says how it went.
void autodelete(const std::string& path) {
    Fault failure;
    const bool deleted = deletefile(path, failure);
    // The failure goes to check before the flag picks one of the two messages.
    check(failure);
    if (deleted) {
        con_writeln("file should be auto-deleted succesfully");
    } else {
        con_writeln("auto-deletion probably failed!!");
    }
    checkyourself(path);
}

}  // namespace

void paste_success(PasteState& state) {
    // Closing and the name check come first, so success is announced for a file that is closed and
    // still found under its name.
    close_rebuilt(state);
    if (rebuilt_name(state) != RebuiltName::Same) {
        rebuilt_lost(state);
    }
    // Half a second of silence sets the two clicks apart from what came before; each click is a 50
    // ms tone, with 100 ms between them.
    waitms(500);
    tick();
    waitms(100);
    tick();
    con_writeln("Pasting successfully completed!");
    con_write("Push <<Enter>>");
    con_readline();
}

void refused(PasteState& state) {
    con_writeln("Process will be terminated!");
    con_writeln("Press <<Enter>>");
    con_readline();
    // When the first piece is missing nothing has been made, so control goes back through
    // paste_numbered, which gives false and ends the loop in pastefromdir.
    if (state.rebuilt.made) {
        abortpaste(state);
    }
}

void refuse_checked(PasteState& state, const PieceCheck& check) {
    doublebeep();
    const std::string& piece = state.piecepath.str();
    switch (check.outcome) {
        case PieceOutcome::Damaged:
            con_writeln("Fatal error: " + piece + " is damaged!");
            con_writeln("Its checksum is not the one in " + check.list + "...");
            break;
        case PieceOutcome::NotListed:
            con_writeln("Fatal error: " + piece + " is not in its checksum file!");
            con_writeln(check.list + " does not list it...");
            break;
        case PieceOutcome::TheBigFile:
            con_writeln("Fatal error: " + piece + " is the big file itself!");
            con_writeln("The big file can never be one of its own pieces...");
            break;
        case PieceOutcome::Changed:
        // Callers come here with other outcomes; paste_numbered, for one, tests for Pasted before
        // the call.
        case PieceOutcome::Pasted:
            con_writeln("Fatal error: " + piece + " changed while it was read!");
            con_writeln("File probably changed somehow...");
            break;
    }
    refused(state);
}

void abortpaste(PasteState& state) {
    const std::string& path = state.rebuiltpath.str();
    // Looked at before the file is let go: only the file this paste made
    // is deleted, never one that was put in its place meanwhile.
    const RebuiltName name = state.rebuilt.made ? rebuilt_name(state) : RebuiltName::Same;
    // Gives up the state's hold on the file before autodelete works on its path.
    state.rebuilt.file.reset();
    con_writeln("Abnormal end of pasting...");
    doublebeep();
    con_textcolor(Red);
    con_writeln("Attention:");
    con_writeln("Not all disks are pasted...");
    con_writeln("... auto deleting of uncomplete file " + path + "!! ...");
    // Other means that the path now leads to a different file, so the user is told what may have
    // become of the incomplete one. Every other answer goes to autodelete, which reports the
    // result itself.
    if (name == RebuiltName::Other) {
        con_writeln(path + " is another file now: it is not deleted!");
        con_writeln("The uncomplete file was moved or deleted during the pasting.");
    } else {
        autodelete(path);
    }
    // The messages of autodelete still appear in red; the last prompt does not.
    con_normvideo();
    con_write("Push <<Enter>> to exit");
    con_readline();
    program_halt(0);
}

}  // namespace tandrel::paste
