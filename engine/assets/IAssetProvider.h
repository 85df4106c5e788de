// A source of asset bytes by address: the content folder (editor simulation), the generated folder of
// the content pipeline, or packages of bundles. The database validates every address before asking,
// so a provider only maps a safe address to its storage; it does not decode anything.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class IAssetProvider {
public:
    virtual ~IAssetProvider() = default;
    // For log lines ("content folder /work/content").
    virtual std::string Describe() const = 0;
    virtual bool Has(const std::string& address) const = 0;
    // False when the address is absent or cannot be read; `out` is then left empty.
    virtual bool Read(const std::string& address, std::vector<uint8_t>& out) const = 0;
};

} // namespace engine
