#include "paste/pasteprompts.h"

#include <string>
#include <vector>

#include "browser/choose.h"
#include "dialogue/dialogue.h"
#include "dialogue/halt.h"
#include "paste/pasteread.h"
#include "pieces/checksumfile.h"
#include "pieces/piecesuffix.h"
#include "pieces/recoveryseries.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/drives/drives.h"
#include "platform/program/program.h"
#include "util/completepath.h"
#include "util/deletion.h"
#include "util/pathtext.h"
#include "util/probes.h"
#include "util/sourceparts.h"
#include "util/typedpath.h"
#include "util/writechecks.h"

namespace tandrel::paste {

using namespace tandrel::browser;
using namespace tandrel::pieces;
using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// The user keeps the existing file: nothing has been written, the program ends.
[[noreturn]] void kept_existing(const PasteState& state) {
    beep();
    con_writeln("Move first (already existing) " + state.rebuiltpath.str() + "!!");
    con_writeln("<<ENTER>> to exit program...");
    con_readline();
    program_halt(0);
}

/// What the rebuilt file would be of the files of the series in its place.
enum class Clash {
    None,
    Piece,      ///< a data piece or a recovery piece
    Checksums,  ///< the checksum file
};

/// The file names of the data and the recovery pieces of SourceName.
std::vector<std::string> piece_names() {
    std::vector<std::string> names;
    for (int n = 1; n <= MaxPieces; ++n) {
        names.push_back(SourceName + piecesuffix(n));
    }
    for (int r = 1; r <= MaxRecoveryPieces; ++r) {
        names.push_back(SourceName + recovery_suffix(r));
    }
    return names;
}

/// True when the rebuilt file `rebuilt` exists and is the file at `path`.
bool same_existing(const std::string& rebuilt, const std::string& path) {
    return can_read(path) && dos_same_file(rebuilt, path);
}

/// Which file of the series in `place` the rebuilt file `rebuilt` would be.
Clash clash_of(const std::string& rebuilt, std::string_view place) {
    // By name: every piece name, those of later disks included, against the
    // rebuilt file's names in its directory, without looking any of them up.
    const std::string sums = checksum_name(SourceName);
    if (dos_named_as(rebuilt, place, piece_names())) {
        return Clash::Piece;
    }
    if (dos_named_as(rebuilt, place, {sums})) {
        return Clash::Checksums;
    }
    // By device and inode (a link, another way to the same directory): the
    // pieces the paste reads, up to the first missing one, the recovery
    // pieces and the checksum file. An absent rebuilt file is none of them.
    if (!fileexists(rebuilt)) {
        return Clash::None;
    }
    for (int n = 1; n <= MaxPieces && can_read(piece_path(place, n)); ++n) {
        if (dos_same_file(rebuilt, piece_path(place, n))) {
            return Clash::Piece;
        }
    }
    for (int r = 1; r <= MaxRecoveryPieces; ++r) {
        if (same_existing(rebuilt, std::string(place) + SourceName + recovery_suffix(r))) {
            return Clash::Piece;
        }
    }
    return same_existing(rebuilt, std::string(place) + sums) ? Clash::Checksums : Clash::None;
}

/// True when the rebuilt file `rebuilt` would be none of the files of the
/// series in `place`; otherwise the refusal (a beep, the message, ENTER).
bool not_a_piece(const std::string& rebuilt, std::string_view place) {
    const Clash clash = clash_of(rebuilt, place);
    if (clash == Clash::None) {
        return true;
    }
    errorline("Error: the big file " + rebuilt +
              (clash == Clash::Piece ? " would be one of its own pieces!"
                                     : " would be the checksum file of its pieces!"));
    con_writeln("Give the big file another name or another destination.");
    con_writeln("Press <<Enter>>");
    con_readline();
    return false;
}

/// True when the host path `path` is `root` or lies below it.
bool below(const std::string& path, const std::string& root) {
    return path == root || root == "/" ||
           (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
            path[root.size()] == '/');
}

/// True when the directory `dir` is on the disk drive: by its letter, by
/// its host path below the drive's root, or on the medium mounted there.
bool on_disk_drive(const std::string& dir) {
    if (!dir.empty() && drivenum(dir.front()) == DriveNumber) {
        return true;
    }
    const std::string root = dos_drive_root(DriveNumber);
    const HostPath host = dos_stored_path(dir);
    if (root.empty() || host.error != 0) {
        return false;
    }
    if (below(host.path, root)) {
        return true;
    }
    // A root on a file system of its own is the medium: a way to it through
    // a link or another mount leads to its device.
    FileInfo medium;
    FileInfo around;
    FileInfo there;
    return path_info(root, medium) == 0 && path_info(directory_of(root), around) == 0 &&
           medium.device != around.device && path_info(host.path, there) == 0 &&
           there.device == medium.device;
}

/// True when the destination is not on the disk drive; otherwise the
/// refusal (a beep, the message, ENTER): the disks swapped in the drive
/// would take the rebuilt file away.
bool off_disk_drive(const PasteState& state) {
    if (!on_disk_drive(state.destdir)) {
        return true;
    }
    errorline("Error: the destination " + state.destdir + " is on the disk drive " +
              std::string(1, DriveLetter) + ":!");
    con_writeln("Its disks are changed during the pasting: choose another destination.");
    con_writeln("Press <<Enter>>");
    con_readline();
    return false;
}

}  // namespace

void askbigname(PasteState& state) {
    con_writeln();
    con_writeln("Give the name of the original (big) file and <<ENTER>>");
    con_writeln("Examples: FILENAME.tst or MUSIC.wav or MYMOVIE.mpg");
    state.bigname = con_readline();
    if (state.bigname.empty()) {
        con_write("No name given, exit...");
        state.stop = true;
    }
}

void askdestdir(PasteState& state) {
    for (;;) {
        title("Choose way of input of destination directory");
        con_writeln("The file " + state.bigname + " will be put in it");
        con_writeln("(... and check if enough disk space left)");
        state.destdir = complete_path(choosedir(""));
        if (state.destdir.empty()) {
            con_write("No destination given, exit...");
            state.stop = true;
            return;
        }
        if (isdir(state.destdir)) {
            return;
        }
        beep();
        con_writeln("Dir does not exist! Retry...");
    }
}

void preparetarget(PasteState& state, std::string_view place, PiecePlace from) {
    const std::string rebuilt = join_dir(state.destdir, state.bigname);
    splitpath(rebuilt, SourceDir, SourceName, SourceExt);
    // Piece names all have the length of the first one.
    const std::string firstpiece = std::string(place) + SourceName + ".pr1";
    if (!path_fits(rebuilt) || !path_fits(firstpiece) || !not_a_piece(rebuilt, place) ||
        (from == PiecePlace::DiskDrive && !off_disk_drive(state))) {
        state.stop = true;
        return;
    }
    state.rebuiltpath = rebuilt;
    bool clear = false;
    Fault failure;
    askdelete(state.rebuiltpath, clear, failure);
    check(failure);
    if (!clear) {
        kept_existing(state);
    }
}

}  // namespace tandrel::paste
