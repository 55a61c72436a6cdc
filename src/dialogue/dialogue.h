#pragma once
// The small building blocks every dialogue shares: tones, pauses, error and
// title lines, one-key questions, number entry and the drive prompt.

#include <cstdint>
#include <string_view>

namespace tandrel::dialogue {

// The drive of a disk cut or paste (drive.cpp).

/// The drive key exactly as typed at the drive prompt; set only by `askdrive`.
extern char DriveLetter;
/// The drive number of `DriveLetter` (1 = A ... 26 = Z, -1 = none).
extern std::int16_t DriveNumber;
/// The running disk and piece number of the disk cut and the disk paste.
extern std::uint16_t DiskNumber;
/// Asks for a drive letter until one is given; sets DriveLetter, DriveNumber.
void askdrive();
/// 1 for A/a up to 26 for Z/z, -1 for any other character.
std::int16_t drivenum(char letter);

// Tones (tones.cpp).

/// A tone of 220 Hz for 200 ms.
void beep();
/// A short low click: 60 Hz for 50 ms.
void tick();
/// Two beeps in a row.
void doublebeep();

// The clock and pauses (timing.cpp).

/// Seconds since midnight, in hundredths.
double timeofday();
/// Seconds elapsed from `start` to `now`, both times of day, across midnight.
double elapsed_seconds(double start, double now);
/// Returns once `milliseconds` have passed on the clock.
void waitms(std::uint16_t milliseconds);

// Error and title lines (lines.cpp).

/// A beep, then the text as a line.
void errorline(std::string_view text);
/// The text in black on light grey, then light grey on black and a line end.
void title(std::string_view text);

// One-key questions (onekey.cpp).

/// Echoes the character of a key read at a one-key question: printable
/// characters are written, the zero of an extended key and control codes
/// (ENTER, ESC, backspace ...) write nothing.
void echo_key(int key);
/// Beeps, writes the warning and asks to proceed; returns only on J/Y/j/y,
/// any other key ends the program with exit code 4.
void proceedyn(std::string_view warning);

// Number entry (numberentry.cpp).

/// Reads a number typed by the user, then ends the line. `given` is false for
/// an empty answer.
void readnumber(double& value, bool& given);

}  // namespace tandrel::dialogue
