/*
 * Looks drives up by letter, by number or by host path in a table the caller passes in; the two
 * dos_ functions fetch the table themselves and hand back plain values. The pointers returned lead
 * into that table, so they hold only while it lives unchanged.
 */
#include <stdlib.h>

#include <memory>

#include "platform/drives/absolutepath.h"
#include "platform/drives/drives.h"
#include "platform/drives/drivetable.h"

namespace tandrel::platform {

namespace {

char upper_letter(char letter) {
    return (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
}

}  // namespace

const Drive* find_drive(const std::vector<Drive>& table, char letter) {
    for (const Drive& drive : table) {
        if (drive.letter == upper_letter(letter)) {
            return &drive;
        }
    }
    return nullptr;
}

const Drive* drive_holding(const std::vector<Drive>& table, std::string_view host_path) {
    const Drive* best = nullptr;
    for (const Drive& drive : table) {
        // Roots can nest: for /media/usb/x both "/" and "/media/usb" match, and the longer root
        // wins whatever the table's order.
        if (host_below(host_path, drive.root) &&
            (best == nullptr || drive.root.size() > best->root.size())) {
            best = &drive;
        }
    }
    return best;
}

char current_letter(const std::vector<Drive>& table) {
    const Drive* drive = drive_holding(table, host_cwd());
    return drive == nullptr ? HostLetter : drive->letter;
}

const Drive* drive_numbered(const std::vector<Drive>& table, int number) {
    if (number == 0) {
        return find_drive(table, current_letter(table));
    }
    if (number < 1 || number > 26) {
        return nullptr;
    }
    // 3 gives 'A' + 3 - 1 = 'C'; the range check above keeps the result within A to Z.
    return find_drive(table, static_cast<char>('A' + number - 1));
}

std::string dos_drive_root(int drive) {
    const auto table = drive_table();
    const Drive* found = drive_numbered(table, drive);
    return found == nullptr ? std::string() : found->root;
}

int dos_drive_holding(std::string_view host_path) {
    std::string path = host_absolute(host_path);
    // A file reached through a link lies on the medium the link leads to.
    const std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
    // realpath fails for a path that does not exist, and the absolute path made above is then used
    // as it is.
    if (real != nullptr) {
        path = real.get();
    }
    const auto table = drive_table();
    const Drive* drive = drive_holding(table, path);
    return drive == nullptr ? -1 : drive->letter - 'A' + 1;
}

}  // namespace tandrel::platform
