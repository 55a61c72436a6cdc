#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/dosname.h"
#include "platform/drives/absolutepath.h"
#include "platform/files/files.h"
#include "platform/program/program.h"

namespace tandrel::platform {

HostName resolve_stored(std::string_view dospath) {
    HostName name = resolve_dos(dospath);
    if (name.error != 0) {
        return name;
    }
    // The walk that resolved the path takes a name the host finds as it is
    // given, and a file system that ignores letter case finds every
    // spelling so: the file system's own path of what is there, and the
    // names not there yet as given after it.
    std::string there = name.path;
    std::string rest;
    std::string real;
    int missing = real_path(there, real);
    while (missing != 0 && there != name.drive.root && there != "/") {
        rest = "/" + std::string(host_last_name(there)) + rest;
        there = host_parent(there);
        missing = real_path(there, real);
    }
    if (missing == 0) {
        name.path = real == "/" && !rest.empty() ? rest : real + rest;
    }
    return name;
}

HostPath dos_stored_path(std::string_view dospath) {
    const HostName name = resolve_stored(cut_path(dospath));
    if (name.error != 0) {
        return {name.error, {}};
    }
    return {ErrNone, name.path};
}

}  // namespace tandrel::platform
