// The frame that shows a picture of a level (the home screen's next level, the success screen's
// passed one): a placeholder while there is none, a download state, a no-more-level panel, or the
// preview camera's capture, sized to keep the screen's proportions at the frame's width. The frame
// holds its own capture until it takes another, so a newer capture elsewhere never blanks it.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

class ScenePreviewWidget : public engine::Behaviour {
    VT_COMPONENT(ScenePreviewWidget)
public:
    enum class State { None = 0, NoMoreLevel = 1, Downloading = 2, Preview = 3 };

    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::RawImage> _rawImagePreview;
    engine::Ref<engine::Image> _imgDefault;
    engine::Ref<engine::RectTransform> _rectNoLevel;
    // Optional: the card that says the level is being downloaded, shown only while it is.
    engine::Ref<engine::RectTransform> _rectDownloading;

    State CurrentState() const { return _state; }
    bool IsPreviewSuccess() const { return _state == State::Preview; }
    engine::RectTransform* Rect() const { return _rect.Get(); }

    // Once, when the page enters: records the frame's geometry and the screen's proportions.
    void InitRatioFitterScreen();
    void SetNoMoreLevelState();
    void SetDownloadStateShow();
    // Takes a new capture from the preview camera and shows it.
    void SetPreviewStateShow();
    void RefreshPreviewImageSize();
    engine::Vec2 GetSize() const;
    // The picture the frame shows now (null outside the preview state).
    const std::shared_ptr<engine::Texture>& Picture() const { return _picture; }
    // The frame grows to the whole screen, then `callback` runs and the home screen closes (another
    // enter transition, which nothing uses: Play zooms with the enter camera).
    void ExpandPreviewFrame(std::function<void()> callback);
    void Reset() {}

    void OnDestroy() override;

private:
    void ShowPicture(std::shared_ptr<engine::Texture> picture);

    engine::Vec2 _previewInitSize;
    engine::Vec2 _previewInitPos;
    float _screenRadio = 16.f / 9.f;
    State _state = State::None;
    std::shared_ptr<engine::Texture> _picture;
};
