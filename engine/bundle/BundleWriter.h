// Builds a bundle container from named entries (the packer and tests use it). Entries keep the
// order they were added in; a second entry with the same address or a bad address is refused.
// The writer only lays bytes out; scrambling a finished bundle is XorCipher's job.
#pragma once
#include <string>
#include <vector>

#include "engine/bundle/BundleFormat.h"

namespace engine {

class BundleWriter {
public:
    // False (and logged) for an invalid or duplicate address.
    bool Add(const std::string& address, std::vector<uint8_t> bytes);
    bool Add(const std::string& address, BundleEntryKind kind, std::vector<uint8_t> bytes);
    size_t Count() const { return _entries.size(); }
    // The whole container.
    std::vector<uint8_t> Finish() const;

private:
    struct Pending {
        std::string address;
        BundleEntryKind kind;
        std::vector<uint8_t> bytes;
    };
    std::vector<Pending> _entries;
};

} // namespace engine
