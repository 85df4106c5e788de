// libFuzzer target for the level catalogue: any text is read as the packaged or downloaded catalogue
// is read, and every record it keeps is looked up by index and by id. A refused table (thrown) is
// expected; crashes, leaks and a kept record that cannot be found again are findings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "game/data/MainLevelDBJsonConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Debug::SetConsoleEnabled(false), true);
    (void)quiet;
    std::shared_ptr<MainLevelDBJsonConfig> table;
    try {
        table = MainLevelDBJsonConfig::ParseTable(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;
    }
    if (!table) return 0;
    for (size_t i = 0; i < table->datas.size(); ++i) {
        const auto& record = table->datas[i];
        if (!record || table->GetLevelData(static_cast<int>(i)) != record) std::abort();
        if (!table->GetLevelData(record->id)) std::abort();
    }
    return 0;
}
