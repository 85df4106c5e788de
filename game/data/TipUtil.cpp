/*
 * Opens the toast view through the UI kit and finds it again later, logging the text when there is
 * no kit.
 */
#include "game/data/TipUtil.h"

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/TipView.h"

void TipUtil::ShowTip(const std::string& content) {
    auto* ui = App::UI();
    if (!ui) {
        LogKit::E("TipUtil: no UI kit to show \"" + content + "\"");
        return;
    }
    ui->OpenSync<TipView>({UIArg(content)});
}

TipView* TipUtil::View() {
    auto* ui = App::UI();
    return ui ? ui->GetUI<TipView>() : nullptr;
}
