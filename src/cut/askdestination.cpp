/*
 * Asks where the pieces should go and returns the directory as text. Any key but N or n accepts
 * the source's directory.
 */
#include "cut/askdestination.h"

#include "browser/choose.h"
#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "util/completepath.h"
#include "util/probes.h"
#include "util/sourceparts.h"

namespace tandrel::cut {

using namespace tandrel::browser;
using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// An existing directory chosen by the user, or the empty text.
std::string choosedestination() {
    for (;;) {
        title("Choose way of input of DESTINATION DIRECTORY...");
        std::string dir = completepath(choosedir(""));
        // An empty result ends the loop as a cancel; a path that is not a directory asks again.
        if (dir.empty() || isdir(dir)) {
            return dir;
        }
    }
}

}  // namespace

std::string askdestination() {
    con_write("Is destination directory same as directory big file? (Y/n) ");
    const int key = con_readkey();
    echo_key(key);
    con_writeln();
    if (key == 'N' || key == 'n') {
        return choosedestination();
    }
    return SourceDir.substr(0, SourceDir.empty() ? 0 : SourceDir.size() - 1);
}

}  // namespace tandrel::cut
