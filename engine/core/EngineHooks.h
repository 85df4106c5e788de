// The frame systems and shutdown hooks one engine service has installed, kept for one engine generation:
// once the engine has been initialised anew, the old ones are removed and the service installs its own
// again. It installs nothing by itself; main thread only.
#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class EngineHooks {
public:
    // True when the current engine generation has none of this service's hooks yet; the previous
    // generation's ones are removed from the engine first.
    bool BeginInstall();
    // Keeps a system or shutdown hook id returned by the engine; the id is passed through.
    int Keep(int id);

private:
    bool _installed = false;
    uint64_t _generation = 0;
    std::vector<int> _ids;
};

} // namespace engine
