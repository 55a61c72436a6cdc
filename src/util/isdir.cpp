#include <string>

#include "platform/dos/dos.h"
#include "util/probes.h"

namespace tandrel::util {

using namespace tandrel::platform;

bool isdir(std::string_view name) {
    std::string path(name);
    if (path.size() == 2) {
        // A drive name such as C: stands for the root of the drive.
        path += '\\';
    }
    std::uint8_t attr = 0;
    return dos_getfattr(path, attr) == 0 && (attr & AttrDirectory) != 0;
}

}  // namespace tandrel::util
