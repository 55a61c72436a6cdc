#include "shell/mainmenu.h"

int main() {
    mainmenu();
}
