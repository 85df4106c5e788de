// libFuzzer target for the gateway envelope: any reply text is opened as the HTTP kit opens a gateway
// reply (parsed, then its "data" decrypted and parsed when "err_code" reads "0"), and the raw bytes go
// through the decryption alone. Thrown errors are how a bad reply fails; crashes and leaks are findings.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/net/CryptoAES.h"
#include "framework/net/HttpKit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        CryptoAES::Decrypt(text);
    } catch (const std::exception&) {
    }
    HttpKit::Json reply = HttpKit::Json::parse(text, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) return 0;
    try {
        HttpKit::DecryptData(reply);
        if (HttpKit::ErrCode(reply) == "0" && reply["data"].is_object())
            reply["data"].value("jwt_token", std::string());
    } catch (const std::exception&) {
    }
    return 0;
}
