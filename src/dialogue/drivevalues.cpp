#include "dialogue/dialogue.h"

char DriveLetter = ' ';
std::int16_t DriveNumber = -1;
std::uint16_t DiskNumber = 0;
