/*
 * Writes the text of a checksum file and reads it back. checksum_text puts the comment lines
 * first, then a line for each piece, with names escaped. parse_checksum splits the text and hands
 * each line that is not empty to comment or sum_line, which fill the same ChecksumFile.
 * checksum_text_bound measures a text made by checksum_text itself, so a change of format carries
 * over to the bound.
 */
#include "pieces/checksumfile.h"

#include "pieces/piecesuffix.h"
#include "pieces/version.h"

namespace tandrel::pieces {

namespace {

/// A name as sha256sum writes it: backslash and newline escaped. A line with
/// an escaped name begins with a backslash.
bool escaped(std::string_view name, std::string& out) {
    bool changed = false;
    out.clear();
    for (char c : name) {
        if (c == '\\' || c == '\n') {
            out += c == '\\' ? "\\\\" : "\\n";
            changed = true;
        } else {
            out += c;
        }
    }
    return changed;
}

/// The name of an escaped text; false for a backslash that escapes nothing.
bool unescaped(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // The size test comes first, so a backslash at the very end is refused before anything
        // past it is read. Each pair is consumed whole: two backslashes followed by n give a
        // backslash and an n, not a newline.
        if (++i == text.size() || (text[i] != '\\' && text[i] != 'n')) {
            return false;
        }
        out += text[i] == 'n' ? '\n' : '\\';
    }
    return true;
}

bool is_hash(std::string_view text) {
    return text.size() == 64 &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool number(std::string_view text, std::int64_t& value) {
    // At most 18 digits keeps the value below 10^18, so stoll cannot overflow and throw. A sign is
    // refused, so a size read here is never negative.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != text.npos) {
        return false;
    }
    value = std::stoll(std::string(text));
    return true;
}

/// A comment line "# key: value"; other comments are skipped.
bool comment(std::string_view line, ChecksumFile& sums) {
    const std::size_t colon = line.find(": ");
    // The key starts after two characters, and a colon before that would make colon - 2 wrap.
    // Lines without a key are accepted, as is the heading line, whose key matches nothing below.
    if (colon == std::string_view::npos || colon < 2) {
        return true;
    }
    const std::string_view key = line.substr(2, colon - 2);
    const std::string_view value = line.substr(colon + 2);
    if (key == "name") {
        return unescaped(value, sums.name);
    }
    if (key == "size") {
        return number(value, sums.size);
    }
    if (key == "sha256") {
        sums.hash = std::string(value);
        return is_hash(value);
    }
    if (key == "piece data") {
        return number(value, sums.piece_data);
    }
    return true;
}

/// A line "HASH  NAME", or "\HASH  NAME" with an escaped name.
bool sum_line(std::string_view line, ChecksumFile& sums) {
    const bool escapes = !line.empty() && line.front() == '\\';
    if (escapes) {
        line.remove_prefix(1);
    }
    // 67 is 64 hash digits, two spaces and at least one character of name; testing it first keeps
    // the substr calls in range.
    if (line.size() < 67 || !is_hash(line.substr(0, 64)) || line.substr(64, 2) != "  ") {
        return false;
    }
    PieceSum sum;
    sum.hash = std::string(line.substr(0, 64));
    if (escapes) {
        if (!unescaped(line.substr(66), sum.name)) {
            return false;
        }
    } else {
        sum.name = std::string(line.substr(66));
    }
    sums.pieces.push_back(sum);
    return true;
}

}  // namespace

std::string checksum_name(std::string_view base) {
    return std::string(base) + ".sha256";
}

std::string checksum_text(const ChecksumFile& sums) {
    std::string name;
    escaped(sums.name, name);
    std::string text = std::string("# tandrel ") + ProgramVersion +
                       ": check the pieces with sha256sum -c in their directory\n";
    text += "# name: " + name + "\n";
    text += "# size: " + std::to_string(sums.size) + "\n";
    text += "# sha256: " + sums.hash + "\n";
    if (sums.piece_data >= 0) {
        // Pieces of sizes of their own (one a medium) state none.
        text += "# piece data: " + std::to_string(sums.piece_data) + "\n";
    }
    for (const PieceSum& sum : sums.pieces) {
        const bool changed = escaped(sum.name, name);
        text += (changed ? "\\" : "") + sum.hash + "  " + name + "\n";
    }
    return text;
}

std::int64_t checksum_text_bound(std::string_view name, std::int64_t size, std::string_view base,
                                 int count) {
    ChecksumFile sums;
    sums.name = std::string(name);
    sums.size = size;
    // Only lengths matter here: 64 zeros take the room of a real hash, and size has at least as
    // many digits as any smaller piece data.
    sums.hash = std::string(64, '0');
    sums.piece_data = size;
    for (int n = 1; n <= count; ++n) {
        sums.pieces.push_back({std::string(base) + piecesuffix(n), sums.hash});
    }
    return static_cast<std::int64_t>(checksum_text(sums).size());
}

bool parse_checksum(std::string_view text, ChecksumFile& sums, std::string& error) {
    sums = ChecksumFile();
    int line_number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a final newline the rest is the last line, and emptying text then ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // sha256sum -c takes lines ended by CR LF too.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Counted before empty lines are skipped, so the number in the error matches the line in
        // the file.
        ++line_number;
        if (line.empty()) {
            continue;
        }
        const bool ok = line.front() == '#' ? comment(line, sums) : sum_line(line, sums);
        if (!ok) {
            error = "line " + std::to_string(line_number) + ": not a checksum line";
            return false;
        }
    }
    return true;
}

std::string listed_hash(const ChecksumFile& sums, std::string_view name) {
    // The first match wins when a name is listed twice.
    for (const PieceSum& sum : sums.pieces) {
        if (sum.name == name) {
            return sum.hash;
        }
    }
    return {};
}

}  // namespace tandrel::pieces
