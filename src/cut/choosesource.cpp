#include "cut/choosesource.h"

#include "browser/choose.h"
#include "cut/askreadonly.h"
#include "cut/cutentry.h"
#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/program/program.h"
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
bool sourceusable() {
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

}  // namespace

bool choosesource(bool& attrchanged, HeldSource& source) {
    for (;;) {
        con_writeln();
        con_writeln();
        title("Choose way of input of FILE to cut...");
        SourcePath = completepath(choosefile(""));
        if (SourcePath.empty()) {
            con_write("No filename given, returning to main menu...");
            waitms(1000);
            return false;
        }
        SourceSize = fnamesize(SourcePath);
        attrchanged = false;
        if (!sourceusable()) {
            continue;
        }
        if (dfreadonly(SourcePath) && !askreadonly(SourcePath, attrchanged)) {
            continue;
        }
        // From here on the cut reads the file chosen, whatever its name comes to mean.
        holdsource(SourcePath, source);
        return true;
    }
}

}  // namespace tandrel::cut
