/*
 * Turns relative resource names into reads below one content folder. Each public loader first
 * passes its name through Resolve, which logs and refuses paths that could lead outside, and then
 * reads or lists through the FileSystem it was given. Failures come back as nullopt or an empty
 * list, with a warning from Resolve or the loader. Nothing is cached, so each call goes to the
 * file system again.
 */
#include "engine/platform/Resources.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

constexpr std::string_view Tag = "Resources";
// Order matters: LoadText takes the first match, so the exact name wins and then .txt, .json and
// .csv. ListTexts uses the same list as its filter, where "" admits files without an extension.
constexpr std::array<std::string_view, 4> Extensions = {"", ".txt", ".json", ".csv"};

} // namespace

Resources::Resources(FileSystem& fs, std::filesystem::path contentDir)
    : fs(fs), contentDir(std::move(contentDir)) {}

// The file a resource path names inside the content folder, or nullopt (logged) for a path that
// could reach outside it.
std::optional<std::filesystem::path> Resources::Resolve(std::string_view resourcePath,
                                                        bool allowEmpty) const {
    const std::filesystem::path relative(resourcePath);
    // An absolute path must be refused because operator/ would let it replace contentDir. A NUL
    // character would cut the name short once it is passed on as a C string.
    bool safe = (allowEmpty || !relative.empty()) && !relative.has_root_name() &&
                !relative.has_root_directory() && resourcePath.find('\0') == std::string_view::npos;
    for (const auto& part : relative) {
        // Compares whole components, so "a..b" is allowed while "a/../b" is refused, even though
        // it would end up inside the folder.
        safe = safe && part != "..";
    }
    if (!safe) {
        Log::Warning(Tag, "Refused the resource path \"" + std::string(resourcePath) +
                              "\": it must stay inside the content folder.");
        return std::nullopt;
    }
    return contentDir / relative;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) const {
    const auto base = Resolve(resourcePath, false);
    if (!base) {
        return std::nullopt;
    }
    for (const std::string_view extension : Extensions) {
        std::filesystem::path candidate = *base;
        // Appends to the name itself without a separator, so "level1" becomes "level1.txt".
        candidate += extension;
        // Reading (rather than asking Exists) also skips a folder of the same name.
        if (auto text = fs.ReadAll(candidate)) {
            return text;
        }
    }
    Log::Warning(Tag, "No resource " + std::string(resourcePath) + " in " + contentDir.string());
    return std::nullopt;
}

std::vector<std::string> Resources::ListTexts(std::string_view folder) const {
    std::vector<std::string> names;
    // An empty folder name is allowed here and lists the content folder itself.
    const auto dir = Resolve(folder, true);
    if (!dir) {
        return names;
    }
    for (const std::string& file : fs.List(*dir)) {
        const std::filesystem::path name(file);
        if (file.front() == '.') {
            continue; // hidden files are editor and system clutter, not content
        }
        const auto extension = name.extension().string();
        if (std::find(Extensions.begin(), Extensions.end(), extension) != Extensions.end()) {
            // Drops only the last extension: "map.v2.txt" gives "map.v2", a name LoadText can find
            // again.
            names.push_back(name.stem().string());
        }
    }
    // The stems need their own sort: "a-b.txt" comes before "a.txt", but "a" comes before "a-b".
    // It also brings repeats together for unique, such as level1.txt and level1.json.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::optional<JSONNode> Resources::LoadSettings(std::string_view name) const {
    // Only the check is wanted here; the path actually read is built below, under "settings".
    // Resolve has already logged a refusal.
    if (!Resolve(name, false)) {
        return std::nullopt;
    }
    const auto file = contentDir / "settings" / (std::string(name) + ".json");
    FileError error;
    const auto text = fs.ReadAll(file, &error);
    if (!text) {
        Log::Warning(Tag, "No settings " + std::string(name) + ": " + error.what);
        return std::nullopt;
    }
    std::string reason;
    auto settings = JSONNode::Parse(*text, &reason);
    if (!settings) {
        Log::Warning(Tag, "Settings " + file.string() + " are malformed: " + reason);
    }
    return settings;
}

} // namespace engine
