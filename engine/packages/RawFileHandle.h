// The handle of one raw-file load from a resource package: the file's bytes as stored in the
// package, or as text. Empty once released or when the load failed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/packages/HandleBase.h"

namespace engine {

class RawFileHandle : public HandleBase {
public:
    using HandleBase::HandleBase;
    const std::vector<uint8_t>& GetRawFileData() const { return _data; }
    std::string GetRawFileText() const { return std::string(_data.begin(), _data.end()); }
    void SetData(std::vector<uint8_t> data) { _data = std::move(data); }

protected:
    void OnRelease() override {
        _data.clear();
        _data.shrink_to_fit();
    }

private:
    std::vector<uint8_t> _data;
};

} // namespace engine
