/*
 * Deletes a file after a read-write check open, which turns away a missing or read-only file with
 * a console line.
 */
#include <string>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "util/probes.h"

namespace tandrel::util {

using namespace tandrel::platform;

bool deletefile(std::string_view name, Fault& failure) {
    DosFile f;
    if (dos_open_readwrite(f, name, 128) != 0) {
        con_writeln("Cannot find " + std::string(name) + " or it is readonly... delete failed!");
        return false;
    }
    // A failed close skips the removal. Either failure still returns true, so a caller has to look
    // at `failure` as well.
    if (const int error = dos_close(f)) {
        failure = {0, Operation::Close, std::string(name), error};
    } else if (const int erased = dos_remove(name)) {
        failure = {0, Operation::Remove, std::string(name), erased};
    }
    return true;
}

}  // namespace tandrel::util
