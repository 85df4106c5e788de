// Frame-rate overlay: counts frames and every updateInterval seconds of real time works out the rate,
// and draws it as an immediate-mode screen label ("FPS:60.0") coloured by the rate. No code adds it;
// it works when placed in a scene.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class FPS : public engine::Behaviour {
    VT_COMPONENT(FPS)
public:
    float updateInterval = 0.5f;
    float lastInterval = 0.f;
    int frames = 0;
    float fps = 0.f;
    engine::Color ColorGreen{0, 1, 0, 1};
    engine::Color ColorYellow{1, 1, 0, 1};
    engine::Color ColorRed{1, 0, 0, 1};
    engine::Rect FpsPosition{0, 0, 500, 300};

    // Whether the overlay that woke last is enabled (false when there is none).
    static bool Enable();
    static void SetEnable(bool on);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // The interface pass: draws the label.
    void OnGUI();

    // "FPS:" and the rate with one decimal.
    std::string Label() const;
    // Green above 50 frames per second, yellow above 25, red otherwise.
    engine::Color TextColor() const;
    static int LabelFontSize(int screenWidth) { return screenWidth * 40 / 750; }
    static int ButtonFontSize(int screenWidth) { return screenWidth * 20 / 750; }

private:
    static inline engine::Ref<FPS> _instance;
    int _guiHandler = 0;
};
