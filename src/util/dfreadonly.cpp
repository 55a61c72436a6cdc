/*
 * Reads a file's attributes and tells whether the read-only bit is set.
 */
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "util/probes.h"

namespace tandrel::util {

using namespace tandrel::platform;

bool dfreadonly(std::string_view name) {
    std::uint8_t attr = 0;
    const int error = dos_getfattr(name, attr);
    // A failed query is reported but does not return early; the result still comes from attr,
    // which started at 0.
    if (error != 0) {
        con_write("dfreadonly, Dos error code = ");
        con_writenum(error);
        con_writeln();
    }
    return (attr & AttrReadOnly) != 0;
}

}  // namespace tandrel::util
