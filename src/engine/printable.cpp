/*
 * Escapes the unprintable bytes of a string as two hex digits each.
 */
#include "engine/printable.hpp"

namespace sw {

std::string printable(std::string_view bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        // As a signed char, a byte from 0x80 up would index hex negatively.
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7f) {
            out += ch;
        } else {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

}  // namespace sw
