/*
 * Defines the program-wide drive and disk values, starting with no drive chosen.
 */
#include "dialogue/dialogue.h"

namespace tandrel::dialogue {

char DriveLetter = ' ';
std::int16_t DriveNumber = -1;
std::uint16_t DiskNumber = 0;

}  // namespace tandrel::dialogue
