/*
 * Copies one table's entry into another, pushing later entries down a slot and the last one out.
 */
#include "browser/dirlist.h"
#include "platform/console/console.h"

namespace tandrel::browser {

using namespace tandrel::platform;

void insrt(const DirTable& source, int from, DirTable& target, int position) {
    if (position < 1 || position > DirSlots) {
        con_writeln("Error in insrt");
        return;
    }
    // Runs from the end down, so nothing is overwritten before it moves.
    for (int n = DirSlots - 1; n >= position; --n) {
        slot(target, n + 1) = slot(target, n);
    }
    slot(target, position) = slot(source, from);
}

}  // namespace tandrel::browser
