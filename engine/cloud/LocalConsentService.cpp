/*
 * Settles whether ads may be personalised and keeps that one answer in memory and in a JSON file.
 * RequestConsent loads the stored answer, queues the caller's callback in _waiting and takes one
 * of three routes: the stored answer, the preset from the settings, or a dialog whose buttons
 * ReadTaps watches. A new answer goes through Store, and Finish then empties the queue; a dialog
 * that cannot be created empties it with Unknown instead.
 */
#include "engine/cloud/LocalConsentService.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/TemplateLoader.h"
#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/ServiceScreenTaps.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {
constexpr const char* kLog = "[Consent] ";

int64_t NowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
} // namespace

LocalConsentService& LocalConsentService::Instance() {
    static LocalConsentService s;
    return s;
}

// Runs lazily from the const queries, which is why the fields it fills are mutable. The result is
// kept per path, so a changed data folder causes a new read while repeated calls cost only a
// comparison.
void LocalConsentService::Load() const {
    const std::string path = cloud::DataFile(StoreFile);
    if (_loaded && _loadedFrom == path) return;
    _loaded = true;
    _loadedFrom = path;
    // Cleared before reading, so a missing or unreadable file counts as unanswered and nothing
    // carries over from an earlier path.
    _answered = _accepted = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, a syntax error gives a discarded value, which the next test
    // handles together with a missing or non-boolean "accepted".
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("accepted") || !j["accepted"].is_boolean()) {
        Debug::LogWarning(std::string(kLog) + "unreadable answer in " + path + "; the player is asked again");
        return;
    }
    _answered = true;
    _accepted = j["accepted"].get<bool>();
}

bool LocalConsentService::HasAnswer() const {
    Load();
    return _answered;
}

bool LocalConsentService::CanPersonalizeAds() const {
    Load();
    return _answered && _accepted;
}

// Memory is set before the file, so a failed write still leaves the answer in force for this run.
// Load reads back only "accepted"; the other members are not used here.
void LocalConsentService::Store(bool accepted) {
    _answered = true;
    _accepted = accepted;
    nlohmann::json j = {{"accepted", accepted},
                        {"status", static_cast<int>(ConsentStatus::Obtained)},
                        {"answered_at", NowSeconds()}};
    const std::string path = cloud::DataFile(StoreFile);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!AtomicFile::Write(path, j.dump(1)))
        Debug::LogWarning(std::string(kLog) + "the answer could not be stored; it holds for this run");
    cloud::AppendJsonLine(
        cloud::DataFile(EventsFile),
        nlohmann::json{{"event", "answer"}, {"accepted", accepted}, {"time", NowSeconds()}});
}

void LocalConsentService::RequestConsent(const ConsentRequest& request, std::function<void(int)> done) {
    Load();
    Debug::Log(std::string(kLog) + "request: device " +
               (request.deviceId.empty() ? "none" : cloud::MaskId(request.deviceId)) + ", geography " +
               std::to_string(request.debugGeography) + ", rule \"" + request.regionalRule +
               "\", country check " + (request.countryCheck ? "on" : "off"));
    cloud::AppendJsonLine(cloud::DataFile(EventsFile), nlohmann::json{{"event", "request"},
                                                                      {"answered", _answered},
                                                                      {"rule", request.regionalRule},
                                                                      {"country_check", request.countryCheck},
                                                                      {"time", NowSeconds()}});
    // Queued before a route is chosen, because each route ends by emptying _waiting.
    _waiting.push_back(std::move(done));
    if (_answered) {
        cloud::Later([this] { Finish(); });
        return;
    }
    const std::string preset = AppConfig::GetString("consent.answer", "");
    if (preset == "accept" || preset == "deny") {
        cloud::Later(
            [this, preset] {
                // Two requests made within the delay schedule two calls. The first stores the
                // answer and serves both callbacks; the second finds _answered set and an empty
                // queue.
                if (!_answered) Store(preset == "accept");
                Finish();
            },
            AppConfig::GetDouble("consent.delaySeconds", DefaultDelaySeconds));
        return;
    }
    if (!preset.empty())
        Debug::LogWarning(std::string(kLog) + "consent.answer \"" + preset + "\" is neither accept nor deny");
    if (_dialog) return; // already asking: this request waits for the same answer
    const std::string address = AppConfig::GetString("consent.dialogTemplate", DefaultDialogTemplate);
    cloud::Later([this, address] {
        // Several requests can pass the check above before the first scheduled call runs. The
        // later calls stop here, and their callbacks wait for the dialog already open.
        if (_answered || _dialog) return;
        GameObject* dialog = TemplateLoader::Instantiate(address);
        if (!dialog) {
            // Nothing could be asked: the step ends unanswered and advertisements stay non-personalised.
            Debug::LogError(std::string(kLog) + "no dialog template " + address);
            std::vector<std::function<void(int)>> waiting;
            // Swapped out first, so a callback that requests consent again adds to a fresh queue
            // and not to the one being walked.
            waiting.swap(_waiting);
            for (auto& w : waiting)
                if (w) w(static_cast<int>(ConsentStatus::Unknown));
            return;
        }
        GameObject::DontDestroyOnLoad(dialog);
        _dialog = dialog;
        // The dialog takes its own taps, whatever the game's input module lets through meanwhile.
        if (_hooks.BeginInstall())
            _hooks.Keep(Engine::Instance().AddSystem(
                FramePhase::Update, [] { Instance().ReadTaps(); }, 61));
    });
}

// The paths must match the children of the dialog template. If both buttons were tapped in one
// frame, accept wins.
void LocalConsentService::ReadTaps() {
    GameObject* dialog = _dialog.Get();
    if (!dialog) return;
    if (TappedThisFrame(dialog, "panel/btn_accept"))
        Answer(true);
    else if (TappedThisFrame(dialog, "panel/btn_deny"))
        Answer(false);
}

// Does nothing without a dialog, so a repeated tap cannot answer twice. The reference is cleared
// before Finish, so callbacks already see no dialog.
void LocalConsentService::Answer(bool accepted) {
    if (!_dialog) return;
    if (GameObject* d = _dialog.Get()) Object::Destroy(d);
    _dialog = Ref<GameObject>{};
    if (!_answered) Store(accepted);
    Finish();
}

// Reports Obtained for a refusal as well: the status says that an answer exists, and
// CanPersonalizeAds says which one.
void LocalConsentService::Finish() {
    std::vector<std::function<void(int)>> waiting;
    waiting.swap(_waiting);
    for (auto& w : waiting)
        if (w) w(static_cast<int>(ConsentStatus::Obtained));
}

// Waiting callbacks are dropped without being called. Clearing _loaded makes the next query read
// the file again.
void LocalConsentService::Reset() {
    if (GameObject* d = _dialog.Get()) Object::DestroyImmediate(d);
    _dialog = Ref<GameObject>{};
    _waiting.clear();
    _loaded = false;
}

} // namespace engine
