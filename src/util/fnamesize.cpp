#include "dialogue/dialogue.h"
#include "platform/dos/dos.h"
#include "util/probes.h"

namespace tandrel::util {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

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
