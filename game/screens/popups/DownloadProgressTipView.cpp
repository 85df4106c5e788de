/*
 * Follows one download record while the popup is open. Attach takes the record and an optional
 * action from the open arguments and hooks three handlers onto the record; Detach unhooks them and
 * drops the pointer. OnEnter attaches, OnRefresh swaps records, and DoCloseAnim and OnDestroy both
 * detach, the later of them finding nothing left to do. Success and failure each end by closing
 * the popup, followed by the action or by a toast.
 */
#include "game/screens/popups/DownloadProgressTipView.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "game/data/ILUtil.h"
#include "game/data/TipUtil.h"

VT_UI_VIEW(DownloadProgressTipView, UILayer::PopupLayer, false)

namespace {
void CloseProgressView() {
    if (auto* ui = App::UI()) ui->Close<DownloadProgressTipView>();
}
} // namespace

std::string DownloadProgressTipView::ProgressText(float fraction) {
    // The comparison is written negated because every comparison with NaN is false, so NaN lands
    // here too and never reaches the integer cast.
    if (!(fraction > 0)) fraction = 0; // also NaN
    // A fraction of 0.256 becomes 25.6, floored to 25, and shows "25%".
    return std::to_string(static_cast<int>(std::floor(fraction * 100.f))) + "%";
}

void DownloadProgressTipView::ScriptGenerator() {
    img_progress_fill = FindChildComponent<engine::Image>("root/panel/img/img_progress_fill");
    txt_progress = FindChildComponent<engine::Text>("root/panel/img/txt_progress");
    btn_ok = FindChildComponent<engine::Button>("root/panel/btn_ok");
}

void DownloadProgressTipView::OnEnter() {
    Attach();
    // The click listener is added once per popup object, however often OnEnter runs, so one tap
    // does not close twice.
    if (auto* b = btn_ok.Get(); b && !_listening) {
        _listening = true;
        b->onClick.AddListener([] { CloseProgressView(); });
    }
    UIPopup::OnEnter();
}

void DownloadProgressTipView::OnRefresh() {
    // Opened again, perhaps while closing (the close detached it): watch the record given now.
    Detach();
    // Must follow Detach: Attach overwrites the record pointer, and the old record could then no
    // longer be unhooked.
    Attach();
    UIPopup::OnRefresh();
}

void DownloadProgressTipView::Attach() {
    _failureToastOnClose = false; // opened again while closing after a failure: it watches again
    const UIArgs& args = Args();
    // Both are cleared before the arguments are read, so an opening with fewer arguments does not
    // inherit the previous record or action.
    _downloadTask = nullptr;
    _downloadSuccessCallback = nullptr;
    if (!args.empty())
        if (auto* t = args[0].TryGet<std::shared_ptr<DownloadTask>>()) _downloadTask = *t;
    if (args.size() > 1) {
        // An empty second argument is accepted silently; a value of another type is logged and the
        // popup runs without an action.
        if (auto* cb = args[1].TryGet<std::function<void(std::string)>>())
            _downloadSuccessCallback = *cb;
        else if (args[1].HasValue())
            engine::Debug::LogError(
                "DownloadProgressTipView: the second argument is not an action with a string");
    }
    if (!_downloadTask) {
        engine::Debug::LogError("DownloadTask is null!");
        return;
    }
    // The display returns to zero before the handlers are hooked, so it does not show the last
    // download's progress and cannot overwrite a newly reported one.
    if (auto* t = txt_progress.Get()) t->SetText("0%");
    if (auto* f = img_progress_fill.Get()) f->SetFillAmount(0);
    _downloadTask->SetProgressCallback(
        DownloadTask::ProgressHandler(this, &DownloadProgressTipView::OnProgress));
    _downloadTask->AddSuccessCallback(
        DownloadTask::Handler(this, &DownloadProgressTipView::OnDownloadSuccess));
    _downloadTask->AddFailCallback(DownloadTask::Handler(this, &DownloadProgressTipView::OnDownloadFail));
}

void DownloadProgressTipView::OnProgress(float fraction) {
    if (auto* f = img_progress_fill.Get()) f->SetFillAmount(fraction);
    if (auto* t = txt_progress.Get()) t->SetText(ProgressText(fraction));
}

void DownloadProgressTipView::OnDownloadSuccess(DownloadTask& task) {
    // Path and action are copied to locals because closing detaches the record and may end the
    // popup; nothing after the close touches a member.
    const std::string path = task.SavePath();
    auto callback = _downloadSuccessCallback;
    CloseProgressView();
    if (callback) callback(path);
}

void DownloadProgressTipView::OnDownloadFail(DownloadTask&) {
    // Set before closing, since OnDestroy reads it to decide on the toast.
    _failureToastOnClose = true;
    CloseProgressView();
}

void DownloadProgressTipView::Detach() {
    if (!_downloadTask) return;
    _downloadTask->ClearProgressCallback();
    // The handlers are rebuilt from the same object and method as in Attach, which is how the
    // record finds the ones to remove.
    _downloadTask->RemoveSuccessCallback(
        DownloadTask::Handler(this, &DownloadProgressTipView::OnDownloadSuccess));
    _downloadTask->RemoveFailCallback(DownloadTask::Handler(this, &DownloadProgressTipView::OnDownloadFail));
    _downloadTask = nullptr;
}

void DownloadProgressTipView::DoCloseAnim() {
    // Unhooked before the animation starts, so a download ending while the popup closes does not
    // run its handlers.
    Detach();
    UIPopup::DoCloseAnim();
}

void DownloadProgressTipView::OnDestroy() {
    Detach(); // destroyed by another path (CloseAll): the record must not call a gone popup
    if (_failureToastOnClose) {
        _failureToastOnClose = false;
        TipUtil::ShowTip(ILUtil::Translate("tip/download_fail"));
    }
    UIPopup::OnDestroy();
}
