// The level camera's input component: one finger pans the orthographic camera, two zoom it, the view
// is kept inside the pan bounds, and a short still touch is a tap that is hit-tested against the
// treasures (and the hint circle) and handed to the level screen as a hit or a miss. It also moves the
// camera smoothly onto a treasure, and reports every change of the visible area on the event bus.
// It knows nothing of the game's rules.
//
// Hits are examined in the physics order (nearest along the ray, then topmost drawing first), so
// the object under the finger wins over a neighbour within the cast's half-unit radius.
//
// A tap: one finger, seen in at least two frames, ended within 0.35 s of its start (or of its last
// move beyond the threshold) and never moved more than half a millimetre in one frame.
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/level/InteractionItem.h"

class LevelCameraViewHandler : public engine::Behaviour {
    VT_COMPONENT(LevelCameraViewHandler)
public:
    using ClickTreasureCallback = std::function<void(engine::Vec3 screenPos, const std::string& treasureId,
                                                     Map::InteractionItem* item)>;
    using ClickErrorCallback = std::function<void(engine::Vec3 screenPos)>;

    LevelCameraViewHandler();
    LevelCameraViewHandler(const LevelCameraViewHandler& o);

    static constexpr float MaxTime = 0.35f;
    float MinTime = 0;

    static inline bool _isDisableMove = false;
    static inline bool _isDisableScale = false;
    static inline bool _isDisableUIMask = false;
    static inline bool IsCanCheckClickHint = true;
    static inline bool IsTutorialScale = false;
    static inline float maxScaleSize = 12;
    static inline float minScaleSize = 6;

    void InitLevelCamera(engine::Camera* camera, engine::Vec2 leftBottom, engine::Vec2 rightTop,
                         ClickTreasureCallback clickTreasure, ClickErrorCallback clickError);
    void DisableLevelCamera();
    static void SetLevelCameraHandlerState(bool isDisableMove, bool isDisableScale, bool isDisableUIMask);
    engine::Camera* LevelCam() const { return _levelCam.Get(); }
    bool IsHandlerEnabled() const { return _enableHandler; }
    float MoveThresholdPixels() const { return _moveMinimumDistanceResult; }

    void MoveCamera(engine::Vec2 movement);
    void ScaleCamera(float scaleValue);
    void CheckClickTreasure(engine::Vec3 screenPos);
    void RefreshCameraViewport();
    void MoveCameraToTreasure(engine::Vec3 treasurePos, float orthoSize, std::function<void()> callback);
    engine::Vec3 GetTreasureCamPos(engine::Vec3 target, float orthoSize);
    // Desktop input in place of touches (the frame step does not call it; the engine already makes
    // touches from the mouse): with the right button held the map pans by the mouse axes x frame
    // time x -100, the wheel zooms by its axis x 2.5, and a left press hit-tests at the pointer.
    void EditorTouchUpdate();
    // (view minimum, view maximum) of the current view, world x and y.
    std::pair<engine::Vec2, engine::Vec2> GetCameraEdge() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void HandleTouches();
    void ClearTouch();
    void SendViewChange(std::pair<engine::Vec2, engine::Vec2> edge);

    bool _enableHandler = false;
    engine::Ref<engine::Camera> _levelCam;
    engine::Vec2 _leftBottom;
    engine::Vec2 _rightTop;
    ClickTreasureCallback _clickTreasureCallback;
    ClickErrorCallback _clickErrorCallback;
    float _moveMinimumDistanceResult = 0;
    float _moveMinimumDistance = 0.05f;
    bool _isTouchMove = false;
    float _touchMoveTime = 0;
    bool _subscribed = false;
};
