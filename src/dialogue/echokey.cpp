/*
 * Echoes a key only when it is printable ASCII, 32 to 126.
 */
#include "dialogue/echokey.h"

#include <string>

#include "platform/console/console.h"

namespace tandrel::dialogue {

using namespace tandrel::platform;

void echokey(int key) {
    if (key >= 32 && key < 127) {
        con_write(std::string(1, static_cast<char>(key)));
    }
}

}  // namespace tandrel::dialogue
