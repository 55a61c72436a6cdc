#include "cut/cuttodir.h"

#include <string>

#include "browser/choose.h"
#include "cut/writepiece.h"
#include "dialogue/dialogue.h"
#include "pieces/pieceheader.h"
#include "pieces/piecesuffix.h"
#include "pieces/piecewrite.h"
#include "platform/console/console.h"
#include "platform/drives/drives.h"
#include "platform/program/program.h"
#include "util/completepath.h"
#include "util/pathtext.h"
#include "util/probes.h"
#include "util/sourceparts.h"
#include "util/writechecks.h"

namespace tandrel::cut {

using namespace tandrel::browser;
using namespace tandrel::pieces;
using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// An existing directory chosen by the user, or the empty text.
std::string choose_destination() {
    for (;;) {
        title("Choose way of input of DESTINATION DIRECTORY...");
        std::string dir = complete_path(choosedir(""));
        if (dir.empty() || isdir(dir)) {
            return dir;
        }
    }
}

/// Asks whether the pieces go next to the source; if not, asks for an
/// existing directory until one is given. The directory without a trailing
/// backslash, or the empty text when the user cancelled the choice.
std::string destination_question() {
    con_write("Is destination directory same as directory big file? (Y/n) ");
    const int key = con_readkey();
    echo_key(key);
    con_writeln();
    if (key == 'N' || key == 'n') {
        return choose_destination();
    }
    return SourceDir.substr(0, SourceDir.empty() ? 0 : SourceDir.size() - 1);
}

std::string piece_name(std::string_view destination, int number) {
    return join_dir(destination, SourceName + piecesuffix(number));
}

/// Every piece name of the layout fits the path limit and none of them is
/// the source itself; otherwise the refusal, before anything is written.
bool names_allowed(std::string_view destination, const HeldSource& source,
                   const CutLayout& layout) {
    for (int n = 1; n <= layout.count; ++n) {
        const std::string name = piece_name(destination, n);
        if (!path_fits(name) || !not_the_source(source, name)) {
            return false;
        }
    }
    return true;
}

/// The largest piece, its header included, is no larger than the largest
/// file the destination's drive holds; otherwise the refusal.
bool pieces_fit(std::string_view destination, const CutLayout& layout) {
    const int drive = destination.empty() ? 0 : drivenum(destination.front());
    const std::int64_t largest_file = dos_max_file_size(drive);
    if (pieces_fit_file_system(layout, largest_file)) {
        return true;
    }
    errorline("Error: pieces of " + numstr(largest_piece_file(layout)) +
              " bytes (header included) do not fit there!");
    con_writeln("The largest file there holds " + numstr(largest_file) +
                " bytes; choose more or smaller pieces.");
    con_writeln("Press <<ENTER>>");
    con_readline();
    return false;
}

/// The pieces of the layout into `destination`, each but the last followed
/// by what is still to go.
Step write_pieces(std::string_view destination, HeldSource& source, const CutLayout& layout) {
    for (int n = 1; n <= layout.count; ++n) {
        const PlannedPiece piece = planned_piece(layout, n);
        const std::int64_t firstbyte = piece.offset + 1;
        const std::int64_t lastbyte = piece.offset + piece.length;
        if (write_piece(piece_name(destination, n), source, firstbyte, lastbyte,
                        piece.last ? Last::Yes : Last::No) == Step::Stopped) {
            return Step::Stopped;
        }
        if (!piece.last) {
            still_to_go(layout.size - lastbyte);
        }
    }
    return Step::Done;
}

}  // namespace

void cuttodir(HeldSource& source, const CutLayout& layout) {
    const std::string destination = destination_question();
    if (destination.empty() || !names_allowed(destination, source, layout) ||
        !pieces_fit(destination, layout)) {
        return;
    }
    // The pieces take the source's bytes and a header each. An old piece of
    // the same name is not counted as freed: it is emptied only if the user
    // agrees when the cut comes to it.
    if (!check_free_space(destination, space_needed(layout, 0))) {
        program_halt(0);
    }
    PieceHeader = piece_header(Last::No);
    con_writeln();
    con_write("Piece number: ");
    con_writenum(1);
    con_writeln();
    if (write_pieces(destination, source, layout) == Step::Stopped) {
        return;
    }
    tick();
    con_writeln("Successfull end of cutting...");
    con_writeln();
}

}  // namespace tandrel::cut
