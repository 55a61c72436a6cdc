#include "platform/dos/dos.h"
#include "platform/drives/absolutepath.h"
#include "platform/drives/drivetable.h"

namespace tandrel::platform {

std::string dos_getdir(int drive) {
    if (drive < 0 || drive > 26) {
        return {};
    }
    const char current = current_letter(drive_table());
    const char letter = drive == 0 ? current : static_cast<char>('A' + drive - 1);
    // Only the current drive has a current directory below its root.
    if (letter == current) {
        const std::string here = host_to_dos(host_cwd());
        if (!here.empty() && here.front() == letter) {
            return here;
        }
    }
    return std::string(1, letter) + ":\\";
}

}  // namespace tandrel::platform
