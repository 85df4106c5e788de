// vt_packer: packs content files into our bundle container, optionally scrambled, and lists or
// unpacks bundles. Used by the content pipeline (content/CMakeLists.txt); see docs/bundle-format.md.
//
//   vt_packer pack --out FILE [--tree DIR PREFIX]... [--file ADDRESS PATH]... [--exclude-ext .svg]...
//                  [--scramble none|level|headtail] [--key N] [--hkey N] [--tkey N] [--depfile FILE]
//   vt_packer list FILE [--scramble ...] [--key N] [--hkey N] [--tkey N]
//   vt_packer scramble --in FILE --out FILE --scramble level|headtail [keys]
//   vt_packer manifest --package NAME --version V --out DIR [--buildin FILE] [--scramble ...] BUNDLE...
//
// Keys default to the game's defaults (settings "bundle.levelKey", "bundle.headKey", "bundle.tailKey").
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include <zlib.h>

#include "engine/bundle/BundleFile.h"
#include "engine/bundle/BundleKeys.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/bundle/XorCipher.h"
#include "engine/crypto/Sha256.h"
#include "engine/packages/PackageManifest.h"
#include "engine/platform/AtomicFile.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Command-line options are gathered into one Options value, which main then hands to the function
// of the chosen command. Pack builds a bundle from files, List and Manifest open existing bundles,
// and ScrambleFile rewrites a file's bytes as they are. All four share Scramble, which both
// applies and undoes the scrambling, so a bundle must be read with the mode and keys it was packed
// with. Files are read whole into memory and written through AtomicFile. The exit code is 0 for
// success, 1 for a failed read, write or bundle, and 2 for a wrong command line.
struct Options {
    std::string command;
    std::string out, in, depfile, package, version, buildin;
    std::vector<std::pair<std::string, std::string>> trees; // dir, prefix
    std::vector<std::pair<std::string, std::string>> files; // address, path
    std::vector<std::string> excludeExt;
    // Arguments that belong to no option: the bundle to list, or the bundles that go into a
    // manifest.
    std::vector<std::string> positional;
    std::string scramble = "none";
    int key = BundleKeys::DefaultLevelKey, hkey = BundleKeys::DefaultHeadKey,
        tkey = BundleKeys::DefaultTailKey;
};

// Returns the exit code, so a caller can print the reason and leave in one statement.
int Usage(const char* why) {
    std::fprintf(stderr, "vt_packer: %s\n", why);
    std::fprintf(stderr, "usage: vt_packer pack --out FILE [--tree DIR PREFIX]... [--file ADDRESS PATH]...\n"
                         "                 [--exclude-ext EXT]... [--scramble none|level|headtail]\n"
                         "                 [--key N] [--hkey N] [--tkey N] [--depfile FILE]\n"
                         "       vt_packer list FILE [--scramble ...] [keys]\n"
                         "       vt_packer scramble --in FILE --out FILE --scramble level|headtail [keys]\n"
                         "       vt_packer manifest --package NAME --version V --out DIR [--buildin FILE]\n"
                         "                 [--scramble ...] [keys] BUNDLE...\n");
    return 2;
}

// Leaves `out` untouched on failure, so a default key survives a bad argument.
bool ParseByte(const std::string& s, int& out) {
    try {
        size_t used = 0;
        // Base 0 takes the base from the prefix: "0x1F" is 31 and "010" is octal 8. Text that is
        // no number, or too large for a long, throws and ends in the catch below.
        long v = std::stol(s, &used, 0);
        // `used` catches trailing text: "12a" stops after 2 of 3 characters and is refused.
        if (used != s.size() || v < 0 || v > 255) return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

// The view owns nothing, so the vector must outlive it and keep its size while it is in use.
std::string_view AsView(const std::vector<uint8_t>& v) {
    return {reinterpret_cast<const char*>(v.data()), v.size()};
}

// An empty file counts as a success with no bytes; false means it could not be opened or that
// reading broke off.
bool ReadAll(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    // Stream buffer iterators take the bytes raw, where formatted reading would skip whitespace.
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

// Works in place on the whole buffer, and a second run with the same mode and keys restores the
// bytes. Mode "none" matches neither test and changes nothing. The casts lose nothing, as
// ParseByte holds keys from the command line to 0..255.
void Scramble(std::vector<uint8_t>& bytes, const Options& o) {
    if (o.scramble == "level") XorCipher::Apply(bytes.data(), bytes.size(), static_cast<uint8_t>(o.key));
    if (o.scramble == "headtail")
        XorCipher::ApplyHeadTail(bytes.data(), bytes.size(), static_cast<uint8_t>(o.hkey),
                                 static_cast<uint8_t>(o.tkey));
}

std::string Escape(const std::string& p) {
    std::string r;
    for (char c : p) {
        if (c == ' ' || c == '\\' || c == '#' || c == '$') r += '\\';
        r += c;
    }
    return r;
}

int Pack(const Options& o) {
    if (o.out.empty()) return Usage("pack needs --out");
    // Address -> source file; a later tree wins, so a generated copy can stand in for an authored one.
    std::map<std::string, std::string> entries;
    // The map holds one source per address and is sorted, so the order in which entries reach the
    // writer does not depend on the order the file system lists them.
    for (auto& [dir, prefix] : o.trees) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue; // a tree that does not exist yet adds nothing
        // The error_code forms keep the walk from throwing on a folder it cannot read; the error
        // ends the loop and is reported after it.
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            std::string ext = it->path().extension().string();
            // Lower-casing lets ".svg" exclude "A.SVG" too. The excluded extensions are compared
            // as typed, so they are given in lower case with their dot. The unsigned char
            // parameter matters, since tolower is undefined for negative values.
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (std::find(o.excludeExt.begin(), o.excludeExt.end(), ext) != o.excludeExt.end()) continue;
            std::string rel = fs::relative(it->path(), dir).generic_string();
            // With the tree "assets" and the prefix "ui", assets/icons/a.png gets the address
            // ui/icons/a.png.
            entries[prefix.empty() ? rel : prefix + "/" + rel] = it->path().string();
        }
        if (ec) {
            std::fprintf(stderr, "vt_packer: cannot walk %s: %s\n", dir.c_str(), ec.message().c_str());
            return 1;
        }
    }
    // Added after the trees, so a single file replaces a tree's entry of the same address wherever
    // its option stood on the command line.
    for (auto& [address, path] : o.files)
        entries[address] = path;

    BundleWriter w;
    for (auto& [address, path] : entries) {
        std::vector<uint8_t> bytes;
        if (!ReadAll(path, bytes)) {
            std::fprintf(stderr, "vt_packer: cannot read %s\n", path.c_str());
            return 1;
        }
        if (!w.Add(address, std::move(bytes))) {
            std::fprintf(stderr, "vt_packer: cannot add '%s'\n", address.c_str());
            return 1;
        }
    }
    std::vector<uint8_t> out = w.Finish();
    // Scrambles the finished container, not the single entries, so a reader has to undo it before
    // it can open the bundle.
    Scramble(out, o);
    std::error_code ec;
    // A bare file name has an empty parent and needs no folder made.
    if (auto parent = fs::path(o.out).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
    std::string error;
    if (!AtomicFile::Write(o.out, AsView(out), &error)) {
        std::fprintf(stderr, "vt_packer: %s\n", error.c_str());
        return 1;
    }
    // Written only once the bundle is in place. It is a make rule with the bundle as target and
    // each packed source as a prerequisite, one per continued line.
    if (!o.depfile.empty()) {
        std::string dep = Escape(o.out) + ":";
        for (auto& [address, path] : entries)
            dep += " \\\n  " + Escape(path);
        dep += "\n";
        if (!AtomicFile::Write(o.depfile, dep, &error)) {
            std::fprintf(stderr, "vt_packer: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

int List(const Options& o) {
    if (o.positional.empty()) return Usage("list needs a bundle file");
    std::vector<uint8_t> bytes;
    if (!ReadAll(o.positional[0], bytes)) {
        std::fprintf(stderr, "vt_packer: cannot read %s\n", o.positional[0].c_str());
        return 1;
    }
    // Undoes the scrambling before the container is parsed.
    Scramble(bytes, o);
    BundleError err;
    std::string msg;
    auto b = BundleFile::OpenMemory(std::move(bytes), &err, &msg);
    if (!b) {
        std::fprintf(stderr, "vt_packer: %s: %s\n", o.positional[0].c_str(), msg.c_str());
        return 1;
    }
    for (auto& e : b->Entries())
        std::printf("%s\t%s\t%llu\t%08x\n", e.address.c_str(), BundleFormat::KindName(e.kind),
                    static_cast<unsigned long long>(e.size), e.crc32);
    std::string bad;
    // The check follows the listing, so a corrupt bundle still shows its entries, and the exit
    // code tells the difference.
    if (b->VerifyAll(&bad) != BundleError::None) {
        std::fprintf(stderr, "vt_packer: entry '%s' is corrupt\n", bad.c_str());
        return 1;
    }
    return 0;
}

// Never parses the content, so it takes any file, and running it again on the result with the same
// options gives the input back. The input is fully read before the write, so both paths may be the
// same.
int ScrambleFile(const Options& o) {
    if (o.in.empty() || o.out.empty() || o.scramble == "none")
        return Usage("scramble needs --in, --out, --scramble");
    std::vector<uint8_t> bytes;
    if (!ReadAll(o.in, bytes)) {
        std::fprintf(stderr, "vt_packer: cannot read %s\n", o.in.c_str());
        return 1;
    }
    Scramble(bytes, o);
    std::string error;
    if (!AtomicFile::Write(o.out, AsView(bytes), &error)) {
        std::fprintf(stderr, "vt_packer: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Prints the failure itself; callers only have to return 1.
bool WriteText(const std::string& path, const std::string& text) {
    std::string error;
    if (!AtomicFile::Write(path, text, &error)) {
        std::fprintf(stderr, "vt_packer: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The package's manifest (its bundles, their stored size, CRC-32 and SHA-256, the addresses each
// holds), its version file, and optionally the index of files shipped inside the application. The
// same manifest serves a package shipped offline and one a CDN serves in host mode.
int Manifest(const Options& o) {
    if (o.package.empty() || o.version.empty() || o.out.empty())
        return Usage("manifest needs --package, --version, --out");
    // Both become parts of the file names written below.
    if (!PackageManifest::IsSafeName(o.package) || !PackageManifest::IsSafeName(o.version))
        return Usage("package and version are letters, digits, '_', '-', '.'");
    nlohmann::json bundles = nlohmann::json::array();
    nlohmann::json buildin = nlohmann::json::array();
    for (auto& path : o.positional) {
        std::vector<uint8_t> stored;
        if (!ReadAll(path, stored)) {
            std::fprintf(stderr, "vt_packer: cannot read %s\n", path.c_str());
            return 1;
        }
        // Eight hex digits and the terminator fit with room to spare.
        char crc[16];
        std::snprintf(crc, sizeof crc, "%08x",
                      static_cast<unsigned>(crc32(0L, stored.data(), static_cast<uInt>(stored.size()))));
        // Size, CRC and hash describe the bytes as stored, scrambled or not, so they can be
        // checked without the keys. Scramble works in place, so reading the addresses takes a
        // copy.
        std::vector<uint8_t> plain = stored;
        Scramble(plain, o);
        std::string msg;
        auto b = BundleFile::OpenMemory(std::move(plain), nullptr, &msg);
        if (!b) {
            std::fprintf(stderr, "vt_packer: %s: %s\n", path.c_str(), msg.c_str());
            return 1;
        }
        // Only the file name is recorded: build/a.bundle is listed as a.bundle.
        std::string name = fs::path(path).filename().string();
        nlohmann::json assets = nlohmann::json::array();
        for (auto& e : b->Entries())
            assets.push_back(e.address);
        if (!PackageManifest::IsSafeName(name)) {
            std::fprintf(stderr, "vt_packer: %s: a bundle name is letters, digits, '_', '-', '.'\n",
                         path.c_str());
            return 1;
        }
        bundles.push_back({{"name", name},
                           {"size", stored.size()},
                           {"crc32", crc},
                           {"hash", Sha256::Hex(AsView(stored))},
                           {"assets", assets}});
        buildin.push_back({{"PackageName", o.package}, {"FileName", name}, {"FileCRC32", crc}});
    }
    nlohmann::json manifest = {{"package", o.package}, {"version", o.version}, {"bundles", bundles}};
    std::error_code ec;
    fs::create_directories(o.out, ec);
    const std::string base = o.out + "/PackageManifest_" + o.package;
    // The manifest goes first, so a failure here leaves no version file pointing at a manifest
    // that was not written. Package Main at version 1.2 gives PackageManifest_Main_1.2.json and
    // PackageManifest_Main.version.
    if (!WriteText(base + "_" + o.version + ".json", manifest.dump(1) + "\n")) return 1;
    // No newline is added, so the content is exactly the version string.
    if (!WriteText(base + ".version", o.version)) return 1;
    if (!o.buildin.empty()) {
        nlohmann::json index = {{"BuildinFiles", buildin}};
        // Another package's entries in an existing index are kept.
        std::vector<uint8_t> old;
        // A missing index is no error; the new one then holds this package alone.
        if (ReadAll(o.buildin, old)) {
            // With exceptions off, broken JSON gives a discarded value, which is not an object,
            // and the index is started afresh.
            auto prev = nlohmann::json::parse(old.begin(), old.end(), nullptr, false);
            // On an object without the key, the lookup adds a null, which fails the array test.
            if (prev.is_object() && prev["BuildinFiles"].is_array())
                for (auto& e : prev["BuildinFiles"])
                    if (e.value("PackageName", "") != o.package) index["BuildinFiles"].push_back(e);
        }
        if (!WriteText(o.buildin, index.dump(1) + "\n")) return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("no command");
    Options o;
    o.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Tells whether n values follow the option. For "vt_packer pack --out", argc is 3 and i is
        // 2, so need(1) fails and the option falls through to the "incomplete" message.
        auto need = [&](int n) { return i + n < argc; };
        if (a == "--out" && need(1))
            o.out = argv[++i];
        else if (a == "--in" && need(1))
            o.in = argv[++i];
        else if (a == "--depfile" && need(1))
            o.depfile = argv[++i];
        else if (a == "--package" && need(1))
            o.package = argv[++i];
        else if (a == "--version" && need(1))
            o.version = argv[++i];
        else if (a == "--buildin" && need(1))
            o.buildin = argv[++i];
        else if (a == "--tree" && need(2)) {
            o.trees.emplace_back(argv[i + 1], argv[i + 2]);
            i += 2;
        } else if (a == "--file" && need(2)) {
            o.files.emplace_back(argv[i + 1], argv[i + 2]);
            i += 2;
        } else if (a == "--exclude-ext" && need(1))
            o.excludeExt.push_back(argv[++i]);
        else if (a == "--scramble" && need(1)) {
            o.scramble = argv[++i];
            // Checked here because Scramble silently does nothing for a mode it does not know.
            if (o.scramble != "none" && o.scramble != "level" && o.scramble != "headtail")
                return Usage("--scramble takes none, level or headtail");
        } else if ((a == "--key" || a == "--hkey" || a == "--tkey") && need(1)) {
            // The reference picks the field, so one parse and one range check serve all three
            // keys.
            int& dst = a == "--key" ? o.key : (a == "--hkey" ? o.hkey : o.tkey);
            if (!ParseByte(argv[++i], dst)) return Usage("a key is a number from 0 to 255");
        } else if (!a.empty() && a[0] == '-')
            return Usage(("unknown or incomplete option " + a).c_str());
        else
            o.positional.push_back(a);
    }
    // The command is looked at only after all options have parsed, so a bad option is reported
    // first. Options a command does not use are accepted and ignored.
    if (o.command == "pack") return Pack(o);
    if (o.command == "list") return List(o);
    if (o.command == "scramble") return ScrambleFile(o);
    if (o.command == "manifest") return Manifest(o);
    return Usage("unknown command");
}
