#include "framework/net/HttpKit.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>

#include "engine/web/UrlEscape.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/core/Utility.h"
#include "framework/net/CryptoAES.h"

namespace {

// The host builds the kit in its HTTP slot; it needs no tick and no teardown.
[[maybe_unused]] const bool kInstalled = [] {
    App::InstallKit<HttpKit>(AppKitSlot::Http, [](App&) { return std::make_unique<HttpKit>(); });
    return true;
}();

bool SameName(const std::string& a, const std::string& b) {
    // The size check must come first, because std::equal reads as many characters from b as a has.
    // The casts are needed since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Replaces the value in place when the name matches in any letter case, keeping the first spelling
// and position; otherwise appends. Setting "content-type" over "Content-type" therefore leaves one
// entry.
void Put(HttpKit::StringMap& map, const std::string& key, const std::string& value) {
    for (auto& [k, v] : map) {
        if (SameName(k, key)) {
            v = value;
            return;
        }
    }
    map.emplace_back(key, value);
}

std::string WithoutQuery(const std::string& url) {
    // Without a '?', find returns npos and substr keeps the whole address.
    return url.substr(0, url.find('?'));
}

// Every value is written as a JSON string. A key listed twice keeps its first position and takes
// the last value, and no pairs at all give {}.
std::string JsonOfPairs(const HttpKit::StringMap& pairs) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : pairs)
        j[k] = v;
    return Utility::Json::Serialize(j);
}

HttpKit::Json ParseObject(const std::string& text) {
    HttpKit::Json j = HttpKit::Json::parse(text);
    // Valid JSON such as [1] is refused too, because the callers look members up by name.
    if (!j.is_object()) throw std::runtime_error("HttpKit: the reply is not a JSON object");
    return j;
}

} // namespace

void HttpKit::AddHeader(const std::string& key, const std::string& value) {
    Put(_defaultHeaders, key, value);
}

void HttpKit::RemoveHeader(const std::string& key) {
    std::erase_if(_defaultHeaders, [&](const auto& kv) { return SameName(kv.first, key); });
}

std::string HttpKit::UrlAppendParams(const std::string& url, const std::optional<StringMap>& queryDict) {
    if (!queryDict || queryDict->empty()) return url;
    std::string items;
    for (const auto& [k, v] : *queryDict) {
        if (!items.empty()) items += '&';
        // Name and value are escaped separately, so an '&' or '=' inside them cannot be taken for
        // a separator.
        items += engine::UrlEscape::Component(k) + "=" + engine::UrlEscape::Component(v);
    }
    // Continues a query that is already there: "/list?a=1" with b=2 becomes "/list?a=1&b=2", while
    // "/list" becomes "/list?b=2".
    return url + (url.find('?') == std::string::npos ? "?" : "&") + items;
}

void HttpKit::ApplyHeaders(engine::WebRequest& request, const std::optional<StringMap>& headers) const {
    // Three layers in rising priority: this content type, the default headers, then those of the
    // call. They are merged before being set, so the request gets one value for each name.
    StringMap all{{"Content-type", "application/json"}};
    for (const auto& [k, v] : _defaultHeaders)
        Put(all, k, v);
    if (headers)
        for (const auto& [k, v] : *headers)
            Put(all, k, v);
    for (const auto& [k, v] : all)
        request.SetRequestHeader(k, v);
}

engine::Task<HttpKit::Request> HttpKit::Send(Request request, std::string logUrl) {
    Request done = co_await engine::WebRequest::SendAsync(request);
    if (!done) co_return nullptr;
    // A failed result is logged but still returned, so callers must test result() as well as null.
    if (done->result() != engine::WebResult::Success) LogKit::E(done->error());
    LogKit::I("Http: Receive==>" + logUrl + " ," + done->text());
    co_return done;
}

engine::Task<HttpKit::Request> HttpKit::Get(std::string url, std::optional<StringMap> queryDict,
                                            std::optional<StringMap> headers) {
    Request request;
    std::string full;
    // Building and sending are guarded separately, yet both end in a logged null, so a caller sees
    // no standard exception from either.
    try {
        full = UrlAppendParams(url, queryDict);
        request = engine::WebRequest::Get(full);
        ApplyHeaders(*request, headers);
        LogKit::I("Http: Send==>" + full);
        request->SetTimeout(GetTimeoutSeconds);
    } catch (const std::exception& e) {
        LogKit::E(e.what());
        co_return nullptr;
    }
    try {
        // The query part is left out of the address that the receive log shows.
        co_return co_await Send(request, WithoutQuery(full));
    } catch (const std::exception& e) {
        LogKit::E(e.what());
    }
    co_return nullptr;
}

engine::Task<HttpKit::Request> HttpKit::Post(std::string url, StringMap postData,
                                             std::optional<StringMap> headers) {
    Request request;
    try {
        // The body is built from the pairs even when there are none, so an empty list still posts
        // {}.
        std::string body = JsonOfPairs(postData);
        LogKit::I("Http: Send==>" + url + " ," + body);
        request = engine::WebRequest::Post(url, body, "application/json");
        ApplyHeaders(*request, headers);
    } catch (const std::exception& e) {
        LogKit::E(e.what());
        co_return nullptr;
    }
    try {
        co_return co_await Send(request, url);
    } catch (const std::exception& e) {
        LogKit::E(e.what());
    }
    co_return nullptr;
}

namespace {

// Folds a null request and an unsuccessful one into nullopt; a success with an empty body stays an
// empty string.
std::optional<std::string> TextOf(const HttpKit::Request& r) {
    if (!r || r->result() != engine::WebResult::Success) return std::nullopt;
    return r->text();
}

std::optional<std::vector<uint8_t>> BytesOf(const HttpKit::Request& r) {
    if (!r || r->result() != engine::WebResult::Success) return std::nullopt;
    return r->data();
}

} // namespace

engine::Task<std::optional<std::string>>
HttpKit::GetString(std::string url, std::optional<StringMap> queryDict, std::optional<StringMap> headers) {
    co_return TextOf(co_await Get(std::move(url), std::move(queryDict), std::move(headers)));
}

engine::Task<std::optional<std::vector<uint8_t>>>
HttpKit::GetBinary(std::string url, std::optional<StringMap> queryDict, std::optional<StringMap> headers) {
    co_return BytesOf(co_await Get(std::move(url), std::move(queryDict), std::move(headers)));
}

engine::Task<std::optional<std::string>> HttpKit::PostString(std::string url, StringMap postData,
                                                             std::optional<StringMap> headers) {
    co_return TextOf(co_await Post(std::move(url), std::move(postData), std::move(headers)));
}

engine::Task<std::optional<std::vector<uint8_t>>> HttpKit::PostBinary(std::string url, StringMap postData,
                                                                      std::optional<StringMap> headers) {
    co_return BytesOf(co_await Post(std::move(url), std::move(postData), std::move(headers)));
}

engine::Task<HttpKit::Json> HttpKit::GetJson(std::string url, std::optional<StringMap> queryDict,
                                             std::optional<StringMap> headers) {
    // url is copied, not moved, because the error text below needs it after the await.
    std::optional<std::string> text = co_await GetString(url, std::move(queryDict), std::move(headers));
    // An empty body counts as a failure here, although GetString reports it as a success.
    if (!text || text->empty()) throw std::runtime_error("GetJson " + url + " failed");
    co_return ParseObject(*text);
}

engine::Task<HttpKit::Json> HttpKit::PostJson(std::string url, StringMap postData,
                                              std::optional<StringMap> headers) {
    // As in GetJson, url is copied so that the error text can still name it.
    std::optional<std::string> text = co_await PostString(url, std::move(postData), std::move(headers));
    if (!text || text->empty()) throw std::runtime_error("PostJson " + url + " failed");
    co_return ParseObject(*text);
}

// Gives one text form for codes sent as a number or as a string: 0 and "0" both become "0".
// Strings are read directly because dump would keep their quotes. A missing or null code gives an
// empty text, which does not count as success.
std::string HttpKit::ErrCode(const Json& reply) {
    auto it = reply.find("err_code");
    if (it == reply.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

void HttpKit::DecryptData(Json& reply) {
    // With any other code the data member stays as it arrived, so callers must check ErrCode
    // before relying on it.
    if (ErrCode(reply) != "0") return;
    auto it = reply.find("data");
    if (it == reply.end() || !it->is_string())
        throw std::runtime_error("HttpKit: a successful reply carries no encrypted data");
    // The decrypted text must itself be JSON, or parse throws. The result takes the place of the
    // encrypted string under the same key.
    reply["data"] = Json::parse(CryptoAES::Decrypt(it->get<std::string>()));
}

engine::Task<HttpKit::Json> HttpKit::GetJsonWithDecrypto(std::string url, std::optional<StringMap> queryDict,
                                                         std::optional<StringMap> headers) {
    Json reply = co_await GetJson(std::move(url), std::move(queryDict), std::move(headers));
    DecryptData(reply);
    co_return reply;
}

engine::Task<HttpKit::Json> HttpKit::PostJsonWithDecrypto(std::string url, std::optional<StringMap> postData,
                                                          std::optional<StringMap> headers) {
    StringMap envelope;
    // The pairs travel as one encrypted string, {"data":"<Base64>"}. Without postData the envelope
    // stays empty and {} is posted, whereas an empty but present list is encrypted as {}.
    if (postData) envelope.emplace_back("data", CryptoAES::Encrypt(JsonOfPairs(*postData)));
    Json reply = co_await PostJson(std::move(url), std::move(envelope), std::move(headers));
    DecryptData(reply);
    co_return reply;
}
