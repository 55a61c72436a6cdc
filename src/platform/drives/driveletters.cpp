#include <algorithm>

#include "platform/drives/drivetable.h"

namespace tandrel::platform {

namespace {

/// The letter `letters` gave to `root`, or 0.
char letter_given(const DriveLetters& letters, const std::string& root) {
    for (const auto& [point, letter] : letters.given) {
        if (point == root) {
            return letter;
        }
    }
    return '\0';
}

/// The lowest of A, B, D ... Z in neither `used` nor `taken`; 0 when none is left.
char lowest_free(const std::string& used, std::string_view taken) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (letter != HostLetter && used.find(letter) == std::string::npos &&
            taken.find(letter) == std::string_view::npos) {
            return letter;
        }
    }
    return '\0';
}

}  // namespace

std::vector<Drive> give_letters(const std::vector<Drive>& media, DriveLetters& letters,
                                std::string_view taken) {
    std::vector<Drive> lettered = media;
    std::string used;
    // First the media that stay mounted keep their letters ...
    for (Drive& drive : lettered) {
        drive.letter = letter_given(letters, drive.root);
        if (drive.letter != '\0' && taken.find(drive.letter) == std::string_view::npos) {
            used += drive.letter;
        } else {
            drive.letter = '\0';
        }
    }
    // ... then the new ones, in mount order, take the lowest letters left.
    for (Drive& drive : lettered) {
        if (drive.letter == '\0') {
            drive.letter = lowest_free(used, taken);
            used += drive.letter;
        }
    }
    std::erase_if(lettered, [](const Drive& drive) { return drive.letter == '\0'; });
    letters.given.clear();
    for (const Drive& drive : lettered) {
        letters.given.emplace_back(drive.root, drive.letter);
    }
    return lettered;
}

std::vector<Drive> mount_drives(std::string_view mounts, DriveLetters& letters) {
    std::vector<Drive> media;
    for (const RemovableMount& mount : removable_mounts(mounts)) {
        media.push_back(Drive{'\0', mount.root, mount.read_only});
    }
    std::vector<Drive> table{Drive{HostLetter, "/", false}};
    for (const Drive& drive : give_letters(media, letters, std::string(1, HostLetter))) {
        table.push_back(drive);
    }
    return table;
}

std::vector<Drive> mounted_drives() {
    // The letters live as long as the program: a medium keeps its letter
    // while it stays mounted, however the others come and go. The same
    // table gives the same letters, so it is parsed again only when its
    // text changed.
    static DriveLetters letters;
    static bool known = false;
    static std::string parsed;
    static std::vector<Drive> drives;
    const std::string& mounts = mount_table();
    if (!known || mounts != parsed) {
        parsed = mounts;
        drives = mount_drives(parsed, letters);
        known = true;
    }
    return drives;
}

}  // namespace tandrel::platform
