/*
 * Opens the source of a cut once and then judges it by that open file and the facts recorded with
 * it, not by its name alone. hold_source must run first, since it fills the handle, the file facts
 * and the host path that the checks compare against. The checks change nothing in the source: each
 * gives true silently, or writes its refusal, waits for ENTER and gives false. Failed file
 * operations on the held file end the program through check instead.
 */
#include "cut/heldsource.h"

#include "cut/cutentry.h"
#include "dialogue/dialogue.h"
#include "dialogue/halt.h"
#include "pieces/cutplan.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/drives/drives.h"
#include "util/typedpath.h"

namespace tandrel::cut {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// The refusal of a check: a beep and the error, the lines that say why and
/// what to do, and ENTER.
void refuse(std::string_view error, std::initializer_list<std::string_view> lines) {
    errorline(error);
    for (std::string_view line : lines) {
        con_writeln(line);
    }
    con_writeln("Press <<ENTER>>");
    con_readline();
}

}  // namespace

void hold_source(std::string_view path, HeldSource& source) {
    const HostPath host = dos_to_host(path);
    // A failed name translation goes into the fault's DOS error number, which the report prefers
    // over a host error; the open below is then skipped.
    Fault fault{0, Operation::Open, std::string(path), host.error};
    if (host.error == 0) {
        fault.error = open_read(host.path, source.file);
    }
    // Runs only after a successful open, and keeps a failure of file_info in the fault while
    // testing it. Something that opens but is not a regular file, such as a directory, is reported
    // as access denied.
    if (!fault && (fault.error = file_info(*source.file, source.info)) == 0 &&
        !source.info.regular) {
        fault.error = EACCES;
    }
    // Does not return on a fault, so the names below are stored only for a source that is open and
    // regular.
    check(fault);
    source.host_path = host.path;
    source.host_name = util::last_component(host.path);
}

bool still_named(const HeldSource& source) {
    FileInfo info;
    // A failed lookup counts as no longer named, and a new file under the old name fails the
    // identity comparison.
    return path_info(source.host_path, info) == 0 && same_file(info, source.info);
}

bool source_held(const HeldSource& source) {
    if (still_named(source)) {
        return true;
    }
    refuse("Error: " + SourcePath + " is no longer the file chosen to cut!",
           {"It was removed, renamed or replaced; cutting stopped."});
    return false;
}

bool not_the_source(const HeldSource& source, std::string_view piecename) {
    const HostPath host = dos_to_host(piecename);
    // Compares the files rather than the spelling of their names. A name that cannot be translated
    // passes, as it leads to no file that could be the source.
    if (host.error != 0 ||
        pieces::check_name(host.path, source.info).state != pieces::NameState::TheSource) {
        return true;
    }
    refuse("Error: the piece " + std::string(piecename) + " would be the file to cut itself!",
           {"Choose another destination or rename the file first."});
    return false;
}

bool not_on_drive(const HeldSource& source, int drive, char letter) {
    // A number below 1 means no drive, so nothing can clash with it. With drive 1 (A), a source
    // that lies on A is refused.
    if (drive < 1 || dos_drive_holding(source.host_path) != drive) {
        return true;
    }
    refuse("Error: " + SourcePath + " lies on drive " + std::string(1, letter) + ": itself!",
           {"Its disk cannot be changed while the file is read from it.",
            "Copy the file to another drive first, or choose another disk drive."});
    return false;
}

bool source_unchanged(const HeldSource& source, std::int64_t size) {
    FileInfo now;
    // Asks the open handle, so the answer concerns the file that was read even if its name now
    // leads elsewhere.
    const int err = file_info(*source.file, now);
    check({err, Operation::Size, SourcePath});
    // The time catches what the size cannot: 1000 bytes overwritten by another 1000 keep the size
    // but not the time of change.
    if (now.size == size && now.size == source.info.size &&
        now.modified_ns == source.info.modified_ns) {
        return true;
    }
    refuse("Error: " + SourcePath + " changed while it was cut!",
           {"Its size or its time of change is not what it was when it was chosen,",
            "so the pieces may hold parts of it from before and after the change.",
            "The last piece is not marked as the last one; cut the file again!"});
    return false;
}

}  // namespace tandrel::cut
