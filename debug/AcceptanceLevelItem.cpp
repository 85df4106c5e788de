/*
 * Fills a list cell from a review entry and turns a tap on it into a level start. InitItem stores
 * the entry that OnLevelItemClick later reads; the tap checks the id, gets a download task and
 * looks for its saved file. A saved bundle plays at once, otherwise the progress popup receives a
 * callback that plays it. Both routes lead to PlayReviewLevel, which joins the level record with
 * the bundle path.
 */
#include "debug/AcceptanceLevelItem.h"

#include <charconv>

#include "delivery/DownloadUtil.h"
#include "delivery/FileUtil.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/web/UrlEscape.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/GameConst.h"
#include "game/data/MainDBItemConfig.h"
#include "game/data/PlatformUtil.h"
#include "game/level/RadaVevLevelController.h"
#include "game/screens/popups/DownloadProgressTipView.h"

// The quoted names are the keys of the serialized fields, so they must stay in step with the
// prefab data even if a member is renamed.
VT_REGISTER_COMPONENT(AcceptanceLevelItem, [](engine::FieldReader& r, AcceptanceLevelItem& c) {
    r.ReadRef("id", c.id);
    r.ReadRef("treasureNum", c.treasureNum);
    r.ReadRef("treasureTypeNum", c.treasureTypeNum);
    r.ReadRef("assetState", c.assetState);
    r.ReadRef("size", c.size);
    r.ReadRef("btnItem", c.btnItem);
})

namespace {
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

void PlayReviewLevel(const AcceptanceDBItemConfig& data, const std::string& path) {
    RadaVevLevelController::Instance()
        .LoadTinyLevel(AcceptanceLevelItem::LevelRecord(data), path, false, false, true)
        .Forget();
}
} // namespace

std::string AcceptanceLevelItem::ShortNumber(float value) {
    char buf[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same float,
    // where to_string would turn 2.5 into "2.500000". It adds no terminating zero, so the string
    // is built up to end.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

// Points a cloned cell's references at its own children. Without this, InitItem on the clone would
// write into the cell it was copied from. A new reference member has to be remapped here too.
void AcceptanceLevelItem::OnCloned(const engine::CloneMap& map) {
    for (auto* text : {&id, &treasureNum, &treasureTypeNum, &assetState, &size})
        *text = map.Remap(*text);
    btnItem = map.Remap(btnItem);
}

void AcceptanceLevelItem::InitItem(const AcceptanceDBItemConfig& data) {
    _acceptanceDBItemConfig = data;
    SetText(id, "ID:" + data.id);
    SetText(treasureNum, "宝藏总数: " + std::to_string(data.treasure_num));
    SetText(treasureTypeNum, "宝藏种类数量: " + ShortNumber(data.treasure_type_num));
    SetText(assetState, "Android:" + data.android_state + ", iOS:" + data.ios_state);
    if (engine::Button* b = btnItem.Get()) {
        // A cell can be filled more than once; without this, one tap would start the level once
        // per fill.
        b->onClick.RemoveAllListeners();
        engine::Ref<AcceptanceLevelItem> self(this);
        b->onClick.AddListener([self] {
            if (AcceptanceLevelItem* item = self.Get()) item->OnLevelItemClick();
        });
    }
}

std::shared_ptr<DownloadTask> AcceptanceLevelItem::DownloadRecord(const AcceptanceDBItemConfig& data) {
    if (auto queued = DownloadUtil::GetTask(data.id)) return queued;
    const std::string platform = PlatformUtil::GetPlatformName();
    // Any platform name other than "iOS" takes the Android generation. On iOS, id "l7" with
    // generation "12" gives a path ending in "/level-assets/iOS/l7.bundle?generation=12".
    const std::string& generation = platform == "iOS" ? data.i_g : data.a_g;
    std::string url = GameConst::Value_CDN() + "/level-assets/" + engine::UrlEscape::Component(platform) +
                      "/" + engine::UrlEscape::Component(data.id) +
                      ".bundle?generation=" + engine::UrlEscape::Component(generation);
    return std::make_shared<DownloadTask>(url, TaskModule::MainLevelBundle, data.id, Suffix::Bundle);
}

std::shared_ptr<MainDBItemConfig> AcceptanceLevelItem::LevelRecord(const AcceptanceDBItemConfig& data) {
    auto record = std::make_shared<MainDBItemConfig>();
    record->id = data.id;
    record->a_g = data.a_g;
    record->i_g = data.i_g;
    record->level_play_type = LevelPlayType::AllDisplay;
    // The parameter is text: 16 treasures become "16", so the number shown equals the total.
    record->level_type_param = std::to_string(data.treasure_num);
    record->time = 0;
    record->life = 0;
    return record;
}

void AcceptanceLevelItem::OnLevelItemClick() {
    const AcceptanceDBItemConfig data = _acceptanceDBItemConfig;
    // The entry came from the server: its id becomes a file name and part of an address.
    if (!FirebaseServerHelper::IsSafeName(data.id)) {
        LogKit::E("AcceptanceLevelItem: level id \"" + FirebaseServerHelper::LogText(data.id) +
                  "\" is not a safe name");
        return;
    }
    std::shared_ptr<DownloadTask> record = DownloadRecord(data);
    // The save path comes from the task, so the task is needed even when nothing is downloaded; a
    // new one is queued only by AddTask below.
    if (FileUtil::Exists(record->SavePath())) {
        PlayReviewLevel(data, record->SavePath());
        return;
    }
    // Captures the entry by value and not the cell, so the right level plays even if the cell is
    // refilled or destroyed during the download.
    std::function<void(std::string)> onSaved = [data](std::string path) { PlayReviewLevel(data, path); };
    // The popup opens before the task is queued, so it already has the record and callback when
    // the download starts.
    if (UIKit* ui = App::UI()) ui->OpenSync<DownloadProgressTipView>({record, onSaved});
    DownloadUtil::AddTask(record, true);
}
