/*
 * Turns the day's count of passed levels and the current chest's target into a bar, a fraction and
 * a sentence. Each refresh reads both values again, so nothing is cached here.
 */
#include "game/screens/home/ChestInfoWidget.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "game/data/ILUtil.h"
#include "game/data/MainDailyChestData.h"
#include "game/data/MainDailyChestRemoteConfig.h"
#include "game/data/RemoteConfig.h"

using namespace engine;

VT_REGISTER_COMPONENT(ChestInfoWidget, [](FieldReader& r, ChestInfoWidget& c) {
    r.ReadRef("sliderProgress", c._sliderProgress);
    r.ReadRef("txtProgress", c._txtProgress);
    r.ReadRef("txtTarget", c._txtTarget);
    r.ReadRef("imgChest", c._imgChest);
})

void ChestInfoWidget::RefreshWidget() {
    const MainDailyChestData& chest = MainDailyChestData::Instance();
    int target = RemoteConfig::GetConfig<MainDailyChestRemoteConfig>()->GetChestTargetPassLevel(
        chest.main_daily_chest_task_index);
    // Both numbers are integers, so the bar's division casts them first: 3 of 5 gives 0.6, where
    // integer division would give 0. The label then reads "3/5".
    int count = chest.pass_level_count;
    // A configuration without a positive target shows an empty bar rather than dividing by zero.
    if (Slider* s = _sliderProgress.Get())
        s->SetValue(target > 0 ? static_cast<float>(count) / static_cast<float>(target) : 0.f);
    if (Text* t = _txtProgress.Get()) t->SetText(std::to_string(count) + "/" + std::to_string(target));
    if (Text* t = _txtTarget.Get()) {
        if (target == 1) {
            t->SetText(ILUtil::Translate("daily_chest/1_desc"));
        } else {
            std::string text = ILUtil::Translate("daily_chest/desc");
            const std::string mark = "#0#";
            // Replaces every mark, so a translation may name the target more than once. The search
            // resumes where the number was just written; digits cannot form a new mark, so the
            // loop ends.
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
                text.replace(at, mark.size(), std::to_string(target));
            t->SetText(text);
        }
    }
}
