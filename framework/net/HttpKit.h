// The framework's HTTP client over the engine's web requests: GET and POST with default headers,
// query parameters and a JSON body, giving the finished request, its text, its bytes or a parsed
// JSON object; plus the encrypted envelope the game server speaks (see Gateway). Certificates and
// host names are always checked. The game's own downloads do not go through here.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/Task.h"
#include "engine/web/WebRequest.h"

class HttpKit {
public:
    // Ordered name/value pairs: queries, headers and post maps keep the caller's order.
    using StringMap = std::vector<std::pair<std::string, std::string>>;
    using Json = nlohmann::ordered_json;
    using Request = std::shared_ptr<engine::WebRequest>;

    static constexpr int GetTimeoutSeconds = 30;

    void AddHeader(const std::string& key, const std::string& value);
    void RemoveHeader(const std::string& key);
    const StringMap& DefaultHeaders() const { return _defaultHeaders; }

    // Keys and values percent-encoded; joined after "?" or, when the address has a query, after "&".
    static std::string UrlAppendParams(const std::string& url, const std::optional<StringMap>& queryDict);

    // The finished request whatever its result (failures are logged); none when it could not be made.
    engine::Task<Request> Get(std::string url, std::optional<StringMap> queryDict = std::nullopt,
                              std::optional<StringMap> headers = std::nullopt);
    engine::Task<std::optional<std::string>> GetString(std::string url,
                                                       std::optional<StringMap> queryDict = std::nullopt,
                                                       std::optional<StringMap> headers = std::nullopt);
    engine::Task<std::optional<std::vector<uint8_t>>>
    GetBinary(std::string url, std::optional<StringMap> queryDict = std::nullopt,
              std::optional<StringMap> headers = std::nullopt);
    // Fails ("GetJson <url> failed") on no reply, and with the JSON library's error on text that is
    // not a JSON object.
    engine::Task<Json> GetJson(std::string url, std::optional<StringMap> queryDict = std::nullopt,
                               std::optional<StringMap> headers = std::nullopt);

    // The body is the JSON object of the post map's pairs (all strings); no time-out.
    engine::Task<Request> Post(std::string url, StringMap postData,
                               std::optional<StringMap> headers = std::nullopt);
    engine::Task<std::optional<std::string>> PostString(std::string url, StringMap postData,
                                                        std::optional<StringMap> headers = std::nullopt);
    engine::Task<std::optional<std::vector<uint8_t>>>
    PostBinary(std::string url, StringMap postData, std::optional<StringMap> headers = std::nullopt);
    engine::Task<Json> PostJson(std::string url, StringMap postData,
                                std::optional<StringMap> headers = std::nullopt);

    // The envelope: a reply whose "err_code" reads "0" (number or text) has its Base64 "data"
    // decrypted and parsed in place; any other reply comes back as it came. A payload that does not
    // decrypt or parse fails the operation. The decrypted text is never logged.
    engine::Task<Json> GetJsonWithDecrypto(std::string url, std::optional<StringMap> queryDict = std::nullopt,
                                           std::optional<StringMap> headers = std::nullopt);
    // Posts {"data": Base64(AES(JSON of postData))}; a none map posts an empty object.
    engine::Task<Json> PostJsonWithDecrypto(std::string url, std::optional<StringMap> postData,
                                            std::optional<StringMap> headers = std::nullopt);

    // "err_code" as text: the number 0 and the string "0" both read "0"; absent reads "".
    static std::string ErrCode(const Json& reply);
    // Opens a reply's envelope in place (the step of the two operations above); throws when a
    // successful reply's "data" is missing, does not decrypt or does not parse.
    static void DecryptData(Json& reply);

private:
    void ApplyHeaders(engine::WebRequest& request, const std::optional<StringMap>& headers) const;
    engine::Task<Request> Send(Request request, std::string logUrl);

    StringMap _defaultHeaders;
};
