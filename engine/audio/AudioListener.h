// Marks the object that hears the game. The mixer has a single stereo output, so the listener has no
// position effect; it exists so code can find or add "the" listener as it would in a scene.
#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
    VT_COMPONENT(AudioListener)
public:
    AudioListener();
    AudioListener(const AudioListener& o);
    ~AudioListener() override;
    // The first listener alive (in creation order), or null.
    static AudioListener* First();
};

} // namespace engine
