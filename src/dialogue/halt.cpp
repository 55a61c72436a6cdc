/*
 * Turns a failed file operation into a run-time error report that ends the program. A Fault passes
 * through check, which returns when there is no failure, and otherwise reaches halt_on, where the
 * operation selects the name and the fallback error number. The copier's fatal stop is a separate
 * end that needs no Fault.
 */
#include "dialogue/halt.h"

#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "platform/program/program.h"

namespace tandrel::dialogue {

using namespace tandrel::platform;

namespace {

/// The operation's name in the report, and the DOS error a host error gets
/// when it has none of its own.
struct Wording {
    const char* name;
    int otherwise;
};

Wording wording(Operation operation) {
    switch (operation) {
        case Operation::Open:
            return {"reset", ErrAccessDenied};
        case Operation::Create:
            return {"rewrite", ErrAccessDenied};
        case Operation::Read:
            return {"read", ErrDiskRead};
        case Operation::Write:
            return {"write", ErrDiskWrite};
        case Operation::Close:
        // A failed sync is reported as a close, with a disk write error as its fallback.
        case Operation::Sync:
            return {"close", ErrDiskWrite};
        case Operation::Size:
            return {"size", ErrDiskRead};
        case Operation::Remove:
            return {"erase", ErrAccessDenied};
        case Operation::Rename:
            return {"rename", ErrAccessDenied};
        case Operation::Lock:
            return {"lock", ErrAccessDenied};
    }
    // Reached only by a value outside the cases above; it is then worded like a failed open.
    return {"reset", ErrAccessDenied};
}

}  // namespace

void halt_on(const Fault& fault) {
    const Wording words = wording(fault.operation);
    // A DOS number already known wins; otherwise the host error is translated, with the
    // operation's fallback for one that has no DOS equivalent.
    const int number = fault.dos != 0 ? fault.dos : dos_error(fault.error, words.otherwise);
    runtime_error(number, words.name, fault.file);
}

void check(const Fault& fault) {
    if (fault) {
        halt_on(fault);
    }
}

void pieceapp_stop() {
    beep();
    beep();
    con_writeln("FATAL ERROR IN PIECEAPP");
    // Holds the message on screen until ENTER, since the program ends right after.
    con_readline();
    program_halt(0);
}

}  // namespace tandrel::dialogue
