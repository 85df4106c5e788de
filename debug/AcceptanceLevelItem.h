// One cell of the acceptance list: a level under review with its id, treasure counts and review
// states. A tap plays it in the review mode, from its saved bundle when it has one, else after its
// download (the download popup shows the progress; a download already queued for it is reused).
#pragma once
#include <memory>
#include <string>

#include "debug/FirebaseServerHelper.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class DownloadTask;
class MainDBItemConfig;

class AcceptanceLevelItem : public engine::Behaviour {
    VT_COMPONENT(AcceptanceLevelItem)
public:
    engine::Ref<engine::Text> id;
    engine::Ref<engine::Text> treasureNum;
    engine::Ref<engine::Text> treasureTypeNum;
    engine::Ref<engine::Text> assetState;
    engine::Ref<engine::Text> size;
    engine::Ref<engine::Button> btnItem;

    void OnCloned(const engine::CloneMap& map) override;
    void InitItem(const AcceptanceDBItemConfig& data);
    void OnLevelItemClick();
    const AcceptanceDBItemConfig& Data() const { return _acceptanceDBItemConfig; }

    // A float in its shortest form: 12 reads "12", 2.5 reads "2.5".
    static std::string ShortNumber(float value);
    // The download record of an entry: the queued one with its id, else a new one from the CDN.
    static std::shared_ptr<DownloadTask> DownloadRecord(const AcceptanceDBItemConfig& data);
    // The level record the review plays: the entry's id and generations, every instance to find, no
    // time or miss limit.
    static std::shared_ptr<MainDBItemConfig> LevelRecord(const AcceptanceDBItemConfig& data);

private:
    AcceptanceDBItemConfig _acceptanceDBItemConfig;
};
