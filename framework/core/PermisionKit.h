// Asks for the Android notification permission at start-up, on system versions that have it (above
// 32). Every failure (no bridge, no plugin class, a refusal) is swallowed; the answer is not awaited.
#pragma once

class PermisionKit {
public:
    static void RequestPushNotifications();
};
