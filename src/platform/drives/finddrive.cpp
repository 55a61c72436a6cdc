#include "platform/drives/drivetable.h"

#include "platform/drives/hostpath.h"

namespace tandrel::platform {

namespace {

char upperletter(char letter) {
    return (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
}

}  // namespace

const Drive* finddrive(const std::vector<Drive>& table, char letter) {
    for (const Drive& drive : table) {
        if (drive.letter == upperletter(letter)) {
            return &drive;
        }
    }
    return nullptr;
}

const Drive* driveholding(const std::vector<Drive>& table, std::string_view hostpath) {
    const Drive* best = nullptr;
    for (const Drive& drive : table) {
        if (hostbelow(hostpath, drive.root) &&
            (best == nullptr || drive.root.size() > best->root.size())) {
            best = &drive;
        }
    }
    return best;
}

char currentletter(const std::vector<Drive>& table) {
    const Drive* drive = driveholding(table, hostcwd());
    return drive == nullptr ? HostLetter : drive->letter;
}

const Drive* drivenumbered(const std::vector<Drive>& table, int number) {
    if (number == 0) {
        return finddrive(table, currentletter(table));
    }
    if (number < 1 || number > 26) {
        return nullptr;
    }
    return finddrive(table, static_cast<char>('A' + number - 1));
}

}  // namespace tandrel::platform
