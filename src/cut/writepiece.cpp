#include "cut/writepiece.h"

#include <string>

#include "cut/cutentry.h"
#include "cut/guardpiece.h"
#include "dialogue/dialogue.h"
#include "pieces/pieceapp.h"
#include "pieces/writeheader.h"
#include "platform/console/console.h"
#include "util/probes.h"

namespace tandrel::cut {

using namespace tandrel::pieces;
using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

bool writepiece(std::string_view piecename, DosFile& source, std::int64_t firstbyte,
                std::int64_t lastbyte) {
    con_writeln(piecename);
    if (!sourceheld(source) || !notthesource(source, piecename)) {
        return false;
    }
    if (fileexists(piecename)) {
        con_writeln("The file " + std::string(piecename) + " exists already.");
        proceedyn("If you proceed then this file will likely to be overwritten!!");
    }
    con_writeln("Creating header...");
    writeheader(piecename);
    con_write("Copying ");
    con_writenum(lastbyte - firstbyte + 1);
    con_writeln(" bytes...");
    pieceappfrom(source, SourcePath, firstbyte, lastbyte, piecename);
    return true;
}

}  // namespace tandrel::cut
