/*
 * Runs a popup that turns one button into a server report and the other into a plain close.
 * DoOpenAnim reads the arguments and hooks up the buttons, OnPass switches to the busy state and
 * sends the id, and both ways out meet in CloseAndCallBack. The click and reply handlers hold an
 * engine::Ref and test it, because they can run after the popup is gone.
 */
#include "debug/AcceptanceLevelEndView.h"

#include <stdexcept>
#include <typeindex>

#include "debug/FirebaseServerHelper.h"
#include "engine/core/Time.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "game/level/LevelLinks.h"

VT_UI_VIEW(AcceptanceLevelEndView, UILayer::PopupLayer, false)

namespace {
// The level controller opens the popup by name when a review level is won.
[[maybe_unused]] const bool kLinked =
    (LevelLinks::RegisterView("AcceptanceLevelEndView", std::type_index(typeid(AcceptanceLevelEndView))),
     true);

constexpr float SpinDegreesPerSecond = 270;
} // namespace

void AcceptanceLevelEndView::ScriptGenerator() {
    btn_pass = FindChildComponent<engine::Button>("root/panel/btn_pass");
    btn_unpass = FindChildComponent<engine::Button>("root/panel/btn_unpass");
    txt_desc = FindChildComponent<engine::Text>("root/panel/txt_desc");
    engine::Transform* spinner = FindChild("root/panel/obj_rotate");
    // FindChild can give null, so the spinner is tested before its object is taken; later uses
    // test the reference again.
    obj_rotate = spinner ? spinner->gameObject() : nullptr;
}

void AcceptanceLevelEndView::DoOpenAnim() {
    const UIArgs& args = Args();
    if (!args.empty()) _levelId = args[0].Get<std::string>();
    if (args.size() > 1)
        if (auto* cb = args[1].TryGet<std::function<void()>>()) _closeCallback = *cb;
    if (_levelId.empty()) {
        // Nothing to report a pass for: the popup goes again at once.
        LogKit::Exception(std::invalid_argument(MissingIdError));
        if (UIKit* ui = App::UI()) ui->Close<AcceptanceLevelEndView>();
        return;
    }
    engine::Ref<AcceptanceLevelEndView> self(this);
    if (engine::Button* b = btn_pass.Get()) {
        // Clearing first keeps one listener per button when this runs again on the same instance;
        // otherwise one tap would send two reports.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (AcceptanceLevelEndView* v = self.Get()) v->OnPass();
        });
    }
    if (engine::Button* b = btn_unpass.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (AcceptanceLevelEndView* v = self.Get()) v->OnUnpass();
        });
    }
    SetBtnShow(true);
    UIPopup::DoOpenAnim();
}

// The two groups are never shown together, so hiding the buttons also stops a second pass while a
// report is running.
void AcceptanceLevelEndView::SetBtnShow(bool isShow) {
    if (engine::Button* b = btn_pass.Get()) b->gameObject()->SetActive(isShow);
    if (engine::Button* b = btn_unpass.Get()) b->gameObject()->SetActive(isShow);
    if (engine::Text* t = txt_desc.Get()) t->gameObject()->SetActive(!isShow);
    if (engine::GameObject* spinner = obj_rotate.Get()) spinner->SetActive(!isShow);
}

void AcceptanceLevelEndView::Update() {
    UIPopup::Update();
    engine::GameObject* spinner = obj_rotate.Get();
    if (spinner && spinner->activeInHierarchy()) {
        engine::Transform* t = spinner->transform();
        // Scaling by the frame time keeps the speed independent of the frame rate: a 0.1 s frame
        // turns it 27 degrees.
        t->SetLocalRotationZ(t->localRotationZ() - SpinDegreesPerSecond * engine::Time::deltaTime);
    }
}

void AcceptanceLevelEndView::CloseAndCallBack() {
    // The local copy outlives the view, whose members may go with Close; nothing after Close
    // touches a member.
    std::function<void()> callback = _closeCallback;
    if (UIKit* ui = App::UI()) ui->Close<AcceptanceLevelEndView>();
    if (callback) callback();
}

void AcceptanceLevelEndView::OnUnpass() {
    CloseAndCallBack();
}

void AcceptanceLevelEndView::OnPass() {
    // This comes before the request, so a failure reported from inside the call still leaves the
    // buttons visible.
    SetBtnShow(false);
    engine::Ref<AcceptanceLevelEndView> self(this);
    FirebaseServerHelper::Instance().SetLevelOKMeta(
        _levelId,
        [self] {
            if (AcceptanceLevelEndView* v = self.Get()) v->CloseAndCallBack();
        },
        [self] {
            if (AcceptanceLevelEndView* v = self.Get()) v->SetBtnShow(true);
        });
}
