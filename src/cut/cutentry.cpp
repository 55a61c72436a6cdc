#include "cut/cutentry.h"

#include <string>

#include "cut/choosesource.h"
#include "cut/cutbynumber.h"
#include "cut/cutbysize.h"
#include "cut/cuttodisks.h"
#include "dialogue/dialogue.h"
#include "dialogue/halt.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "util/pathtext.h"
#include "util/sourceparts.h"

namespace tandrel::cut {

using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

std::string SourcePath;
std::int64_t SourceSize = -1;

namespace {

/// Splits the accepted path into its parts and shows the file and its size.
/// The pieces are named after the file's own host name, also when it was
/// given by its 8.3 alias; the directory part stays as given. A host name
/// that a DOS path cannot carry as one plain name (a separator, a wildcard
/// in it) keeps the alias.
void accept_source(const HeldSource& source) {
    splitpath(SourcePath, SourceDir, SourceName, SourceExt);
    const std::string& host_name = source.host_name;
    if (!host_name.empty() && host_name.find_first_of("\\/*?") == std::string::npos) {
        std::string dir;
        splitpath("\\" + host_name, dir, SourceName, SourceExt);
    }
    con_writeln();
    con_writeln("Chosen file " + SourcePath);
    con_write("with filesize: ");
    con_writenum(SourceSize);
    con_writeln(" bytes");
    con_writeln();
}

/// One showing of the option menu and one key; 0 for a key that is no option.
char option_key() {
    title("Choose option for cutting");
    con_writeln("1. Copy via disk drive (auto find free size) (default)");
    con_writeln("2. Split to directory; do not exceed a (fixed) certain SIZE per piece");
    con_writeln("3. Split to directory into NUMBER of files");
    con_write("Make your choice: ");
    const int key = con_readkey();
    if (key == KeyExtended) {
        con_readkey();
        con_writeln();
        return 0;
    }
    if (key == KeyEnter) {
        return '1';
    }
    return key == '1' || key == '2' || key == '3' ? static_cast<char>(key) : 0;
}

/// The option menu, asked until ENTER, "1", "2" or "3" is read; the answer
/// is '1' (ENTER included), '2' or '3', echoed with a line end.
char cut_option() {
    char option = 0;
    while (option == 0) {
        option = option_key();
    }
    con_writeln(std::string(1, option));
    return option;
}

void run_cut(char option, HeldSource& source) {
    if (option == '2') {
        cutbysize(source, SourceSize);
    } else if (option == '3') {
        cutbynumber(source, SourceSize);
    } else {
        cuttodisks(source, SourceSize);
    }
}

}  // namespace

void cutentry() {
    HeldSource source;
    if (choose_source(source) == Choice::Cancelled) {
        return;
    }
    accept_source(source);
    run_cut(cut_option(), source);
    check({close_file(source.file), Operation::Close, SourcePath});
    if (source.attributes == Attributes::Lifted) {
        restore_attributes(SourcePath);
    }
    con_write("Push <<Enter>>");
    con_readline();
}

}  // namespace tandrel::cut
