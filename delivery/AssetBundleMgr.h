// Loads level bundles, from the packaged files (read whole and unscrambled in memory) or from the
// download folder (streamed through XOREncryptionStream), keeps each by its path until the level
// controller unloads it. A downloaded file that is not a sound bundle (any entry failing its checksum
// included) is deleted so it is fetched afresh; a transient failure (a read error) leaves a good file
// alone.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/bundle/AssetBundle.h"

class AssetBundleMgr {
public:
    static engine::Task<std::shared_ptr<engine::AssetBundle>> LoadAssetBundle(std::string abPath,
                                                                              bool isStreamingAssets);
    static void UnloadAssetBundle(const std::shared_ptr<engine::AssetBundle>& assetBundle);
    static void UnloadAllAssetBundles();
    static std::vector<uint8_t>& XOREncryptionByteData(std::vector<uint8_t>& datas);
    // The check of a downloaded level bundle's body (still scrambled) before it takes its name: why it
    // is not a sound bundle whose every entry passes its checksum, or empty when it is.
    static std::string CheckDownloadedBundle(const std::vector<uint8_t>& scrambled);

    // Where load failures are reported: the crash-reporting service installs itself here
    // (error text, message). Without one they go to the exception log.
    static std::function<void(const std::string&, const std::string&)> ReportException;
    static size_t CachedCount() { return _allAssetBundles.size(); }

private:
    static std::map<std::string, std::shared_ptr<engine::AssetBundle>> _allAssetBundles;
};
