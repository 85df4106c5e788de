/*
 * Keeps a list of the live listeners, which both constructors append to and the destructor removes
 * from, so First can return the oldest one not pending destruction.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/assets/ComponentRegistry.h"

namespace engine {

namespace {
std::vector<AudioListener*>& Live() {
    // Never freed, so listeners destroyed during program exit still find a valid list.
    static auto* live = new std::vector<AudioListener*>();
    return *live;
}
} // namespace

AudioListener::AudioListener() {
    Live().push_back(this);
}
AudioListener::AudioListener(const AudioListener& o) : Behaviour(o) {
    Live().push_back(this);
}
AudioListener::~AudioListener() {
    std::erase(Live(), this);
}

AudioListener* AudioListener::First() {
    for (AudioListener* l : Live())
        if (!l->IsDestroyPending()) return l;
    return nullptr;
}

VT_REGISTER_COMPONENT(AudioListener)

} // namespace engine
