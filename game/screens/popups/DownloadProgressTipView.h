// Shows the progress of one level download and reports its end: on success it closes and hands the
// saved file's path to the opener's action; on failure it closes and shows the download-failed toast.
// OK only closes it: the download and the opener's own handlers stay on the record, which outlives
// the popup. It has no logic object, so the back key does nothing here.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "delivery/DownloadTask.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIPopup.h"

class DownloadProgressTipView : public UIPopup {
    VT_COMPONENT(DownloadProgressTipView)
public:
    engine::Ref<engine::Image> img_progress_fill;
    engine::Ref<engine::Text> txt_progress;
    engine::Ref<engine::Button> btn_ok;

    // "{0}%" of the fraction, truncated: 0.999 shows 99.
    static std::string ProgressText(float fraction);

    void OnProgress(float fraction);
    void OnDownloadSuccess(DownloadTask& task);
    void OnDownloadFail(DownloadTask& task);
    void DoCloseAnim() override;
    void OnDestroy() override;
    void OnRefresh() override;

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs&) override { return nullptr; }
    void ScriptGenerator() override;
    void OnEnter() override;

private:
    // Watches the record of the open's arguments: its progress, success and failure.
    void Attach();
    void Detach();
    std::shared_ptr<DownloadTask> _downloadTask;
    std::function<void(std::string)> _downloadSuccessCallback;
    bool _listening = false;
    // A failure closes the popup; its toast waits until the popup has gone, so that the two never show
    // at once (the popup still saying the level is being made ready under the failure).
    bool _failureToastOnClose = false;
};
