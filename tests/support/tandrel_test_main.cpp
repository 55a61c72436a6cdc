// Tandrel with a drive table of temporary directories: the table file named
// by TANDREL_TEST_DRIVES is read afresh at every drive query, so that a
// scenario can swap disks or protect them between prompts.
#include <cstdlib>

#include "menu/mainmenu.h"
#include "pieces/pieceheader.h"
#include "platform/platform.h"

int main() {
    if (const char* table = std::getenv("TANDREL_TEST_DRIVES")) {
        set_test_drive_file(table);
    }
    con_init();
    HeaderSize = 15;
    mainmenu();
}
