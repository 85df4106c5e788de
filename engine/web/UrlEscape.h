// Percent-encoding of one URL component (a query key or value, a path segment, a mail field):
// everything but the unreserved letters, digits and "-._~" becomes %XX of its UTF-8 bytes, so the
// text can never add a separator, a scheme or a header to the address it is put in.
#pragma once
#include <string>

namespace engine {

class UrlEscape {
public:
    static std::string Component(const std::string& text);
};

} // namespace engine
