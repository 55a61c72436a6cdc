/*
 * Builds the DOS name of a host path by finding the drive that holds it and translating each
 * component below that drive's root; a path on no drive gives an empty string.
 */
#include "platform/dos/dos.h"
#include "platform/dos/dosdirectory.h"
#include "platform/drives/absolutepath.h"
#include "platform/drives/drivetable.h"

namespace tandrel::platform {

std::string host_to_dos(std::string_view hostpath) {
    const std::string path = host_absolute(hostpath);
    const auto table = drive_table();
    const Drive* drive = drive_holding(table, path);
    if (drive == nullptr) {
        return {};
    }
    std::string dos = std::string(1, drive->letter) + ":";
    std::string dir = drive->root;
    std::string_view rest =
        std::string_view(path).substr(drive->root == "/" ? 1 : drive->root.size());
    while (!rest.empty()) {
        if (rest.front() == '/') {
            rest.remove_prefix(1);
            continue;
        }
        const auto slash = rest.find('/');
        const std::string component(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // The DOS name depends on the directory the entry is in, so `dir` follows along under host
        // names.
        dos += "\\" + dosnameof(dir, component);
        dir = host_join(dir, component);
    }
    // A length of 2 means no component was added, and the root needs its backslash: "C:" becomes
    // "C:\".
    return dos.size() == 2 ? dos + "\\" : dos;
}

}  // namespace tandrel::platform
