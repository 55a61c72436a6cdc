/*
 * Checks number entry in two layers: the conversion of a finished text, and the dialogue that
 * collects the text key by key. The conversion reports how many minus signs stand in the wrong
 * place, and the dialogue answers such an entry by asking again. The second test therefore
 * compares the screen and the bells as well as the number.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialogue/dialogue.h"
#include "dialogue/numberentry.h"
#include "testconsole.h"

using namespace tandrel::dialogue;

namespace {

struct ConversionCase {
    const char* entry;
    double value;
    int misplaced_minus;
};

TEST(NumberValue, ConvertsTheEntry) {
    // Points after the first are dropped, so 1.2.3 becomes 1.23. A minus counts as a sign only in
    // first place; later ones are skipped and counted, so --5 is -5 with one misplaced.
    const ConversionCase cases[] = {
        {"", 0, 0},          {".", 0, 0},
        {"-", 0, 0},         {"007", 7, 0},
        {"1.44", 1.44, 0},   {"1.2.3", 1.23, 0},
        {"-2.5", -2.5, 0},   {"99999999999", 99999999999.0, 0},
        {"0.001", 0.001, 0}, {"12-3", 123, 1},
        {"1-2-3", 123, 2},   {"--5", -5, 1},
        {".-", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const NumberText number = number_value(c.entry);
        EXPECT_NEAR(number.value, c.value, 1e-9);
        EXPECT_EQ(number.misplaced_minus, c.misplaced_minus);
    }
}

// given tells a typed entry from ENTER alone; both a lone point and ENTER give the value 0.
struct EntryCase {
    const char* what;
    const char* keys;
    double value;
    bool given;
    const char* screen;
    long beeps;
};

TEST(ReadNumber, ReadsTypedNumbers) {
    // An entry holds 11 characters. The twelfth is echoed and brings the message but is not kept,
    // so a backspace after it removes the eleventh digit and leaves 1234567890. Each misplaced
    // minus costs one message and one beep, and the number then comes from the new entry.
    const EntryCase cases[] = {
        {"ENTER alone", "\n", 0, false, "\n", 0},
        {"a lone point", ".\n", 0, true, ".\n", 0},
        {"a lone minus", "-\n", 0, true, "-\n", 0},
        {"leading zeros", "007\n", 7, true, "007\n", 0},
        {"a fraction", "1.44\n", 1.44, true, "1.44\n", 0},
        {"a second point", "1.2.3\n", 1.23, true, "1.2.3\n", 0},
        {"negative", "-2.5\n", -2.5, true, "-2.5\n", 0},
        {"eleven digits", "99999999999\n", 99999999999.0, true, "99999999999\n", 0},
        {"a twelfth character", "123456789012\n", 12345678901.0, true,
         "123456789012number too large!!!\n\n", 0},
        {"backspace after a full buffer", "123456789012\b\n", 1234567890.0, true,
         "123456789012number too large!!!\n\b \b\n", 0},
        {"backspace edits", "12\b5\n", 15, true, "12\b \b5\n", 0},
        {"backspace on an empty entry", "\b\b7\n", 7, true, "\b \b\b \b7\n", 0},
        {"DEL counts as backspace", "12\x7f\n", 1, true, "12\b \b\n", 0},
        {"one misplaced minus", "12-3\n45\n", 45, true, "12-3wrong input, try again: \n45\n", 1},
        {"two misplaced minus signs", "1-2-3\n7\n", 7, true,
         "1-2-3wrong input, try again: \nwrong input, try again: \n7\n", 2},
        {"letters and ESC ignored",
         "a1x\x1b"
         "2 b\n",
         12, true, "12\n", 0},
        {"function and cursor keys ignored", "\x1bOP5\x1b[A\n", 5, true, "5\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestConsole console(c.keys);
        double value = -1;
        // Starts as the opposite of the expected flag, so readnumber has to set it in both
        // directions.
        bool given = !c.given;
        readnumber(value, given);
        EXPECT_NEAR(value, c.value, 1e-9);
        EXPECT_EQ(given, c.given);
        EXPECT_EQ(console.text(), c.screen);
        EXPECT_EQ(console.bells(), c.beeps);
    }
}

}  // namespace
