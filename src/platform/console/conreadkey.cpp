/*
 * Decodes keys from the bytes gathered in the console state, blocking until one is complete. A
 * break ends the program here, dropped bytes are passed over, and an extended key takes two calls.
 */
#include <utility>

#include "platform/console/console.h"
#include "platform/console/consolestate.h"
#include "platform/console/keydecode.h"
#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

/// The next decoded key, break or dropped bytes, waiting as long as needed.
KeyDecode nextdecode(ConsoleState& con) {
    for (;;) {
        consoleattend();
        if (!con.visible) {
            con.input.clear();  // keys typed while the screen cannot be seen
        }
        if (con.input.empty()) {
            // Checked only with nothing left to decode, so that keys received before the end of
            // input still count.
            if (con.ended) {
                program_halt(255);
            }
            consolereceive(-1);
            continue;
        }
        KeyDecode decoded = decodekey(con.input, con.settled || con.ended, con.aftercr);
        if (decoded.kind != KeyDecode::NeedMore) {
            return decoded;
        }
        if (consolereceive(EscapeWaitMs) == Arrival::Nothing) {
            con.settled = true;
        }
    }
}

}  // namespace

int con_readkey() {
    ConsoleState& con = consolestate();
    // The second half of an extended key: ESC [ A gave 0 on the last call and gives 72 now.
    if (con.scan >= 0) {
        return std::exchange(con.scan, -1);
    }
    for (;;) {
        KeyDecode decoded = nextdecode(con);
        // Looked at before the erase takes the byte away; nextdecode returns only with `input`
        // non-empty.
        bool cr = con.input.front() == '\r';
        con.input.erase(0, decoded.used);
        con.aftercr = decoded.kind == KeyDecode::Key && cr;
        if (decoded.kind == KeyDecode::Break) {
            consolebreak();
        }
        if (decoded.kind != KeyDecode::Key) {
            continue;
        }
        if (decoded.extended) {
            con.scan = decoded.code;
            return KeyExtended;
        }
        return decoded.code;
    }
}

}  // namespace tandrel::platform
