#include "cut/cutentry.h"

#include "cut/choosesource.h"
#include "cut/cutbynumber.h"
#include "cut/cutbysize.h"
#include "cut/cutoption.h"
#include "cut/cuttodisks.h"
#include "cut/restoreattr.h"
#include "platform/platform.h"
#include "util/pathtext.h"
#include "util/sourceparts.h"

std::string SourcePath;
std::int64_t SourceSize = -1;

namespace {

/// Splits the accepted path into its parts and shows the file and its size.
void acceptsource() {
    splitpath(SourcePath, SourceDir, SourceName, SourceExt);
    con_writeln();
    con_writeln("Chosen file " + SourcePath);
    con_write("with filesize: ");
    con_writenum(SourceSize);
    con_writeln(" bytes");
    con_writeln();
}

void runcut(char option) {
    if (option == '2') {
        cutbysize(SourcePath, SourceSize);
    } else if (option == '3') {
        cutbynumber(SourcePath, SourceSize);
    } else {
        cuttodisks(SourcePath, SourceSize);
    }
}

}  // namespace

void cutentry() {
    bool attrchanged = false;
    std::uint8_t savedattr = 0;
    if (!choosesource(attrchanged, savedattr)) {
        return;
    }
    acceptsource();
    runcut(cutoption());
    if (attrchanged) {
        restoreattr(SourcePath, savedattr);
    }
    con_write("Push <<Enter>>");
    con_readline();
}
