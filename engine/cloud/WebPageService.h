// Web pages, the store's rating prompt and mail, handed to the platform's open-URL (an argument
// vector, never a shell). Pages and the store open only at https addresses; mail goes as a mailto
// address with its subject and body percent-encoded. `LocalWebPageService` also records every
// opening as a JSON line {time, kind: "page"|"rating"|"mail", url} in "Web/opened.jsonl" when the
// run is headless. A rating request while one runs (`RatingSeconds` of game time) is ignored.
#pragma once
#include <memory>
#include <string>

#include "engine/cloud/CloudCommon.h"

namespace engine {

class IWebPageService {
public:
    virtual ~IWebPageService() = default;
    // False (and logged) for an address that is not https or that the platform refused.
    virtual bool OpenPage(const std::string& url) = 0;
    virtual bool RequestStoreRating(const std::string& storeUrl) = 0;
    virtual bool SendMail(const std::string& to, const std::string& subject, const std::string& body) = 0;
};

class LocalWebPageService : public IWebPageService {
public:
    ~LocalWebPageService() override { *_alive = false; }
    bool OpenPage(const std::string& url) override;
    bool RequestStoreRating(const std::string& storeUrl) override;
    bool SendMail(const std::string& to, const std::string& subject, const std::string& body) override;

    static constexpr double RatingSeconds = 2.0;
    static std::string RecordFile() { return cloud::DataFile("Web/opened.jsonl"); }
    static bool IsHttps(const std::string& url);
    static std::string MailUrl(const std::string& to, const std::string& subject, const std::string& body);

private:
    bool Open(const char* kind, const std::string& url);
    bool _ratingRunning = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace engine
