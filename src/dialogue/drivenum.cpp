/*
 * Maps a letter of either case to its drive number, so both 'C' and 'c' give 3, and everything
 * else to -1.
 */
#include "dialogue/dialogue.h"

namespace tandrel::dialogue {

std::int16_t drivenum(char letter) {
    if (letter >= 'A' && letter <= 'Z') {
        return static_cast<std::int16_t>(letter - 'A' + 1);
    }
    if (letter >= 'a' && letter <= 'z') {
        return static_cast<std::int16_t>(letter - 'a' + 1);
    }
    return -1;
}

}  // namespace tandrel::dialogue
