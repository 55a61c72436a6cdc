#include "cut/cutentry.h"

#include "cut/choosesource.h"
#include "cut/cutbynumber.h"
#include "cut/cutbysize.h"
#include "cut/cutoption.h"
#include "cut/cuttodisks.h"
#include "cut/restoreattr.h"
#include "dialogue/halt.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/program/program.h"
#include "util/pathtext.h"
#include "util/sourceparts.h"

namespace tandrel::cut {

using namespace tandrel::util;
using namespace tandrel::platform;

std::string SourcePath;
std::int64_t SourceSize = -1;

namespace {

/// Splits the accepted path into its parts and shows the file and its size.
/// The pieces are named after the file's own host name, also when it was
/// given by its 8.3 alias; the directory part stays as given. A host name
/// that a DOS path cannot carry as one plain name (a separator, a wildcard
/// in it) keeps the alias.
void acceptsource(const HeldSource& source) {
    splitpath(SourcePath, SourceDir, SourceName, SourceExt);
    const std::string& hostname = source.hostname;
    if (!hostname.empty() && hostname.find_first_of("\\/*?") == std::string::npos) {
        std::string dir;
        splitpath("\\" + hostname, dir, SourceName, SourceExt);
    }
    con_writeln();
    con_writeln("Chosen file " + SourcePath);
    con_write("with filesize: ");
    con_writenum(SourceSize);
    con_writeln(" bytes");
    con_writeln();
}

void runcut(char option, HeldSource& source) {
    if (option == '2') {
        cutbysize(source, SourceSize);
    } else if (option == '3') {
        cutbynumber(source, SourceSize);
    } else {
        cuttodisks(source, SourceSize);
    }
}

}  // namespace

void cutentry() {
    bool attrchanged = false;
    HeldSource source;
    if (!choosesource(attrchanged, source)) {
        return;
    }
    acceptsource(source);
    runcut(cutoption(), source);
    dialogue::check({close_file(source.file), Operation::Close, SourcePath});
    if (attrchanged) {
        restoreattr(SourcePath);
    }
    con_write("Push <<Enter>>");
    con_readline();
}

}  // namespace tandrel::cut
