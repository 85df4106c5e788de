#include "game/data/TipUtil.h"

#include "engine/core/Object.h"
#include "game/data/TipView.h"

namespace {
engine::Ref<TipView>& Current() {
    static engine::Ref<TipView> view;
    return view;
}
} // namespace

void TipUtil::ShowTip(const std::string& content) {
    TipView* view = Current().Get();
    if (!view) {
        view = TipView::Create();
        Current() = view;
    }
    view->Show(content);
}

TipView* TipUtil::View() {
    return Current().Get();
}
