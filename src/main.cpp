#include "menu/mainmenu.h"
#include "pieces/pieceheader.h"
#include "platform/platform.h"

int main() {
    con_init();
    HeaderSize = 15;
    mainmenu();
}
