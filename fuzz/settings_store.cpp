// libFuzzer target for the stored-settings file: any bytes in place of the file must open as a store
// (what is readable kept, the rest dropped and logged) whose every value reads back, and whose save
// opens again to the same values. Crashes, leaks and a store that changes through a save are the
// findings.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/platform/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

fs::path& Folder() {
    static fs::path dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A memory-backed folder where there is one: every save syncs the file and its folder.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    Folder() = base / ("vt_fuzz_prefs_" + std::to_string(getpid()));
    fs::create_directories(Folder());
    std::atexit([] {
        std::error_code gone;
        fs::remove_all(Folder(), gone);
    });
    engine::Debug::SetConsoleEnabled(false); // the bad files are expected
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& dir = Folder();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        fs::remove_all(e.path(), ec); // set-aside copies of earlier inputs
    const fs::path file = dir / "prefs.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::PrefsStore::Open(file.string());
    const nlohmann::json before = engine::PrefsStore::Snapshot();
    for (const std::string& key : engine::PrefsStore::Keys()) {
        engine::PrefsStore::GetInt(key);
        engine::PrefsStore::GetFloat(key);
        engine::PrefsStore::GetString(key);
    }
    // What was read survives a save and a fresh open unchanged.
    engine::PrefsStore::SetString("fuzz.saved", "1");
    if (!engine::PrefsStore::Save()) return 0;
    engine::PrefsStore::Open(file.string());
    nlohmann::json after = engine::PrefsStore::Snapshot();
    after.erase("fuzz.saved");
    nlohmann::json expected = before;
    expected.erase("fuzz.saved");
    if (after.dump() != expected.dump()) std::abort();
    return 0;
}
