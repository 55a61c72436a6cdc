/*
 * Asks the terminal driver for the window size behind standard output; both arguments stay
 * untouched when it returns false.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/console/terminal.h"

namespace tandrel::platform {

bool terminal_size(int& columns, int& rows) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return false;
    }
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

}  // namespace tandrel::platform
