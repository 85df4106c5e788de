// The framework's constant groups: event ids, local storage keys, socket event ids, and the keys the
// game server and the bundle scrambling share (settings, so a build can set its own).
#pragma once
#include <cstdint>
#include <string>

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
    struct Crypto {
        // The payload cipher's key and vector: 16 ASCII characters each, equal to the server's.
        // Settings "crypto.aesKey" and "crypto.aesIv"; the defaults are the shipped values.
        static std::string aesKey();
        static std::string aesIv();
        // The head and tail keys of the package scrambling (shared with the packer).
        static uint8_t HKEY();
        static uint8_t TKEY();
    };
};
