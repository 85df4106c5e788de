// SHA-256 over OpenSSL, as lowercase hex: the content hash a package manifest gives each bundle, so
// a downloaded file is checked before it is used. It streams files, so a large one is not held whole.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
public:
    static std::string Hex(std::string_view bytes);
    // None when the file cannot be read (`error` says why).
    static std::optional<std::string> HexOfFile(const std::string& path, std::string* error = nullptr);
    // 64 lowercase hex digits.
    static bool IsHex(std::string_view s);
};

} // namespace engine
