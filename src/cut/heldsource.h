#pragma once
// The file a cut reads: resolved once from its name and held open until the
// cut ends, so that a name that comes to mean another file on the way can
// never put that file's data into the pieces; and the checks the cut makes
// of it, each refusing with its message: the name still leads to it, no
// piece is the file itself, the disk drive is not where it lies, and it is
// unchanged once its last byte is in a piece.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/files/files.h"

namespace tandrel::cut {

/// What the read-only question did to the source's attributes.
enum class Attributes { Untouched, Lifted };

struct HeldSource {
    platform::FileHandle file;  ///< open for reading
    platform::FileInfo info;    ///< what it was when it was opened
    std::string host_path;      ///< the host file its DOS name led to
    std::string host_name;      ///< its own host name, as its DOS name led to it
    Attributes attributes = Attributes::Untouched;
};

/// Opens the file at the DOS path for reading into `source`; a failure ends
/// the program with the run-time error report.
void hold_source(std::string_view path, HeldSource& source);
/// True while the host name the source was found by still leads to the held
/// file: false once it was removed, renamed or replaced (an 8.3 alias that
/// came to mean another file meanwhile does not matter).
bool still_named(const HeldSource& source);

/// True while `source` is still found under its name; once it was removed,
/// renamed or replaced, the refusal (a beep, the message, ENTER) and false:
/// the cut stops.
bool source_held(const HeldSource& source);
/// True when the piece at the DOS path `piecename` is not the held source
/// itself; otherwise the refusal and false.
bool not_the_source(const HeldSource& source, std::string_view piecename);
/// True when the source does not lie on the drive numbered `drive` (as for
/// the drive queries); otherwise the refusal and false: its disk could not
/// be changed while the file is read.
bool not_on_drive(const HeldSource& source, int drive, char letter);
/// True when the source still has the size `size` the cut began with and the
/// time of its last change it had when it was chosen; otherwise the refusal
/// and false, and the last piece stays unflagged: pieces that may hold bytes
/// from before and after a change are never pasted as a whole file.
bool source_unchanged(const HeldSource& source, std::int64_t size);

}  // namespace tandrel::cut
