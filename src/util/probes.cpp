#include "util/probes.h"

#include <string>

#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace tandrel::util {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// Opens the file by `open` with 128-byte records and closes it again; true
/// when both succeed.
bool opens(std::string_view name, int (*open)(DosFile&, std::string_view, int)) {
    if (name.empty()) {
        return false;
    }
    DosFile f;
    if (open(f, name, 128) != 0) {
        return false;
    }
    return dos_close(f) == 0;
}

}  // namespace

bool isdir(std::string_view name) {
    std::string path(name);
    if (path.size() == 2) {
        // A drive name such as C: stands for the root of the drive.
        path += '\\';
    }
    std::uint8_t attr = 0;
    return dos_getfattr(path, attr) == 0 && (attr & AttrDirectory) != 0;
}

bool fileexists(std::string_view name) {
    std::uint8_t attr = 0;
    return dos_getfattr(name, attr) == 0 && (attr & (AttrDirectory | AttrVolume)) == 0;
}

bool canopen(std::string_view name) {
    return opens(name, dos_open_readwrite);
}

bool can_read(std::string_view name) {
    return opens(name, dos_open_read);
}

bool dfreadonly(std::string_view name) {
    std::uint8_t attr = 0;
    const int error = dos_getfattr(name, attr);
    if (error != 0) {
        con_write("dfreadonly, Dos error code = ");
        con_writenum(error);
        con_writeln();
    }
    return (attr & AttrReadOnly) != 0;
}

std::int64_t fnamesize(std::string_view name) {
    const std::string_view path = name.substr(0, PathLimit);
    if (!fileexists(path)) {
        return -1;
    }
    SearchRec rec;
    if (dos_findfirst(path, AttrAny, rec) != 0) {
        errorline("Fatal error in fnamesize");
        // Callers take -1 as no such file: nothing is cut or pasted from it.
        return -1;
    }
    return rec.size;
}

}  // namespace tandrel::util
