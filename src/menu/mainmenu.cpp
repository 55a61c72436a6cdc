// The main menu, the program's outermost loop, and the farewell that ends it.
#include "menu/mainmenu.h"

#include "cut/cutentry.h"
#include "dialogue/dialogue.h"
#include "help/showhelp.h"
#include "paste/pastemenu.h"
#include "pieces/pieceheader.h"
#include "platform/console/console.h"
#include "platform/program/program.h"

namespace tandrel::menu {

using namespace tandrel::cut;
using namespace tandrel::paste;
using namespace tandrel::help;
using namespace tandrel::pieces;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// Clears the screen and draws the menu up to its prompt.
void draw_menu() {
    con_textcolor(LightGray);
    con_textbackground(Black);
    con_clrscr();
    con_write("TANDREL v");
    con_writeln(VersionText);
    con_writeln("--------------");
    con_writeln();
    con_writeln("0. Help/Info");
    con_writeln("1. Cut");
    con_writeln("2. Paste");
    con_writeln("3. Exit");
    con_writeln();
    con_write("Make your choice: ");
}

/// Runs what the key chose; a key that is no choice does nothing.
void menu_choice(int key) {
    switch (key) {
        case '0':
            showhelp();
            break;
        case '1':
            cutentry();
            break;
        case '2':
            pastemenu();
            break;
        case '3':
        case KeyEsc:
            farewell();
        default:
            break;
    }
}

}  // namespace

void mainmenu() {
    for (;;) {
        draw_menu();
        // The zero of an extended key is one answer and its scan code the
        // next, so such a key draws the menu twice.
        const int key = con_readkey();
        echo_key(key);
        menu_choice(key);
    }
}

void farewell() {
    con_writeln();
    con_writeln();
    con_writeln("Thanks for using Tandrel!");
    program_halt(0);
}

}  // namespace tandrel::menu
