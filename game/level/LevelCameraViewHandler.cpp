/*
 * Turns touches into panning, zooming and treasure taps on a level's camera, and reports the
 * visible area through events. InitLevelCamera supplies the camera, map bounds and callbacks and
 * switches the handler on; from then on a frame passes the UI check in Update, and HandleTouches
 * picks MoveCamera, ScaleCamera or CheckClickTreasure. MoveCameraToTreasure bypasses the touch
 * path and tweens the camera to a position fitted to the same bounds. The camera may disappear
 * while the handler lives, so it is looked up and checked before each use.
 */
#include "game/level/LevelCameraViewHandler.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/level/LevelHintItem.h"

using engine::Vec2;
using engine::Vec3;

VT_REGISTER_COMPONENT(LevelCameraViewHandler)

LevelCameraViewHandler::LevelCameraViewHandler() {
    SetExecutionOrder(engine::ExecutionOrders::LevelCamera);
}

// Only the Behaviour part is copied. The camera, bounds, callbacks and subscription flag are not
// taken from the source, so a copy needs its own InitLevelCamera call, and the execution order is
// set again here.
LevelCameraViewHandler::LevelCameraViewHandler(const LevelCameraViewHandler& o) : Behaviour(o) {
    SetExecutionOrder(engine::ExecutionOrders::LevelCamera);
}

void LevelCameraViewHandler::Awake() {
    if (auto* events = App::Event()) {
        events->AddEvent(GameConst::Event_Level_RefreshCameraViewport,
                         EventDelegate<>(this, &LevelCameraViewHandler::RefreshCameraViewport));
        // Remembered so that OnDestroy removes the handler only if it was really added, as the
        // event service can be absent here.
        _subscribed = true;
    }
}

void LevelCameraViewHandler::OnDestroy() {
    if (!_subscribed) return;
    // The delegate is built from the same object and method as in Awake; change the two together.
    if (auto* events = App::Event())
        events->RemoveEvent(GameConst::Event_Level_RefreshCameraViewport,
                            EventDelegate<>(this, &LevelCameraViewHandler::RefreshCameraViewport));
}

void LevelCameraViewHandler::InitLevelCamera(engine::Camera* camera, Vec2 leftBottom, Vec2 rightTop,
                                             ClickTreasureCallback clickTreasure,
                                             ClickErrorCallback clickError) {
    _levelCam = camera;
    _leftBottom = leftBottom;
    _rightTop = rightTop;
    _clickTreasureCallback = std::move(clickTreasure);
    _clickErrorCallback = std::move(clickError);
    float dpi = engine::Screen::dpi();
    // Stands in when the platform reports no density; a threshold of 0 would make the slightest
    // finger movement count as a drag.
    if (dpi <= 0) dpi = 264;
    // Converts centimetres to pixels through inches: 0.1 cm at 254 dpi gives 10 pixels.
    _moveMinimumDistanceResult = dpi * _moveMinimumDistance / 2.54f;
    _enableHandler = true;
    SetEnabled(true);
}

void LevelCameraViewHandler::DisableLevelCamera() {
    _enableHandler = false;
    SetEnabled(false);
}

void LevelCameraViewHandler::SetLevelCameraHandlerState(bool isDisableMove, bool isDisableScale,
                                                        bool isDisableUIMask) {
    _isDisableMove = isDisableMove;
    _isDisableScale = isDisableScale;
    _isDisableUIMask = isDisableUIMask;
}

// Forgets the drag flag and the press time, so that time gathered before an interruption does not
// count towards a later tap.
void LevelCameraViewHandler::ClearTouch() {
    _isTouchMove = false;
    _touchMoveTime = 0;
}

void LevelCameraViewHandler::Update() {
    if (!_enableHandler) return;
    if (!_isDisableUIMask) {
        Vec3 pointer = engine::Input::mousePosition();
        if (engine::Input::touchCount() > 0) pointer = engine::Input::GetTouch(0).position;
        // Anything of the UI under the pointer takes the whole frame: no pan, zoom or tap. Setting
        // _isDisableUIMask skips this test, letting touches through to the level.
        if (!engine::EventSystem::RaycastAll(pointer.xy()).empty()) {
            ClearTouch();
            return;
        }
    }
    HandleTouches();
}

void LevelCameraViewHandler::EditorTouchUpdate() {
    if (engine::Input::GetMouseButton(1)) {
        // The negative factor moves the camera against the mouse, so the map seems to follow the
        // drag.
        float step = engine::Time::deltaTime * -100.f;
        MoveCamera({engine::Input::GetAxis("Mouse X") * step, engine::Input::GetAxis("Mouse Y") * step});
    }
    if (float wheel = engine::Input::GetAxis("Mouse ScrollWheel"); wheel != 0.f) ScaleCamera(wheel * 2.5f);
    if (engine::Input::GetMouseButtonDown(0)) CheckClickTreasure(engine::Input::mousePosition());
}

void LevelCameraViewHandler::HandleTouches() {
    int count = engine::Input::touchCount();
    if (count != 1) {
        // Lifting the last finger or adding a second one ends the single-finger gesture.
        ClearTouch();
        if (count == 2) {
            engine::Touch a = engine::Input::GetTouch(0), b = engine::Input::GetTouch(1);
            float now = Vec2::Distance(a.position, b.position);
            // Subtracting each finger's delta gives its previous position. Fingers now 300 pixels
            // apart and 250 before yield 0.5, which ScaleCamera takes off the orthographic size,
            // so spreading them zooms in.
            float before = Vec2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
            ScaleCamera((now - before) * 0.01f);
        }
        return;
    }
    engine::Touch t = engine::Input::GetTouch(0);
    MinTime = engine::Time::deltaTime;
    _touchMoveTime += MinTime;
    switch (t.phase) {
    case engine::TouchPhase::Began:
        _isTouchMove = false;
        break;
    case engine::TouchPhase::Moved: {
        // Only a movement above the threshold within one frame marks a drag and rules out a tap.
        // Smaller ones still pan the camera below, but leave the tap possible.
        if (t.deltaPosition.Magnitude() > _moveMinimumDistanceResult) {
            _touchMoveTime = 0;
            _isTouchMove = true;
        }
        engine::Camera* cam = _levelCam.Get();
        if (!cam) break;
        // A screen delta is not a world distance by itself, so the world position of the screen
        // origin is subtracted. The result is negated to keep the map under the finger.
        Vec3 w1 = cam->ScreenToWorldPoint({t.deltaPosition.x, t.deltaPosition.y, 0});
        Vec3 w0 = cam->ScreenToWorldPoint({0, 0, 0});
        MoveCamera(-(w1 - w0).xy());
        break;
    }
    case engine::TouchPhase::Ended:
        // MinTime is this frame's duration, already added to the total, so a touch counted for a
        // single frame is not a tap. One held for MaxTime or longer is not either.
        if (!_isTouchMove && MinTime < _touchMoveTime && _touchMoveTime < MaxTime)
            CheckClickTreasure({t.position.x, t.position.y, 0});
        break;
    default:
        break;
    }
}

// Returns the lower-left and upper-right corners of the view in world space, or two default
// vectors without a camera.
std::pair<Vec2, Vec2> LevelCameraViewHandler::GetCameraEdge() const {
    engine::Camera* cam = _levelCam.Get();
    if (!cam) return {};
    Vec3 lo = cam->ViewportToWorldPoint({0, 0, cam->nearClipPlane});
    Vec3 hi = cam->ViewportToWorldPoint({1, 1, cam->nearClipPlane});
    return {lo.xy(), hi.xy()};
}

void LevelCameraViewHandler::SendViewChange(std::pair<Vec2, Vec2> edge) {
    if (auto* events = App::Event())
        events->DispatchEvent(GameConst::Event_LevelCameraViewChange, edge.first, edge.second);
}

void LevelCameraViewHandler::MoveCamera(Vec2 movement) {
    if (_isDisableMove) return;
    engine::Camera* cam = _levelCam.Get();
    if (!cam) return;
    engine::Transform* t = cam->transform();
    // The move is applied first and measured afterwards; the overshoot is then taken back. With
    // the view's right edge at 12 and the map's at 10, dx becomes -2.
    t->SetPosition(t->position() + Vec3{movement.x, movement.y, 0});
    auto edge = GetCameraEdge();
    auto correction = [](float lo, float hi, float lowBound, float highBound) {
        // The high bound is tested first, so it wins when the view sticks out on both sides.
        if (hi > highBound) return highBound - hi;
        if (lo < lowBound) return lowBound - lo;
        return 0.f;
    };
    float dx = correction(edge.first.x, edge.second.x, _leftBottom.x, _rightTop.x);
    float dy = correction(edge.first.y, edge.second.y, _leftBottom.y, _rightTop.y);
    t->SetPosition(t->position() + Vec3{dx, dy, 0});
    SendViewChange(edge);
}

void LevelCameraViewHandler::ScaleCamera(float scaleValue) {
    if (_isDisableScale) return;
    engine::Camera* cam = _levelCam.Get();
    if (!cam) return;
    float oldSize = cam->orthographicSize;
    float size = oldSize - scaleValue;
    // A camera already outside the limits (the tutorial's close-up at 4, a hint's 8 on a small map)
    // is brought back by the fingers, not snapped to the limit: the size never moves away from the
    // range, and never jumps.
    if (size < minScaleSize)
        size = std::max(size, std::min(oldSize, minScaleSize));
    else if (size > maxScaleSize)
        size = std::min(size, std::max(oldSize, maxScaleSize));
    cam->orthographicSize = size;
    // Must follow the size change, because the corners depend on the orthographic size.
    auto edge = GetCameraEdge();
    // Along one axis: the shift back inside the map, or, for a view wider than the map there, the old size.
    auto correction = [cam, oldSize](float lo, float hi, float lowBound, float highBound) {
        if (lo < lowBound) {
            if (hi <= highBound) return lowBound - lo;
            cam->orthographicSize = oldSize;
            return 0.f;
        }
        return hi > highBound ? highBound - hi : 0.f;
    };
    float dx = correction(edge.first.x, edge.second.x, _leftBottom.x, _rightTop.x);
    float dy = correction(edge.first.y, edge.second.y, _leftBottom.y, _rightTop.y);
    engine::Transform* t = cam->transform();
    t->SetPosition(t->position() + Vec3{dx, dy, 0});
    SendViewChange(edge);
    // A one-shot flag: the first zoom that gets this far reports to the tutorial and clears it.
    if (IsTutorialScale) {
        if (auto* events = App::Event()) events->DispatchEvent(GameConst::Event_TutorialView_ScaleTutorial);
        IsTutorialScale = false;
    }
}

void LevelCameraViewHandler::CheckClickTreasure(Vec3 screenPos) {
    engine::Camera* cam = _levelCam.Get();
    if (!cam) return;
    engine::Ray ray = cam->ScreenPointToRay(screenPos);
    // A sphere instead of a thin ray lets a tap slightly beside a small object still hit it.
    auto hits = engine::Physics::SphereCastAll(ray, 0.5f, 100.f);
    // Nearest and topmost first: the shape under the finger wins over a neighbour the half-unit
    // sphere merely grazes.
    for (auto it = hits.begin(); it != hits.end(); ++it) {
        engine::GameObject* go = it->gameObject();
        // Hits without a marker are passed over, so other colliders in front do not block a
        // treasure behind them.
        if (!go) continue;
        if (auto* item = go->GetComponent<Map::InteractionItem>()) {
            if (_clickTreasureCallback) _clickTreasureCallback(screenPos, go->name, item);
            return;
        }
        // A tapped hint counts as a tap on the treasure it points to, but only while hint taps are
        // allowed.
        if (IsCanCheckClickHint) {
            if (auto* hint = go->GetComponent<LevelHintItem>()) {
                if (_clickTreasureCallback)
                    _clickTreasureCallback(screenPos, hint->TreasureId(), hint->InteractionItem());
                return;
            }
        }
    }
    // Reached only when no hit was a treasure or an accepted hint, so one tap never reports both a
    // find and a miss.
    if (_clickErrorCallback) _clickErrorCallback(screenPos);
}

void LevelCameraViewHandler::RefreshCameraViewport() {
    SendViewChange(GetCameraEdge());
}

// Works out where the camera should stand to centre the target at orthoSize without showing
// anything beyond the map. It changes nothing lasting and returns the target itself when there is
// no camera.
Vec3 LevelCameraViewHandler::GetTreasureCamPos(Vec3 target, float orthoSize) {
    engine::Camera* cam = _levelCam.Get();
    if (!cam) return target;
    Vec3 p = cam->transform()->position();
    float keep = cam->orthographicSize;
    // The size is set just long enough to measure the view's corners at the future zoom, then
    // restored so the tween starts from the current size.
    cam->orthographicSize = orthoSize;
    Vec3 a = cam->ScreenToWorldPoint({0, 0, cam->nearClipPlane});
    Vec3 b = cam->ScreenToWorldPoint({static_cast<float>(engine::Screen::width()),
                                      static_cast<float>(engine::Screen::height()), cam->nearClipPlane});
    cam->orthographicSize = keep;
    float dx = target.x - p.x, dy = target.y - p.y;
    // Shortens the shift so the view stops at the map's edge. With the camera at 0, a view from -3
    // to 3, a right bound of 10 and a target at 9, dx drops from 9 to 7. The right and top tests
    // come later and so win for a view larger than the map.
    if (_leftBottom.x >= a.x + dx) dx = _leftBottom.x - a.x;
    if (_rightTop.x <= b.x + dx) dx = _rightTop.x - b.x;
    if (_leftBottom.y >= a.y + dy) dy = _leftBottom.y - a.y;
    if (_rightTop.y <= b.y + dy) dy = _rightTop.y - b.y;
    return {p.x + dx, p.y + dy, p.z};
}

void LevelCameraViewHandler::MoveCameraToTreasure(Vec3 treasurePos, float orthoSize,
                                                  std::function<void()> callback) {
    engine::Camera* cam = _levelCam.Get();
    if (!cam) return;
    // The tweens run on after this call, so they hold Refs and check them at each step.
    engine::Ref<engine::Camera> camRef(cam);
    engine::DOTween::To<float>([camRef] { return camRef ? camRef->orthographicSize : 0.f; },
                               [camRef](float v) {
                                   if (auto* c = camRef.Get()) c->orthographicSize = v;
                               },
                               orthoSize, 0.8f)
        .SetTarget(cam);
    engine::Ref<LevelCameraViewHandler> self(this);
    // The move lasts 1 second against 0.8 for the zoom, so the size has normally settled when the
    // callback runs. The view is announced after the callback, thus including any camera change
    // made there.
    engine::DOMove(cam->transform(), GetTreasureCamPos(treasurePos, orthoSize), 1.f)
        .OnComplete([self, callback = std::move(callback)] {
            if (callback) callback();
            if (auto* h = self.Get()) h->RefreshCameraViewport();
        });
}
