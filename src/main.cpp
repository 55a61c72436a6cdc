#include <string_view>
#include <vector>

#include "cli/runcli.h"
#include "menu/mainmenu.h"
#include "pieces/pieceheader.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        HeaderSize = 15;
        return runcli(std::vector<std::string_view>(argv, argv + argc));
    }
    con_init();
    HeaderSize = 15;
    mainmenu();
}
