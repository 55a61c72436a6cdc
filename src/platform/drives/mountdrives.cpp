#include "platform/drives/drivetable.h"

namespace tandrel::platform {

std::vector<Drive> mountdrives(std::string_view mounts, DriveLetters& letters) {
    std::vector<Drive> media;
    for (const RemovableMount& mount : removable_mounts(mounts)) {
        media.push_back(Drive{'\0', mount.root, mount.readonly});
    }
    std::vector<Drive> table{Drive{HostLetter, "/", false}};
    for (const Drive& drive : giveletters(media, letters, std::string(1, HostLetter))) {
        table.push_back(drive);
    }
    return table;
}

std::vector<Drive> mounteddrives() {
    // The letters live as long as the program: a medium keeps its letter
    // while it stays mounted, however the others come and go. The same
    // table gives the same letters, so it is parsed again only when its
    // text changed.
    static DriveLetters letters;
    static bool known = false;
    static std::string parsed;
    static std::vector<Drive> drives;
    const std::string& mounts = mounttable();
    if (!known || mounts != parsed) {
        parsed = mounts;
        drives = mountdrives(parsed, letters);
        known = true;
    }
    return drives;
}

}  // namespace tandrel::platform
