// libFuzzer target for the remote-configuration document: any text is parsed as the service parses a
// fetched document, and each value the game reads is read by its typed configuration (only read: what
// a fetch then does starts downloads). Error values and thrown read errors are expected; crashes and
// leaks are findings.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/cloud/RemoteConfigService.h"
#include "engine/core/Debug.h"
#include "game/data/CDNRemoteConfig.h"
#include "game/data/GameInterADRemoteConfig.h"
#include "game/data/GameValueConfig.h"
#include "game/data/MainDailyChestRemoteConfig.h"
#include "game/data/MainLevelDBRemoteConfig.h"
#include "game/data/RateRemoteConfig.h"
#include "game/data/TreasureHighlightRemoteConfig.h"

namespace {

template <class T> void Read(const std::map<std::string, std::string>& values) {
    T config;
    config.InitConfig();
    auto it = values.find(config.remoteKey());
    if (it == values.end()) return;
    try {
        config.FromJson(nlohmann::json::parse(it->second));
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Debug::SetConsoleEnabled(false), true);
    (void)quiet;
    std::map<std::string, std::string> values;
    if (!engine::RemoteConfigService::ParseDocument(std::string(reinterpret_cast<const char*>(data), size),
                                                    values))
        return 0;
    Read<CDNRemoteConfig>(values);
    Read<GameInterADRemoteConfig>(values);
    Read<GameValueConfig>(values);
    Read<MainDailyChestRemoteConfig>(values);
    Read<MainLevelDBRemoteConfig>(values);
    Read<RateRemoteConfig>(values);
    Read<TreasureHighlightRemoteConfig>(values);
    return 0;
}
