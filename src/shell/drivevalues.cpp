/*
 * Defines the shared drive letter and number, which start as a blank and -1.
 */
#include "shell/dialogue.h"

char DriveLetter = ' ';
std::int16_t DriveNumber = -1;
