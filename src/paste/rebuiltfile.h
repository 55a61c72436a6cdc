#pragma once
// The rebuilt file of a paste: made at the first piece and held by its open
// file to the end, so that the paste writes that one file only, and never
// another one its name has come to lead to (a file put in its place, a
// disk swapped in the drive that holds it).

#include "paste/pastestate.h"
#include "platform/files/files.h"

namespace tandrel::paste {

/// What the rebuilt-file path leads to now.
enum class RebuiltName {
    Same,   ///< the file this paste made
    Gone,   ///< nothing: it was moved or deleted
    Other,  ///< another file
};

/// At the first piece: makes the rebuilt file as the first piece copy makes
/// it (an existing file that opens for reading and writing is appended to,
/// else one is created) and holds it. At every later piece: returns only
/// while the rebuilt-file path still leads to it; otherwise says so and
/// ends the paste abnormally. A failure ends the program with the run-time
/// error report.
void hold_rebuilt(PasteState& state);
/// What the rebuilt-file path leads to, compared with the file the paste
/// made by device and inode (the name resolved as the file system does).
RebuiltName rebuilt_name(const PasteState& state);
/// True when `info` is the file the paste made.
bool is_rebuilt(const PasteState& state, const platform::FileInfo& info);
/// Closes the rebuilt file, its data written out (and made durable on a
/// removable drive); a failure ends the program with the run-time error report.
void close_rebuilt(PasteState& state);
/// The end of the paste for a rebuilt-file path that no longer leads to the
/// file the paste made: the messages, ENTER and the abnormal end.
[[noreturn]] void rebuilt_lost(PasteState& state);

}  // namespace tandrel::paste
