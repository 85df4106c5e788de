// A font family: the font files of its styles (regular, bold, italic, bold italic) found by family
// name in the system font folders, by path, or loaded from an asset address. Scripts the family
// lacks (Arabic, Devanagari, CJK and others) fall back to the system's Noto faces, so any language
// the game ships shapes and shows. It does not lay text out (TextGenerator does).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/TextGenerationSettings.h"

namespace engine {

class FontFace;

class Font {
public:
    // Noto Sans, else DejaVu Sans. Null (logged once) when neither is installed.
    static std::shared_ptr<Font> Default();
    // A family name ("Noto Sans"), a font file path, or an asset address ("Assets/.../Title.ttf").
    // Results are cached by name; null with a logged error when nothing matches.
    static std::shared_ptr<Font> Get(const std::string& name);
    // Extra folders searched for family files (setting "ui.fontDirs" is read too).
    static std::vector<std::string> SearchFolders();

    const std::string& name() const { return _name; }
    // The face of `style` at a raster pixel size (falls back to regular when the style has no file).
    FontFace* Face(FontStyle style, int pixelSize);
    // The fallback faces for a style at a pixel size, in the order they are tried.
    FontFace* FallbackFace(size_t index, FontStyle style, int pixelSize);
    static size_t FallbackCount();

private:
    struct Source {
        std::string path;                            // file, or empty for memory
        std::shared_ptr<std::vector<uint8_t>> bytes; // asset bytes
        int index = 0;                               // face index in a collection
        bool Valid() const { return !path.empty() || bytes; }
    };
    static FontFace* FaceFor(const Source& src, int pixelSize);
    std::string _name;
    Source _styles[4];
};

} // namespace engine
