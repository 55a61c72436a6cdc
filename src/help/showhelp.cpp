#include "help/showhelp.h"

#include "help/helppages.h"
#include "platform/console/console.h"

namespace tandrel::help {

using namespace tandrel::platform;

namespace {

/// Writes a page below `rows_above` rows already written; a page that reaches
/// the bottom row ends without a line end, so that the screen does not scroll.
void write_page(int page, int rows_above) {
    const auto lines = help_page(page);
    const bool fills = rows_above + static_cast<int>(lines.size()) == HelpRows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (fills && i + 1 == lines.size()) {
            con_write(lines[i]);
        } else {
            con_writeln(lines[i]);
        }
    }
}

/// Shows a page alone on a cleared screen.
void show_page(int page) {
    con_clrscr();
    write_page(page, 0);
}

}  // namespace

void showhelp() {
    con_clrscr();
    con_writeln();
    con_writeln("Use <<PAGEDOWN>> and <<PAGEUP>> to scroll through the help pages");
    con_writeln("Hit <<ESC>> to exit help");
    con_writeln();
    write_page(1, 4);
    int page = 1;
    for (;;) {
        const int key = con_readkey();
        if (key == KeyEsc) {
            return;
        }
        if (key != KeyExtended) {
            continue;
        }
        const int scan = con_readkey();
        if (scan == ScanPgDn) {
            if (page == HelpPageCount) {
                show_page(page);
                return;
            }
            show_page(++page);
        } else if (scan == ScanPgUp) {
            if (page > 1) {
                --page;
            }
            show_page(page);
        }
    }
}

}  // namespace tandrel::help
