#include <string_view>
#include <vector>

#include "cli/runcli.h"
#include "menu/mainmenu.h"
#include "pieces/pieceheader.h"
#include "platform/console/console.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        return tandrel::cli::run_cli(std::vector<std::string_view>(argv, argv + argc));
    }
    tandrel::platform::con_init();
    // Only the dialogue reads HeaderSize; the engine below both front ends
    // takes the size of the header record itself.
    tandrel::pieces::HeaderSize = sizeof(tandrel::pieces::PieceHeaderRecord);
    tandrel::menu::mainmenu();
}
