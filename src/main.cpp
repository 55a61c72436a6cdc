#include <string_view>
#include <vector>

#include "cli/runcli.h"
#include "menu/mainmenu.h"
#include "pieces/pieceheader.h"
#include "platform/console/console.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        tandrel::pieces::HeaderSize = 15;
        return tandrel::cli::runcli(std::vector<std::string_view>(argv, argv + argc));
    }
    tandrel::platform::con_init();
    tandrel::pieces::HeaderSize = 15;
    tandrel::menu::mainmenu();
}
