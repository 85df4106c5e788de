// Serves the UI kit's view templates through the resource kit: each template is loaded from the
// default package under the view's path as its tag, and released with that tag when the view goes.
// Without a resource kit in the host the UI kit keeps reading templates from the asset database.
// Installed when this layer loads; it loads nothing itself. The audio kit's clips come the same way
// (ResKitAudioLoader): from the default package under the clip's path, kept for the process.
#pragma once
#include <string>

#include "framework/audio/AudioAgent.h"
#include "framework/ui/UIKit.h"

class ResKitUILoader {
public:
    static void Install();

    static UIKit::TemplatePtr Load(const std::string& path, const std::string& tag);
    static engine::Task<UIKit::TemplatePtr> LoadAsync(std::string path, std::string tag);
    static void Release(const std::string& tag);
};

class ResKitAudioLoader {
public:
    static void Install();
    static std::shared_ptr<engine::AudioClip> Load(const std::string& path, const std::string& tag);
};
