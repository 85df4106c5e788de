/*
 * Computes SHA-256 through OpenSSL and returns it as lowercase hex. Bytes in memory are hashed in
 * one call, while a file is fed block by block into a digest context; both results go through the
 * same hex writer. The form check accepts exactly the shape that writer gives a SHA-256 digest.
 */
#include "engine/crypto/Sha256.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

using DigestCtx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// The high half of a byte comes first, so 0xAF becomes "af" and n bytes give 2n characters.
std::string ToHex(const unsigned char* d, unsigned n) {
    static const char* digits = "0123456789abcdef";
    std::string out(n * 2, '0');
    for (unsigned i = 0; i < n; ++i) {
        out[2 * i] = digits[d[i] >> 4];
        out[2 * i + 1] = digits[d[i] & 15];
    }
    return out;
}

} // namespace

std::string Sha256::Hex(std::string_view bytes) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_sha256(), nullptr);
    return ToHex(d, n);
}

std::optional<std::string> Sha256::HexOfFile(const std::string& path, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    DigestCtx ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1;
    std::vector<unsigned char> buf(1 << 20);
    while (ok) {
        ssize_t r = ::read(fd, buf.data(), buf.size());
        // A signal can interrupt read before any data arrives; that is no failure, so the read is
        // tried again.
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
            ok = false;
            break;
        }
        if (r == 0) break;
        ok = EVP_DigestUpdate(ctx.get(), buf.data(), static_cast<size_t>(r)) == 1;
    }
    ::close(fd);
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    // The descriptor is already closed here, whichever way the loop ended. A failed read has left
    // its own message, so the general one goes in only while the string is empty.
    if (!ok || EVP_DigestFinal_ex(ctx.get(), d, &n) != 1) {
        if (error && error->empty()) *error = "cannot hash " + path;
        return std::nullopt;
    }
    return ToHex(d, n);
}

bool Sha256::IsHex(std::string_view s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

} // namespace engine
