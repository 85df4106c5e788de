// A text or data file loaded as an asset (configuration tables, catalogue JSON): its bytes, and the
// same bytes read as UTF-8 text. It parses nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class TextAsset {
public:
    TextAsset(std::string name, std::vector<uint8_t> bytes)
        : _name(std::move(name)), _bytes(std::move(bytes)) {}
    const std::string& name() const { return _name; }
    const std::vector<uint8_t>& bytes() const { return _bytes; }
    std::string text() const { return std::string(_bytes.begin(), _bytes.end()); }

private:
    std::string _name;
    std::vector<uint8_t> _bytes;
};

} // namespace engine
