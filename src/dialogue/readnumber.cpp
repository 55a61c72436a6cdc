/*
 * Reads a number from the console key by key and asks again while numbervalue finds a misplaced
 * minus. readentry gathers the characters up to ENTER; readnumber turns them into a value and
 * reports through `given` whether there was an entry.
 */
#include <cstddef>
#include <string>

#include "dialogue/dialogue.h"
#include "dialogue/numbervalue.h"
#include "platform/console/console.h"

namespace tandrel::dialogue {

using namespace tandrel::platform;

namespace {

/// The entry buffer holds at most this many characters.
constexpr std::size_t EntryLimit = 11;

// A key that fails this test, such as a letter, is dropped by readentry without an echo.
bool numberchar(int key) {
    return key == '-' || key == '.' || (key >= '0' && key <= '9');
}

/// Reads keys up to ENTER (not echoed) and gives the characters kept.
std::string readentry() {
    std::string entry;
    for (;;) {
        int key = con_readkey();
        if (key == KeyExtended) {
            key = con_readkey();
        }
        if (key == KeyEnter) {
            return entry;
        }
        if (key == KeyBackspace) {
            con_write("\b \b");
            if (!entry.empty()) {
                entry.pop_back();
            }
        } else if (numberchar(key)) {
            con_write(std::string(1, static_cast<char>(key)));
            if (entry.size() < EntryLimit) {
                entry.push_back(static_cast<char>(key));
            } else {
                con_writeln("number too large!!!");
            }
        }
    }
}

}  // namespace

void readnumber(double& value, bool& given) {
    for (;;) {
        const std::string entry = readentry();
        value = 0;
        // ENTER alone leaves value 0 with `given` false, so the caller can tell no answer from a
        // typed 0.
        given = !entry.empty();
        if (!given) {
            break;
        }
        const NumberText number = numbervalue(entry);
        // An entry with two misplaced minus signs gets the message and the beep twice; with none
        // the loop body is skipped and the value is accepted.
        for (int i = 0; i < number.misplacedminus; ++i) {
            con_writeln("wrong input, try again: ");
            beep();
        }
        if (number.misplacedminus == 0) {
            value = number.value;
            break;
        }
    }
    con_writeln();
}

}  // namespace tandrel::dialogue
