// Output of the program as it would read, escape sequences taken out.
#include <algorithm>

#include "plaintext.h"

#include "plainappend.h"

namespace {

constexpr char Esc = '\x1b';
/// What the scanners below give for a sequence that the output has not finished.
constexpr std::size_t Unfinished = std::string_view::npos;

/// Index just past a string terminator (BEL or ESC \) at or after `i`.
std::size_t afterstring(std::string_view raw, std::size_t i) {
    for (; i < raw.size(); ++i) {
        if (raw[i] == '\a') {
            return i + 1;
        }
        if (raw[i] == Esc && i + 1 < raw.size() && raw[i + 1] == '\\') {
            return i + 2;
        }
    }
    return Unfinished;
}

/// Index just past the final byte of a CSI sequence whose parameters start at `i`.
std::size_t aftercsi(std::string_view raw, std::size_t i) {
    while (i < raw.size() && (raw[i] < 0x40 || raw[i] > 0x7e)) {
        ++i;
    }
    return i < raw.size() ? i + 1 : Unfinished;
}

/// Index just past `i` intermediate bytes (space to '/') and one final byte.
std::size_t afterfinal(std::string_view raw, std::size_t i) {
    while (i < raw.size() && raw[i] >= 0x20 && raw[i] <= 0x2f) {
        ++i;
    }
    return i < raw.size() ? i + 1 : Unfinished;
}

/// Index just past the escape sequence that starts with the ESC at `i`.
std::size_t afterescape(std::string_view raw, std::size_t i) {
    if (++i >= raw.size()) {
        return Unfinished;
    }
    const char kind = raw[i];
    if (kind < 0x20 || kind == 0x7f) {
        return i;  // a lone ESC (an echoed key) before a control or another ESC
    }
    switch (kind) {
        case '[':
            return aftercsi(raw, i + 1);
        case ']':
        case 'P':
        case 'X':
        case '^':
        case '_':
            return afterstring(raw, i + 1);
        case 'O':
        case 'N':
            return i + 1 < raw.size() ? i + 2 : Unfinished;
        default:
            return afterfinal(raw, i);  // ESC ( B, ESC 7, ESC = ...
    }
}

}  // namespace

std::size_t plainappend(std::string_view raw, std::string& plain) {
    std::size_t i = 0;
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == Esc) {
            const std::size_t next = afterescape(raw, i);
            if (next == Unfinished) {
                break;
            }
            i = next;
        } else if (c == '\r') {
            if (i + 1 == raw.size()) {
                break;  // an LF may follow
            }
            const bool crlf = raw[i + 1] == '\n';
            plain += crlf ? '\n' : '\r';
            i += crlf ? 2 : 1;
        } else {
            if (c != '\a') {
                plain += c;
            }
            ++i;
        }
    }
    return i;
}

std::string plaintext(std::string_view raw) {
    std::string plain;
    plain.reserve(raw.size());
    const std::size_t done = plainappend(raw, plain);
    // The end of the output as it stands: a CR is kept, an unfinished sequence dropped.
    if (done < raw.size() && raw[done] == '\r') {
        plain += '\r';
    }
    return plain;
}

int occurrences(std::string_view all, std::string_view text) {
    int count = 0;
    for (auto at = all.find(text); at != std::string_view::npos; at = all.find(text, at + 1)) {
        ++count;
    }
    return count;
}
