/*
 * Tells whether a file can be read by opening it and closing it again; a failed close also gives
 * false.
 */
#include "platform/dos/dos.h"
#include "util/probes.h"

namespace tandrel::util {

using namespace tandrel::platform;

bool canread(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    DosFile f;
    if (dos_open_read(f, name, 128) != 0) {
        return false;
    }
    return dos_close(f) == 0;
}

}  // namespace tandrel::util
