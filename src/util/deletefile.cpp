#include <string>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/program/program.h"
#include "util/probes.h"

namespace tandrel::util {

using namespace tandrel::platform;

bool deletefile(std::string_view name) {
    DosFile f;
    if (dos_open_readwrite(f, name, 128) != 0) {
        con_writeln("Cannot find " + std::string(name) + " or it is readonly... delete failed!");
        return false;
    }
    iocheck(dos_close(f), "close", name);
    iocheck(dos_remove(name), "erase", name);
    return true;
}

}  // namespace tandrel::util
