/*
 * Keeps the last copied text in one mutex-guarded string, which Text reads, and hands it to SDL
 * only while its video subsystem is up.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include <mutex>

#include "engine/core/Debug.h"

namespace engine {

namespace {
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
std::string& Copy() {
    static std::string s;
    return s;
}
} // namespace

void Clipboard::SetText(const std::string& text) {
    {
        // The lock ends before the SDL call, so readers do not wait for the desktop.
        std::lock_guard lock(Lock());
        Copy() = text;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) != 0)
        Debug::LogWarning(std::string("[Clipboard] the desktop clipboard refused the text: ") +
                          SDL_GetError());
}

std::string Clipboard::Text() {
    std::lock_guard lock(Lock());
    return Copy();
}

} // namespace engine
