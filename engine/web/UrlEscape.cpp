/*
 * Percent-encodes a string byte by byte, copying unreserved characters and spelling out the rest
 * in hex.
 */
#include "engine/web/UrlEscape.h"

namespace engine {

std::string UrlEscape::Component(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Worst case: every byte turns into three characters, so the appends never reallocate.
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // High four bits first, then the low four: '/' is 0x2F and gives %2F.
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

} // namespace engine
