#include "dialogue/dialogue.h"

namespace tandrel::dialogue {

double elapsedseconds(double start, double now) {
    if (now < start) {
        // The clock has passed midnight.
        return (86400 - start) + now;
    }
    return now - start;
}

}  // namespace tandrel::dialogue
