#include "cut/heldsource.h"

#include "dialogue/halt.h"
#include "platform/dos/dos.h"
#include "util/typedpath.h"

namespace tandrel::cut {

using namespace tandrel::platform;

void holdsource(std::string_view path, HeldSource& source) {
    const HostPath host = dos_to_host(path);
    Fault fault{0, Operation::Open, std::string(path), host.error};
    if (host.error == 0) {
        fault.error = open_read(host.path, source.file);
    }
    if (!fault && (fault.error = file_info(*source.file, source.info)) == 0 &&
        !source.info.regular) {
        fault.error = EACCES;
    }
    dialogue::check(fault);
    source.hostpath = host.path;
    source.hostname = util::last_component(host.path);
}

bool stillnamed(const HeldSource& source) {
    FileInfo info;
    return path_info(source.hostpath, info) == 0 && same_file(info, source.info);
}

bool leadsto(std::string_view path, const HeldSource& source) {
    const HostPath host = dos_to_host(path);
    FileInfo info;
    return host.error == 0 && path_info(host.path, info) == 0 && same_file(info, source.info);
}

}  // namespace tandrel::cut
