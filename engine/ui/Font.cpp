/*
 * Turns font names into files or asset bytes, and those into opened faces. Get fills the four
 * style slots of a family, Face picks a slot, and FaceFor opens it at a pixel size through a cache
 * shared by all fonts. FallbackFace takes the same last step for a fixed table of system files.
 * File lookups, fonts and faces each have their own cache that lives as long as the program.
 */
#include "engine/ui/Font.h"

#include <filesystem>
#include <map>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/ui/FontFace.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Faces the system offers for scripts a family lacks, in the order they are tried.
struct FallbackFiles {
    const char* regular;
    const char* bold;
};
// The position in this table is the index that FallbackFace takes, so moving a row changes which
// face is tried first.
const FallbackFiles kFallbacks[] = {
    {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"},
    {"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf"},
    {"NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf"},
    {"NotoSansHebrew-Regular.ttf", "NotoSansHebrew-Bold.ttf"},
    {"NotoSansBengali-Regular.ttf", "NotoSansBengali-Bold.ttf"},
    {"NotoSansTamil-Regular.ttf", "NotoSansTamil-Bold.ttf"},
    {"NotoSansTelugu-Regular.ttf", "NotoSansTelugu-Bold.ttf"},
    {"NotoSansGujarati-Regular.ttf", "NotoSansGujarati-Bold.ttf"},
    {"NotoSansGurmukhi-Regular.ttf", "NotoSansGurmukhi-Bold.ttf"},
    {"NotoSansKannada-Regular.ttf", "NotoSansKannada-Bold.ttf"},
    {"NotoSansMalayalam-Regular.ttf", "NotoSansMalayalam-Bold.ttf"},
    {"NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf"},
    {"NotoSansLao-Regular.ttf", "NotoSansLao-Bold.ttf"},
    {"NotoSansKhmer-Regular.ttf", "NotoSansKhmer-Bold.ttf"},
    {"NotoSansMyanmar-Regular.ttf", "NotoSansMyanmar-Bold.ttf"},
    {"NotoSansSinhala-Regular.ttf", "NotoSansSinhala-Bold.ttf"},
    {"NotoSansGeorgian-Regular.ttf", "NotoSansGeorgian-Bold.ttf"},
    {"NotoSansArmenian-Regular.ttf", "NotoSansArmenian-Bold.ttf"},
    {"NotoSansEthiopic-Regular.ttf", "NotoSansEthiopic-Bold.ttf"},
    {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc"},
    {"NotoSansSymbols-Regular.ttf", "NotoSansSymbols-Bold.ttf"},
    {"NotoSansSymbols2-Regular.ttf", "NotoSansSymbols2-Regular.ttf"},
    {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
};
constexpr size_t kFallbackCount = sizeof(kFallbacks) / sizeof(kFallbacks[0]);

// The first folder that has the file wins. Misses are remembered as an empty string, so a font
// installed while the program runs is not noticed once it has been looked for.
std::string FindFile(const std::string& fileName) {
    static std::map<std::string, std::string> found;
    auto it = found.find(fileName);
    if (it != found.end()) return it->second;
    std::string result;
    for (const auto& dir : Font::SearchFolders()) {
        // With an error code, an unreadable or absent folder counts as a miss and does not throw.
        std::error_code ec;
        fs::path p = fs::path(dir) / fileName;
        if (fs::is_regular_file(p, ec)) {
            result = p.string();
            break;
        }
    }
    found[fileName] = result;
    return result;
}

// Owns the faces. Nothing removes entries, so the raw pointers handed out by FaceFor stay valid
// while the program runs.
std::map<std::string, std::unique_ptr<FontFace>>& FaceCache() {
    static std::map<std::string, std::unique_ptr<FontFace>> cache;
    return cache;
}

// Font files carry the family name without spaces: "Noto Sans" becomes "NotoSans", to which Get
// adds endings such as "-Regular.ttf".
std::string Squash(const std::string& family) {
    std::string s;
    for (char c : family)
        if (c != ' ') s += c;
    return s;
}

// Matches these exact endings, case included; other names are taken as a family.
bool LooksLikeFile(const std::string& n) {
    auto ends = [&](const char* e) {
        std::string x(e);
        return n.size() >= x.size() && n.compare(n.size() - x.size(), x.size(), x) == 0;
    };
    return ends(".ttf") || ends(".otf") || ends(".ttc") || ends(".TTF") || ends(".OTF");
}
} // namespace

// Configured folders come first, so a file there wins over a system file of the same name. Entries
// that are not strings are skipped.
std::vector<std::string> Font::SearchFolders() {
    std::vector<std::string> dirs;
    if (const auto* extra = AppConfig::Find("ui.fontDirs"); extra && extra->is_array())
        for (const auto& d : *extra)
            if (d.is_string()) dirs.push_back(d.get<std::string>());
    for (const char* d : {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
                          "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/noto", "/usr/share/fonts/TTF",
                          "/usr/local/share/fonts"})
        dirs.emplace_back(d);
    return dirs;
}

// The search runs once, and a failure is kept as well. The names passed to Get are not empty, so
// Get does not call back into Default.
std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> def;
    static bool tried = false;
    if (!tried) {
        tried = true;
        def = Get("Noto Sans");
        if (!def) def = Get("DejaVu Sans");
        if (!def) Debug::LogError("Text: neither Noto Sans nor DejaVu Sans is installed; texts draw nothing");
    }
    return def;
}

// Tries the name as an asset address, then as a file, then as a family. Only successes are cached;
// a failed name is tried again, and logged again, on the next call.
std::shared_ptr<Font> Font::Get(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Font>> cache;
    if (name.empty()) return Default();
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    auto f = std::shared_ptr<Font>(new Font());
    f->_name = name;
    if (name.rfind("Assets/", 0) == 0) {
        auto bytes = std::make_shared<std::vector<uint8_t>>();
        if (!AssetDatabase::LoadBytes(name, *bytes)) return nullptr; // logged by the database
        // An asset fills the regular slot alone, so Face returns it for the other styles too.
        f->_styles[0].bytes = bytes;
    } else if (LooksLikeFile(name)) {
        std::error_code ec;
        if (!fs::is_regular_file(name, ec)) {
            Debug::LogError("Text: no font file \"" + name + "\"");
            return nullptr;
        }
        f->_styles[0].path = name;
        std::string bold = name;
        // Looks for a bold sibling by replacing the first "Regular" in the path: "Foo-Regular.ttf"
        // leads to "Foo-Bold.ttf". Without such a file the bold slot stays empty and Face uses
        // regular.
        if (auto p = bold.find("Regular"); p != std::string::npos) {
            bold.replace(p, 7, "Bold");
            if (fs::is_regular_file(bold, ec)) f->_styles[1].path = bold;
        }
    } else {
        std::string base = Squash(name);
        // Returns the first name that exists, so the order of each list is its preference.
        auto first = [](std::initializer_list<std::string> names) {
            for (const auto& n : names)
                if (auto p = FindFile(n); !p.empty()) return p;
            return std::string();
        };
        f->_styles[0].path =
            first({base + "-Regular.ttf", base + ".ttf", base + "-Regular.otf", base + ".otf"});
        f->_styles[1].path = first({base + "-Bold.ttf", base + "-Bold.otf"});
        f->_styles[2].path = first({base + "-Italic.ttf", base + "-Oblique.ttf"});
        f->_styles[3].path = first({base + "-BoldItalic.ttf", base + "-BoldOblique.ttf"});
        // Regular is the one style a family must have, because Face ends its fallback there.
        if (f->_styles[0].path.empty()) {
            Debug::LogError("Text: no font family \"" + name + "\" in the font folders");
            return nullptr;
        }
    }
    cache[name] = f;
    return f;
}

// Each source, collection index and pixel size gets its own face, with a key such as
// "NotoSans-Regular.ttf#0@32" after the folder. Asset bytes are keyed by address; an opened face
// shares ownership of them, so that address is not reused while it is cached.
FontFace* Font::FaceFor(const Source& src, int pixelSize) {
    if (!src.Valid()) return nullptr;
    std::string key =
        (src.bytes ? "mem:" + std::to_string(reinterpret_cast<uintptr_t>(src.bytes.get())) : src.path) + "#" +
        std::to_string(src.index) + "@" + std::to_string(pixelSize);
    auto& cache = FaceCache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.get();
    auto face =
        FontFace::Open(src.path, src.bytes, src.index, pixelSize, src.path.empty() ? "asset font" : src.path);
    FontFace* raw = face.get();
    cache[key] = std::move(face); // a failed open is remembered as null
    return raw;
}

// Bold italic falls back to bold and then regular; bold and italic go straight to regular. The
// slots are indexed by the value of FontStyle, so its order must match the one used in Get.
FontFace* Font::Face(FontStyle style, int pixelSize) {
    int s = static_cast<int>(style);
    const Source* src = &_styles[s];
    if (!src->Valid() && style == FontStyle::BoldAndItalic) src = &_styles[1];
    if (!src->Valid()) src = &_styles[0];
    return FaceFor(*src, pixelSize);
}

size_t Font::FallbackCount() {
    return kFallbackCount;
}

// Null means that the index is past the table or the system lacks the file, so callers should go
// on to the next index.
FontFace* Font::FallbackFace(size_t index, FontStyle style, int pixelSize) {
    if (index >= kFallbackCount) return nullptr;
    bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    Source src;
    src.path = FindFile(bold ? kFallbacks[index].bold : kFallbacks[index].regular);
    // A missing bold file gives way to the regular one: showing the script matters more than its
    // weight.
    if (src.path.empty() && bold) src.path = FindFile(kFallbacks[index].regular);
    if (src.path.empty()) return nullptr;
    return FaceFor(src, pixelSize);
}

} // namespace engine
