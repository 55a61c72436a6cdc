// Texts of the dialogue in a form that messages and test sources can show.
#include <cstdio>

#include "plaintext.h"

std::string cnotation(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x\"\"", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}
