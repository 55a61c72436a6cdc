#include <algorithm>

#include "platform/drives/drivetable.h"

namespace tandrel::platform {

namespace {

/// The letter `letters` gave to `root`, or 0.
char lettergiven(const DriveLetters& letters, const std::string& root) {
    for (const auto& [point, letter] : letters.given) {
        if (point == root) {
            return letter;
        }
    }
    return '\0';
}

/// The lowest of A, B, D ... Z in neither `used` nor `taken`; 0 when none is left.
char lowestfree(const std::string& used, std::string_view taken) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (letter != HostLetter && used.find(letter) == std::string::npos &&
            taken.find(letter) == std::string_view::npos) {
            return letter;
        }
    }
    return '\0';
}

}  // namespace

std::vector<Drive> giveletters(const std::vector<Drive>& media, DriveLetters& letters,
                               std::string_view taken) {
    std::vector<Drive> lettered = media;
    std::string used;
    // First the media that stay mounted keep their letters ...
    for (Drive& drive : lettered) {
        drive.letter = lettergiven(letters, drive.root);
        if (drive.letter != '\0' && taken.find(drive.letter) == std::string_view::npos) {
            used += drive.letter;
        } else {
            drive.letter = '\0';
        }
    }
    // ... then the new ones, in mount order, take the lowest letters left.
    for (Drive& drive : lettered) {
        if (drive.letter == '\0') {
            drive.letter = lowestfree(used, taken);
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

}  // namespace tandrel::platform
