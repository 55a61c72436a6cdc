#include "cut/writepiece.h"

#include <string>

#include "dialogue/dialogue.h"
#include "pieces/pieceapp.h"
#include "pieces/writeheader.h"
#include "platform/platform.h"
#include "util/probes.h"

void writepiece(std::string_view piecename, std::string_view sourcepath, std::int64_t firstbyte,
                std::int64_t lastbyte) {
    con_writeln(piecename);
    if (fileexists(piecename)) {
        con_writeln("The file " + std::string(piecename) + " exists already.");
        proceedyn("If you proceed then this file will likely to be overwritten!!");
    }
    con_writeln("Creating header...");
    writeheader(piecename);
    con_write("Copying ");
    con_writenum(lastbyte - firstbyte + 1);
    con_writeln(" bytes...");
    pieceapp(sourcepath, firstbyte, lastbyte, piecename);
}
