// Checks and splits asset addresses: "Assets/" + the path under a content root
// ("Assets/VantorelleGame/Bundles/Prefab/Views/HomeView.prefab"). An address that could leave its
// root (".." or "." segments, absolute paths, backslashes, empty segments) is refused here, once,
// before any provider sees it. It does not look at the disk.
#pragma once
#include <string>
#include <string_view>

namespace engine {

class AssetAddress {
public:
    static constexpr std::string_view Prefix = "Assets/";

    // The path under the content root ("VantorelleGame/..."), or false with the reason in `error`.
    static bool ToRelativePath(std::string_view address, std::string& relative, std::string& error);
    static bool IsValid(std::string_view address);
    // Lower-case extension with its dot (".png"), or "" when there is none.
    static std::string Extension(std::string_view address);
    // The last segment without its extension ("HomeView").
    static std::string Stem(std::string_view address);
    // The address with its extension swapped (".png" -> ".sprite.json").
    static std::string WithExtension(std::string_view address, std::string_view newExtension);
};

} // namespace engine
