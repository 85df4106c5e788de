// The consent stand-in: the first request shows a consent dialog drawn with the UI (template named by
// "consent.dialogTemplate"), unless the setting "consent.answer" ("accept" or "deny") answers for the
// player after "consent.delaySeconds". The answer is asked once and stored in
// "Consent/consent.json" in the data folder; later requests report it without a dialog. Until the
// player accepts, advertisements may not be personalised. Requests and answers are appended to
// "Consent/consent_events.jsonl".
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/cloud/IConsentService.h"
#include "engine/core/EngineHooks.h"
#include "engine/core/GameObject.h"

namespace engine {

class GameObject;

class LocalConsentService : public IConsentService {
public:
    static LocalConsentService& Instance();
    static inline const std::string StoreFile = "Consent/consent.json";
    static inline const std::string EventsFile = "Consent/consent_events.jsonl";
    static inline const std::string DefaultDialogTemplate =
        "Assets/VantorelleGame/Bundles/Prefab/Services/ConsentDialog.prefab";
    static constexpr double DefaultDelaySeconds = 0.2;

    void RequestConsent(const ConsentRequest& request, std::function<void(int status)> done) override;
    bool CanPersonalizeAds() const override;
    bool HasAnswer() const override;

    // The dialog on screen, if any, and the player's answer (a tap on its buttons calls this).
    GameObject* Dialog() const { return _dialog.Get(); }
    void Answer(bool accepted);

    // Forgets the dialog and the callbacks waiting for it (not the stored answer).
    void Reset();

private:
    LocalConsentService() = default;
    void Load() const;
    void Store(bool accepted);
    void Finish();
    void ReadTaps();

    mutable bool _loaded = false;
    mutable bool _answered = false;
    mutable bool _accepted = false;
    mutable std::string _loadedFrom;
    std::vector<std::function<void(int)>> _waiting;
    Ref<GameObject> _dialog;
    EngineHooks _hooks;
};

} // namespace engine
