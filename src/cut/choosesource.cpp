#include "cut/choosesource.h"

#include <string>

#include "browser/choose.h"
#include "cut/cutentry.h"
#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "util/completepath.h"
#include "util/pathtext.h"
#include "util/probes.h"

namespace tandrel::cut {

using namespace tandrel::browser;
using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// The three checks of an answer, all made, each with its message; a path
/// longer than a file operation takes is refused first, since its cut form
/// might name another file.
bool source_usable() {
    if (SourcePath.size() > PathLimit) {
        beep();
        con_writeln("ERROR: path too long (more than " + numstr(PathLimit) +
                    " characters); choose a shorter one!");
        return false;
    }
    bool valid = true;
    if (SourceSize == -1) {
        beep();
        con_writeln("ERROR: file does not exist or path uncomplete; probably typing mistake!");
        valid = false;
    }
    if (SourceSize == 0 || SourceSize == 1) {
        beep();
        con_writeln("ERROR: file (almost) empty; probably wrong file chosen!");
        valid = false;
    }
    if (isdir(SourcePath)) {
        con_write("You did choose a directory instead of file...");
        valid = false;
    }
    return valid;
}

/// The answer to the read-only question.
enum class ReadOnlyAnswer { Cancel, Continue };

/// The read-only question for `path`. On "2" the attributes are set to
/// archive only until the cut ends (put back by `restore_attributes`, or by
/// the program's end whatever way it ends); `attributes` tells whether that
/// worked (a write-protected medium keeps them, and the file is cut all the
/// same). Any other key leaves the file untouched.
ReadOnlyAnswer readonly_question(std::string_view path, Attributes& attributes) {
    con_writeln("You chose " + std::string(path) + " which is a READONLY file...");
    con_writeln("Tandrel can copy this file only by changing temporarily...");
    con_writeln("the file settings...");
    con_writeln("If case of possible viruses on your system, then choose");
    con_writeln("cancel, make manually a copy of the file and choose the new file!");
    con_writeln();
    con_writeln("1. Cancel (DEFAULT)");
    con_writeln("2. Continue (Tandrel tries to change settings temporarily)");
    con_write("Make your choice: ");
    const int key = con_readkey();
    echo_key(key);
    con_writeln();
    con_writeln();
    attributes = Attributes::Untouched;
    if (key != '2') {
        return ReadOnlyAnswer::Cancel;
    }
    // The source is only read, so a file whose attribute cannot be changed
    // (on a write-protected medium) is cut all the same.
    if (dos_setfattr_for_now(path, AttrArchive) == 0) {
        attributes = Attributes::Lifted;
    }
    return ReadOnlyAnswer::Continue;
}

}  // namespace

Choice choose_source(HeldSource& source) {
    for (;;) {
        con_writeln();
        con_writeln();
        title("Choose way of input of FILE to cut...");
        SourcePath = complete_path(choosefile(""));
        if (SourcePath.empty()) {
            con_write("No filename given, returning to main menu...");
            waitms(1000);
            return Choice::Cancelled;
        }
        SourceSize = fnamesize(SourcePath);
        source.attributes = Attributes::Untouched;
        if (!source_usable()) {
            continue;
        }
        if (dfreadonly(SourcePath) &&
            readonly_question(SourcePath, source.attributes) == ReadOnlyAnswer::Cancel) {
            continue;
        }
        // From here on the cut reads the file chosen, whatever its name comes to mean.
        hold_source(SourcePath, source);
        return Choice::Chosen;
    }
}

void restore_attributes(std::string_view path) {
    const int error = dos_restore_fattr();
    if (error == 0) {
        con_writeln("Automatic reset of file settings succesfull (readonly again)");
        return;
    }
    con_write("doserror: ");
    con_writenum(error);
    con_writeln();
    con_writeln("Automatic reset of file settings failed...");
    con_writeln("Please make " + std::string(path) + " readonly MANUALLY if necessary!");
}

}  // namespace tandrel::cut
