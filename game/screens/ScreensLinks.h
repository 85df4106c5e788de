// Connects this layer to the level layer below it, which cannot name these classes: the home screen
// by name, the preview camera hook and the interstitial offer. The game root installs it when it
// wakes; tests call it directly. Installing twice changes nothing.
#pragma once

class ScreensLinks {
public:
    static void Install();
};
