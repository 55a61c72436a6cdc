// The dialogue's tones: the error beep, the short click and the double beep.
#include "dialogue/dialogue.h"
#include "platform/console/console.h"

namespace tandrel::dialogue {

using namespace tandrel::platform;

namespace {

/// A tone of `hertz` for `milliseconds`, then silence.
void tone(int hertz, std::uint16_t milliseconds) {
    con_sound(hertz);
    waitms(milliseconds);
    con_nosound();
}

}  // namespace

void beep() {
    tone(220, 200);
}

void tick() {
    tone(60, 50);
}

void doublebeep() {
    beep();
    beep();
}

}  // namespace tandrel::dialogue
