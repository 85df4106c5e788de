// libFuzzer target for the bundle reader: any bytes, opened as a plain bundle and as a level-key
// scrambled one, must give an error value or a bundle whose every entry reads back or fails cleanly.
// Crashes, leaks and out-of-bounds reads are the findings; error values are not.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/BundleFile.h"
#include "engine/bundle/MemoryByteSource.h"
#include "engine/bundle/XorByteSource.h"

namespace {

void Exercise(const std::shared_ptr<const engine::ByteSource>& source) {
    engine::BundleError error = engine::BundleError::None;
    std::string message;
    auto bundle = engine::BundleFile::Open(source, &error, &message);
    if (!bundle) return;
    std::string bad;
    bundle->VerifyAll(&bad);
    std::vector<uint8_t> bytes;
    for (const auto& e : bundle->Entries()) {
        bundle->Read(e.address, bytes);
        bundle->Find(e.address);
    }
    bundle->GetAllAssetNames();
    bundle->GetAllScenePaths();
    bundle->Read("Assets/none", bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    auto plain = std::make_shared<engine::MemoryByteSource>(bytes);
    Exercise(plain);
    // The first byte picks a key, so scrambled inputs reach the same checks.
    const uint8_t key = size ? data[0] : 0;
    Exercise(std::make_shared<engine::XorByteSource>(plain, key));
    Exercise(std::make_shared<engine::XorByteSource>(plain, key, static_cast<uint8_t>(key ^ 0xFF)));
    return 0;
}
