/*
 * Turns the words of a command line into a ParsedArgs, or into one error text. The first word
 * after the program's fixes the command, and the later ones are read left to right against it, so
 * an option can be refused as soon as it is met. A single Parse carries the position, the result
 * and the open directory list through the helpers. They return false once an error is stored,
 * which ends the parse. Rules that involve several options wait until the words have run out,
 * since options may come in any order.
 */
#include "cli/cliargs.h"

#include <initializer_list>
#include <optional>

#include "cli/parsesize.h"

namespace tandrel::cli {

namespace {

/// The parse so far and the words still to read.
struct Parse {
    // Only a reference is kept, and the operands are views into the same text, so the words must
    // outlive the parse. What goes into the result is copied into strings.
    explicit Parse(const std::vector<std::string_view>& w) : words(w) {}
    const std::vector<std::string_view>& words;
    // Word 0 is skipped; this is the index of the next unread word, and an option that takes its
    // value from the following word moves it on too.
    std::size_t next = 1;
    ParsedArgs result;
    bool end_of_options = false;
    std::vector<std::string_view> operands;
    /// The list --fill or --from is taking its directories into, until the
    /// next option.
    std::vector<std::string>* directories = nullptr;
    // An empty list alone could not tell "--fill" without directories from no --fill at all, and
    // the two get different messages.
    bool fill_named = false;  ///< --fill was given
    bool from_named = false;  ///< --from was given
};

// The false result lets callers write "return fail(...)" and so store the error and stop in one
// step.
bool fail(Parse& p, std::string error) {
    p.result.error = std::move(error);
    return false;
}

/// The value of an option: the text `attached` to it in the same word when
/// there is one (after '=', or after "-o"), else the next word.
bool option_value(Parse& p, std::string_view option, std::optional<std::string_view> attached,
                  std::string_view& value) {
    // Attached text counts even when empty, so "--name=" yields an empty value and does not
    // swallow the next word. Each caller must refuse an empty value itself.
    if (attached) {
        value = *attached;
        return true;
    }
    if (p.next >= p.words.size()) {
        return fail(p, "option '" + std::string(option) + "' needs a value");
    }
    // The next word is taken whatever it looks like: in "-o -v" the output is named "-v" and
    // verbose stays off.
    value = p.words[p.next++];
    return true;
}

/// True when the command takes the option.
bool allowed(Command command, std::initializer_list<Command> commands) {
    for (Command c : commands) {
        if (c == command) {
            return true;
        }
    }
    return false;
}

std::string command_name(Command command) {
    switch (command) {
        case Command::Cut:
            return "cut";
        case Command::Paste:
            return "paste";
        case Command::List:
            return "list";
        case Command::Verify:
            return "verify";
        case Command::Repair:
            return "repair";
        // Help and Version have no name here, as the parse ends before a message could need one.
        default:
            return "";
    }
}

bool not_for(Parse& p, std::string_view option) {
    return fail(p, "option '" + std::string(option) + "' is not for " +
                       command_name(p.result.args.command));
}

/// A long option, "--name" or "--name=value".
bool long_option(Parse& p, std::string_view word) {
    CliArgs& a = p.result.args;
    // Only the first '=' splits, so "--name=a=b" gives the value "a=b". Without one, substr takes
    // the whole word as the name.
    const std::size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const bool has_value = equals != std::string_view::npos;
    const std::optional<std::string_view> attached =
        has_value ? std::optional(word.substr(equals + 1)) : std::nullopt;
    std::string_view value;
    if (name == "--parity") {
        if (a.command != Command::Cut) {
            return not_for(p, name);
        }
        if (!option_value(p, name, attached, value)) {
            return false;
        }
        // The length test comes first, both to refuse "10" and to keep value[0] from being read in
        // an empty value.
        if (value.size() != 1 || value[0] < '1' || value[0] > '9') {
            return fail(p, "invalid number of recovery pieces '" + std::string(value) +
                               "': a whole number from 1 to 9");
        }
        a.parity = value[0] - '0';
        return true;
    }
    if (name == "--name") {
        if (a.command != Command::Cut) {
            return not_for(p, name);
        }
        if (!option_value(p, name, attached, value)) {
            return false;
        }
        // The name must be a single path component, so a slash and the two directory names are
        // refused along with the empty value.
        if (value.empty() || value == "." || value == ".." ||
            value.find('/') != std::string_view::npos) {
            return fail(p, "invalid name '" + std::string(value) +
                               "': a file name of the pieces, without a directory");
        }
        a.name = std::string(value);
        return true;
    }
    if (name == "--size" || name == "--pieces") {
        if (a.command != Command::Cut) {
            return not_for(p, name);
        }
        if (!option_value(p, name, attached, value)) {
            return false;
        }
        // The parsed number goes straight into the arguments. Both parsers refuse 0, which lets
        // complete_cut read a zero field as "not given".
        if (name == "--size" && !parse_piece_size(value, a.piece_size)) {
            return fail(p, "invalid piece size '" + std::string(value) +
                               "': a whole number of bytes of at least 1, with K, M, G, T "
                               "or KB, MB, GB, TB, or one of " +
                               size_word_list());
        }
        if (name == "--pieces" && !parse_count(value, a.count)) {
            return fail(p, "invalid number of pieces '" + std::string(value) +
                               "': a whole number from 2 to 99");
        }
        return true;
    }
    // The options that take a value have returned by now. What follows are switches, so text after
    // '=' is refused once for them all.
    if (has_value) {
        return fail(p, "option '" + std::string(name) + "' takes no value");
    }
    if (name == "--fill" || name == "--from") {
        if (a.command != (name == "--fill" ? Command::Cut : Command::Paste)) {
            return not_for(p, name);
        }
        // No directory is read here. The pointer makes word() send the following plain words to
        // this list, so "--fill a b" fills it over two more calls. It points into p.result, so it
        // holds only while this Parse stays in place.
        p.directories = name == "--fill" ? &a.fill : &a.from;
        (name == "--fill" ? p.fill_named : p.from_named) = true;
        return true;
    }
    if (name == "--disks") {
        if (!allowed(a.command, {Command::Cut, Command::Paste})) {
            return not_for(p, name);
        }
        a.disks = true;
        return true;
    }
    if (name == "--checksum" || name == "--no-checksum") {
        if (a.command != Command::Cut) {
            return not_for(p, name);
        }
        // Both spellings set the same field, so the last one given wins.
        a.checksum = name == "--checksum";
        return true;
    }
    if (name == "--help") {
        // Replacing the command is what makes the loop in parse_args stop, so words after --help
        // are not examined.
        a.command = Command::Help;
        return true;
    }
    if (name == "--version") {
        a.command = Command::Version;
        return true;
    }
    return fail(p, "unknown option '" + std::string(word) + "'");
}

/// Short options: "-f", "-v", "-fv", "-o VALUE", "-oVALUE".
bool short_options(Parse& p, std::string_view word) {
    CliArgs& a = p.result.args;
    // Letters are handled one at a time until an 'o', which claims the rest of the word. "-vofile"
    // sets verbose and then the output "file"; "-vo" takes the next word instead.
    for (std::size_t i = 1; i < word.size(); ++i) {
        const char c = word[i];
        const std::string option = std::string("-") + c;
        if (c == 'o') {
            if (!allowed(a.command, {Command::Cut, Command::Paste})) {
                return not_for(p, option);
            }
            std::string_view value;
            if (!option_value(
                    p, option,
                    i + 1 < word.size() ? std::optional(word.substr(i + 1)) : std::nullopt,
                    value)) {
                return false;
            }
            if (value.empty()) {
                return fail(p, "option '-o' needs a value");
            }
            a.output = std::string(value);
            a.output_given = true;
            return true;
        }
        // Tested before the command check, so an unknown letter is called unknown under each
        // command.
        if (c != 'f' && c != 'v') {
            return fail(p, "unknown option '" + option + "'");
        }
        if (!allowed(a.command, {Command::Cut, Command::Paste})) {
            return not_for(p, option);
        }
        (c == 'f' ? a.force : a.verbose) = true;
    }
    return true;
}

/// One word after the command.
bool word(Parse& p, std::string_view w) {
    // A lone "-" is a plain word, which cut takes as standard input. The empty test must precede
    // front(), which needs at least one character.
    if (p.end_of_options || w == "-" || w.empty() || w.front() != '-') {
        if (p.directories != nullptr) {
            p.directories->push_back(std::string(w));
        } else {
            p.operands.push_back(w);
        }
        return true;
    }
    // An option closes the directory list, so in "cut --fill a b -v FILE" the last word is the
    // operand again. The word "--" leaves the list open: in "--fill a -- -b" the directory "-b"
    // joins it.
    if (!p.end_of_options && w != "--") {
        p.directories = nullptr;
    }
    if (w == "--") {
        p.end_of_options = true;
        return true;
    }
    return w.substr(0, 2) == "--" ? long_option(p, w) : short_options(p, w);
}

/// The command named by the first word.
bool command(Parse& p, std::string_view w) {
    CliArgs& a = p.result.args;
    if (w == "cut") {
        a.command = Command::Cut;
    } else if (w == "paste") {
        a.command = Command::Paste;
    } else if (w == "list") {
        a.command = Command::List;
    } else if (w == "verify") {
        a.command = Command::Verify;
    } else if (w == "repair") {
        a.command = Command::Repair;
    } else if (w == "--help" || w == "-h") {
        // The short "-h" is known only in this place; after a command, short_options refuses it.
        a.command = Command::Help;
    } else if (w == "--version") {
        a.command = Command::Version;
    } else if (!w.empty() && w.front() == '-') {
        return fail(p, "unknown option '" + std::string(w) + "'");
    } else {
        return fail(p, "unknown command '" + std::string(w) + "'");
    }
    return true;
}

/// A cut has one way of cutting, and standard input one that needs no size.
bool complete_cut(Parse& p) {
    const CliArgs& a = p.result.args;
    // Must come before the ways are counted, or a bare --fill would be told to give a way of
    // cutting.
    if (p.fill_named && a.fill.empty()) {
        return fail(p, "cut: --fill needs a DIR, one for each piece");
    }
    // Each way adds 1 when its field is set. "--size 1G --disks" gives 2 and is refused; repeating
    // --size still gives 1.
    const int ways = (a.piece_size != 0) + (a.count != 0) + (!a.fill.empty()) + a.disks;
    if (ways == 0) {
        return fail(p, "cut: give --size SIZE, --pieces N, --fill DIR... or --disks");
    }
    if (ways > 1) {
        return fail(p, "cut: --size, --pieces, --fill and --disks exclude each other");
    }
    if ((!a.fill.empty() || a.disks) && a.output_given) {
        return fail(p, std::string("cut: -o is not for ") + (a.disks ? "--disks" : "--fill") +
                           ": the pieces go to the " + (a.disks ? "disks" : "directories given"));
    }
    // A named file is settled here: it passes unless --name was given. The checks below concern
    // standard input only.
    if (a.file != "-") {
        return a.name.empty() ||
               fail(p, "cut: --name names the pieces of standard input (cut - --name NAME)");
    }
    if (a.name.empty()) {
        return fail(p, "cut: standard input has no name: give --name NAME for its pieces");
    }
    if (a.count != 0) {
        return fail(p,
                    "cut: --pieces needs the size of the file, which standard input does not "
                    "tell: give --size SIZE");
    }
    if (a.disks && a.parity != 0) {
        return fail(p,
                    "cut: --parity with --disks needs a FILE: the recovery pieces of standard "
                    "input are coded from its data pieces once it has ended, and those disks "
                    "are gone by then");
    }
    return true;
}

/// A paste reads one directory, a list of them or disks; from disks into a file.
bool complete_paste(Parse& p) {
    const CliArgs& a = p.result.args;
    if (p.from_named && a.from.empty()) {
        return fail(p, "paste: --from needs a DIR where pieces are");
    }
    if (!a.from.empty() && a.disks) {
        return fail(p, "paste: --from and --disks exclude each other");
    }
    // Pieces that arrive in any order must be written at their own places, which a stream cannot
    // offer, so "-o -" is refused like no -o.
    if (a.disks && (!a.output_given || a.output == "-")) {
        return fail(p, "paste: --disks needs -o OUTPUT, a file: the disks may come in any order");
    }
    return true;
}

/// The operand and the options the command needs.
bool complete(Parse& p) {
    CliArgs& a = p.result.args;
    const std::string name = command_name(a.command);
    const std::string_view what = a.command == Command::Cut ? "FILE" : "PIECE";
    if (p.operands.empty()) {
        return fail(p, name + ": missing " + std::string(what));
    }
    // The second operand is quoted because it is the first word that does not fit.
    if (p.operands.size() > 1) {
        return fail(p, name + ": one " + std::string(what) + " only, not also '" +
                           std::string(p.operands[1]) + "'");
    }
    a.file = std::string(p.operands.front());
    if (a.command == Command::Cut) {
        return complete_cut(p);
    }
    if (a.command == Command::Paste) {
        return complete_paste(p);
    }
    return true;
}

}  // namespace

// A failure shows as a non-empty error in the result; the other fields may then be half filled and
// should not be used.
ParsedArgs parse_args(const std::vector<std::string_view>& words) {
    Parse p(words);
    if (words.size() < 2) {
        p.result.error = "missing command";
        return p.result;
    }
    // The index is moved on before the call, so while a word is handled p.next already points at
    // the one after it, where option_value looks.
    if (!command(p, words[p.next++])) {
        return p.result;
    }
    while (p.next < words.size()) {
        if (!word(p, words[p.next++])) {
            return p.result;
        }
        const Command c = p.result.args.command;
        if (c == Command::Help || c == Command::Version) {
            return p.result;
        }
    }
    const Command c = p.result.args.command;
    if (c != Command::Help && c != Command::Version) {
        // The returned bool can be dropped, since a failed check has already left its text in the
        // result.
        complete(p);
    }
    return p.result;
}

}  // namespace tandrel::cli
