#include "paste/pasteroom.h"

#include <string>

#include "dialogue/dialogue.h"
#include "paste/pasteread.h"
#include "pieces/cutplan.h"
#include "pieces/piecesuffix.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/drives/drives.h"
#include "platform/program/program.h"
#include "util/pathtext.h"
#include "util/writechecks.h"

namespace tandrel::paste {

using namespace tandrel::pieces;
using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// The destination as the size checks take it, beginning with its drive
/// letter: a path without one lies on the current drive.
std::string with_drive(const std::string& dir) {
    return dir.size() >= 2 && dir[1] == ':' ? dir : dos_getdir(0);
}

/// Returns when the drive of `destination` can hold a file of `bigsize`
/// bytes; otherwise says so, naming the largest file it holds, waits for
/// ENTER and ends the program with exit code 0.
void check_largest_file(const std::string& destination, std::int64_t bigsize) {
    const std::int64_t largestfile = dos_max_file_size(drivenum(destination.front()));
    if (file_fits_file_system(bigsize, largestfile)) {
        return;
    }
    errorline("Error: the big file of " + numstr(bigsize) +
              " bytes does not fit on specified drive!");
    con_writeln("The largest file there holds " + numstr(largestfile) + " bytes.");
    con_writeln("Push <<ENTER>> to exit program and choose another drive!");
    con_readline();
    program_halt(0);
}

/// The data bytes the pieces in `place` hold, as far as they tell.
std::int64_t series_data(std::string_view place) {
    std::int64_t total = 0;
    for (int n = 1; n <= MaxPieces; ++n) {
        const PieceEntry piece = find_piece(piece_path(place, n), n);
        if (!piece.sound()) {
            break;
        }
        total += piece.data();
        if (piece.last) {
            break;
        }
    }
    return total;
}

}  // namespace

void check_room(const PasteState& state, std::string_view place) {
    // The rebuilt file is made only where all of its data fits, in one file
    // and in the free space.
    const std::string destination = with_drive(state.destdir);
    const std::int64_t bigsize = series_data(place);
    check_largest_file(destination, bigsize);
    if (!check_free_space(destination, bigsize)) {
        program_halt(0);
    }
}

}  // namespace tandrel::paste
