// What the first-level tutorial needs of the level screen's logic: the camera flight to the first
// treasure (asked through Event_TutorialView_FindTreasureTutorial), letting touches through the level
// screen during the pinch step, and the hand-back at the end. The level logic implements it and opens
// the tutorial with itself (TutorialView::Open); the tutorial never keeps it past the logic's life.
#pragma once
#include <functional>
#include <memory>

class ITutorialLevelLogic {
public:
    // The payload of Event_TutorialView_FindTreasureTutorial: run once the camera has arrived.
    using FindTreasureCallback = std::function<void()>;

    ITutorialLevelLogic() = default;
    ITutorialLevelLogic(const ITutorialLevelLogic&) = delete;
    ITutorialLevelLogic& operator=(const ITutorialLevelLogic&) = delete;
    virtual ~ITutorialLevelLogic() = default;

    // Flies the level camera to the tutorial's treasure, then runs `callback`.
    virtual void TutorialTipFindTreasure(FindTreasureCallback callback) = 0;
    // false: the level screen's widgets let touches through to the map.
    virtual void SetViewClickable(bool clickable) = 0;
    // The tutorial is over: pause handling on, level screen clickable.
    virtual void FinishTutorial() = 0;

    // Expires when the logic goes, so a holder can tell a live logic from a dangling one.
    std::weak_ptr<void> TutorialLife() const { return _tutorialLife; }

private:
    std::shared_ptr<int> _tutorialLife = std::make_shared<int>(0);
};
