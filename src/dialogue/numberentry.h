#pragma once
// Number entry: what the characters typed for a number stand for. The entry
// itself, `readnumber`, is declared with the other building blocks in
// dialogue/dialogue.h.

#include <string_view>

namespace tandrel::dialogue {

/// What the typed characters of a number entry stand for.
struct NumberText {
    double value = 0;         ///< the number, its sign applied
    int misplaced_minus = 0;  ///< minus signs anywhere but first: each one is a wrong input
};

/// Converts a number entry (digits, points and minus signs) into its value.
/// A point starts the fraction, later points change nothing; a minus sign
/// first makes the number negative.
NumberText number_value(std::string_view entry);

}  // namespace tandrel::dialogue
