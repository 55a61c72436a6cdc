// Terminal settings compared the way raw mode changes them.
#include "termsettings.h"

#include <pty.h>
#include <unistd.h>

termios freshsettings() {
    int master = -1;
    int slave = -1;
    // Zeroed, so when no pseudo-terminal opens, the result has ICANON and ECHO clear and `cooked`
    // is false for it.
    termios mode{};
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        ::tcgetattr(slave, &mode);
        ::close(master);
        ::close(slave);
    }
    return mode;
}

// Line speeds and the other control characters, such as VINTR, may differ without making this
// false.
bool samesettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

bool cooked(const termios& mode) {
    return (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0;
}
