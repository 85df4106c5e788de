// A throw-away content folder for asset tests: files written under it are served as "Assets/<path>",
// and it is the only provider while the object lives (the default providers come back after).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FolderAssetProvider.h"
#include "engine/render/Graphics.h"

namespace vt_test {

class TempContent {
public:
    TempContent() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vt_assets_XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        _root = made ? made : tmpl;
        _provider = std::make_shared<engine::FolderAssetProvider>(_root + "/content");
        std::filesystem::create_directories(_root + "/content");
        engine::AssetDatabase::ClearProviders();
        engine::AssetDatabase::AddProvider(_provider);
    }
    ~TempContent() {
        engine::AssetDatabase::UseDefaultProviders();
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // Writes content/<rel> and returns its address "Assets/<rel>".
    std::string Write(const std::string& rel, const std::string& data) {
        return WriteAt("content/" + rel, data, rel);
    }
    // A small RGBA PNG at content/<rel> (or at <root>/<rel> when `outside`); returns its address.
    std::string WritePng(const std::string& rel, int w, int h, bool outside = false) {
        std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 200);
        auto full = std::filesystem::path(_root) / (outside ? rel : "content/" + rel);
        std::filesystem::create_directories(full.parent_path());
        engine::WritePng(full.string(), w, h, px.data());
        engine::AssetDatabase::ClearCache();
        return "Assets/" + rel;
    }
    // Writes a file outside the content folder (to check that addresses cannot reach it).
    void WriteOutside(const std::string& rel, const std::string& data) { WriteAt(rel, data, rel); }
    const std::string& root() const { return _root; }
    std::string contentDir() const { return _root + "/content"; }

private:
    std::string WriteAt(const std::string& path, const std::string& data, const std::string& rel) {
        auto full = std::filesystem::path(_root) / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << data;
        engine::AssetDatabase::ClearCache();
        return "Assets/" + rel;
    }
    std::string _root;
    std::shared_ptr<engine::FolderAssetProvider> _provider;
};

} // namespace vt_test
