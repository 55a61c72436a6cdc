/*
 * Tells whether the name's attributes can be read and show neither a directory nor a volume label.
 */
#include "platform/dos/dos.h"
#include "util/probes.h"

namespace tandrel::util {

using namespace tandrel::platform;

bool fileexists(std::string_view name) {
    std::uint8_t attr = 0;
    return dos_getfattr(name, attr) == 0 && (attr & (AttrDirectory | AttrVolume)) == 0;
}

}  // namespace tandrel::util
