#include "platform/console/keydecode.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/console/console.h"

namespace tandrel::platform {

namespace {

constexpr char Esc = '\x1b';
/// A sequence longer than this without its final byte is garbage.
constexpr std::size_t MaxSequence = 32;

/// Final letters of CSI and SS3 sequences (xterm, normal and application
/// cursor mode, with or without modifier parameters).
constexpr std::array<std::pair<char, int>, 10> LetterKeys{{
    {'A', ScanUp},
    {'B', ScanDown},
    {'C', ScanRight},
    {'D', ScanLeft},
    {'H', ScanHome},
    {'F', ScanEnd},
    {'P', ScanF1},
    {'Q', ScanF1 + 1},
    {'R', ScanF1 + 2},
    {'S', ScanF1 + 3},
}};

/// The number of a CSI number '~' sequence (VT220 style keys).
constexpr std::array<std::pair<int, int>, 20> TildeKeys{{
    {1, ScanHome},    {2, ScanInsert},  {3, ScanDelete},  {4, ScanEnd},     {5, ScanPgUp},
    {6, ScanPgDn},    {7, ScanHome},    {8, ScanEnd},     {11, ScanF1},     {12, ScanF1 + 1},
    {13, ScanF1 + 2}, {14, ScanF1 + 3}, {15, ScanF1 + 4}, {17, ScanF1 + 5}, {18, ScanF1 + 6},
    {19, ScanF1 + 7}, {20, ScanF1 + 8}, {21, ScanF10},    {23, ScanF11},    {24, ScanF12},
}};

template <typename Table, typename Probe>
std::optional<int> lookup(const Table& table, Probe probe) {
    for (const auto& [from, to] : table) {
        if (from == probe) {
            return to;
        }
    }
    return std::nullopt;
}

KeyDecode key(int code, std::size_t used) {
    return {KeyDecode::Key, code, false, used};
}
KeyDecode extended(int code, std::size_t used) {
    return {KeyDecode::Key, code, true, used};
}
KeyDecode drop(std::size_t used) {
    return {KeyDecode::Drop, 0, false, used};
}

/// A prefix of a sequence with nothing more to come is the ESC key itself;
/// the bytes after it are keys of their own.
KeyDecode incomplete(bool settled) {
    return settled ? key(KeyEsc, 1) : KeyDecode{KeyDecode::NeedMore, 0, false, 0};
}

bool is_param(unsigned char c) {
    return c >= 0x30 && c <= 0x3F;
}
bool is_intermediate(unsigned char c) {
    return c >= 0x20 && c <= 0x2F;
}
bool is_final(unsigned char c) {
    return c >= 0x40 && c <= 0x7E;
}

/// The first number of the parameters ("15;2" gives 15), -1 if there is none
/// or the parameters are not plain numbers.
int first_number(std::string_view params) {
    int number = -1;
    for (char c : params) {
        if (c == ';') {
            break;
        }
        if (c < '0' || c > '9') {
            return -1;
        }
        number = (number < 0 ? 0 : number * 10) + (c - '0');
        if (number > 1000) {
            return -1;
        }
    }
    return number;
}

/// The key a complete sequence stands for; nothing for an unknown one.
std::optional<int> sequence_key(std::string_view params, char final) {
    if (!params.empty() && params.front() >= '<') {
        return std::nullopt;  // private parameters: mouse and report sequences
    }
    if (final == '~') {
        return lookup(TildeKeys, first_number(params));
    }
    return lookup(LetterKeys, final);
}

/// A sequence from its introducer ("ESC [" or "ESC O", `start` bytes):
/// parameters, intermediates, then one final byte.
KeyDecode introduced(std::string_view bytes, std::size_t start, bool settled) {
    std::size_t i = start;
    while (i < bytes.size() && is_param(bytes[i])) {
        ++i;
    }
    std::size_t paramsend = i;
    while (i < bytes.size() && is_intermediate(bytes[i])) {
        ++i;
    }
    if (i > MaxSequence) {
        return drop(i);
    }
    if (i == bytes.size()) {
        return incomplete(settled);
    }
    if (!is_final(bytes[i])) {
        return drop(i);  // broken off: the odd byte is a key of its own
    }
    std::optional<int> scan = paramsend == i
                                  ? sequence_key(bytes.substr(start, paramsend - start), bytes[i])
                                  : std::nullopt;
    return scan ? extended(*scan, i + 1) : drop(i + 1);
}

/// The Linux console's function keys F1..F5: "ESC [ [ A" .. "ESC [ [ E".
KeyDecode linux_function(std::string_view bytes, bool settled) {
    if (bytes.size() < 4) {
        return incomplete(settled);
    }
    char c = bytes[3];
    if (c >= 'A' && c <= 'E') {
        return extended(ScanF1 + (c - 'A'), 4);
    }
    return drop(c >= 0x20 && c <= 0x7E ? 4 : 3);
}

KeyDecode escape(std::string_view bytes, bool settled) {
    if (bytes.size() < 2) {
        return incomplete(settled);
    }
    if (bytes[1] == 'O') {
        return introduced(bytes, 2, settled);
    }
    if (bytes[1] != '[') {
        return key(KeyEsc, 1);
    }
    if (bytes.size() > 2 && bytes[2] == '[') {
        return linux_function(bytes, settled);
    }
    return introduced(bytes, 2, settled);
}

}  // namespace

KeyDecode decode_key(std::string_view bytes, bool settled, bool after_cr) {
    auto first = static_cast<unsigned char>(bytes.front());
    switch (first) {
        case Esc:
            return escape(bytes, settled);
        case '\n':
            return after_cr ? drop(1) : key(KeyEnter, 1);
        case '\r':
            return key(KeyEnter, 1);
        case 127:
        case 8:
            return key(KeyBackspace, 1);
        case 3:
            return {KeyDecode::Break, 0, false, 1};
        case 0:
            return drop(1);  // a zero would pose as the start of an extended key
        default:
            return key(first, 1);
    }
}

}  // namespace tandrel::platform
