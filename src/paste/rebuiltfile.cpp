/*
 * Ties a paste to one output file by identity, not by name. The first call of hold_rebuilt opens
 * the file and records what the open handle reports; later calls resolve the path afresh and
 * compare. That record lives in PasteState and serves the comparisons here.
 */
#include "paste/rebuiltfile.h"

#include "dialogue/dialogue.h"
#include "dialogue/halt.h"
#include "paste/pasteend.h"
#include "pieces/pieceapp.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace tandrel::paste {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// Makes the rebuilt file at the rebuilt-file path and holds it.
void make_rebuilt(PasteState& state) {
    RebuiltFile& rebuilt = state.rebuilt;
    const std::string& path = state.rebuiltpath.str();
    const HostPath host = dos_stored_path(path);
    if (host.error != 0) {
        halt_on({0, Operation::Create, path, host.error});
    }
    check(pieces::open_append(host.path, path, rebuilt.file));
    // Taken from the open handle, not the path, so the identity is that of the file held even if
    // its name is moved meanwhile.
    if (const int err = file_info(*rebuilt.file, rebuilt.info)) {
        halt_on({err, Operation::Size, path});
    }
    // Set last: the flag vouches that the recorded information is filled in.
    rebuilt.made = true;
}

}  // namespace

void hold_rebuilt(PasteState& state) {
    if (!state.rebuilt.made) {
        make_rebuilt(state);
    } else if (rebuilt_name(state) != RebuiltName::Same) {
        rebuilt_lost(state);
    }
}

RebuiltName rebuilt_name(const PasteState& state) {
    const HostPath host = dos_stored_path(state.rebuiltpath);
    FileInfo info;
    // Any failure to resolve or look up the path counts as Gone, not only a missing file.
    if (host.error != 0 || path_info(host.path, info) != 0) {
        return RebuiltName::Gone;
    }
    return same_file(info, state.rebuilt.info) ? RebuiltName::Same : RebuiltName::Other;
}

bool is_rebuilt(const PasteState& state, const FileInfo& info) {
    return state.rebuilt.made && same_file(info, state.rebuilt.info);
}

void close_rebuilt(PasteState& state) {
    if (state.rebuilt.file) {
        if (const int err = close_file(state.rebuilt.file)) {
            halt_on({err, Operation::Close, state.rebuiltpath.str()});
        }
    }
}

void rebuilt_lost(PasteState& state) {
    doublebeep();
    con_writeln("Fatal error: " + state.rebuiltpath.str() + " is no longer the file being pasted!");
    con_writeln("It was moved, replaced or deleted during the pasting...");
    refused(state);
    abortpaste(state);
}

}  // namespace tandrel::paste
