// The framework's own event ids. Both are dispatched at once without arguments; the game listens to
// neither.
#pragma once
#include <string>

struct BuiltinEventDefine {
    struct Gateway {
        // The gateway refused the access token.
        static inline const std::string TokenInvalid = "GATEWAY_TOKEN_INVALID";
    };
    struct Storage {
        // The remote storage document has been written to local storage.
        static inline const std::string UpdateComplete = "STORAGE_UPDATE_COMPLETE";
    };
};
