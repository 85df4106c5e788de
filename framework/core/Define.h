// The framework's constant groups: event ids, local storage keys and socket event ids. Constants only.
#pragma once

struct Define {
    struct Event {
        static constexpr const char* RemoteConfigFetchSuccess = "RemoteConfigFetchSuccess";
        static constexpr const char* EnterLauncherProcedure = "EnterLauncherProcedure";
        static constexpr const char* ExitLauncherProcedure = "ExitLauncherProcedure";
        static constexpr const char* OnUIViewShowAtTop = "OnUIViewShowAtTop";
    };
    struct LocalStorage {
        // Followed by a package generation, it names the stored resource-package version.
        static constexpr const char* GENERATION_TO_YOOASSETS = "GENERATION_TO_YOOASSETS";
        static constexpr const char* REMOTE_CONFIG = "REMOTE_CONFIG";
        static constexpr const char* STORAGE_CDN = "STORAGE_CDN";
        static constexpr const char* STORAGE_CDN_FALLBACK = "STORAGE_CDN_FALLBACK";
    };
    struct Net {
        static constexpr const char* NET_CONNECT_COMPLETED = "NET_CONNECT_COMPLETED";
        static constexpr const char* SUBNET_CONNECT_COMPLETED = "SUBNET_CONNECT_COMPLETED";
        static constexpr const char* NET_RECEIVE = "NET_RECEIVE";
        // A prefix; the command number follows.
        static constexpr const char* NET_RECEIVE_WITH_CMD = "NET_RECEIVE_WITH_CMD_";
    };
};
