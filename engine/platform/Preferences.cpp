/*
 * Keeps typed settings in a map that is filled from a JSON file at construction and written back
 * by Save. Getters go through Find and setters through Put, which raises `dirty` only on a real
 * change; the delete methods do the same. Save splits the map into one JSON object per type, and
 * Parse merges those objects back. Nothing is saved on destruction, so the owner has to call Save.
 */
#include "engine/platform/Preferences.h"

#include "engine/core/Log.h"
#include "engine/json/JSONNode.h"
#include "engine/json/JsonWriter.h"
#include "engine/platform/AtomicFile.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

constexpr std::string_view Tag = "Preferences";

// The double nearest the float's shortest decimal form, so 0.1f is stored as 0.1 rather than
// 0.10000000149011612; it still reads back as the same float.
double ShortestDouble(float value) {
    // A float's shortest form takes about 15 characters at most, as in "-1.17549435e-38", so it
    // fits with room to spare.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

} // namespace

Preferences::Preferences(FileSystem& fs, std::filesystem::path file)
    : fs(fs), file(std::move(file)) {
    Load();
}

void Preferences::Load() {
    // Checked before reading so that a first run, with neither file nor backup, starts empty
    // without a warning.
    const bool existed = fs.Exists(file) || fs.Exists(AtomicFile::BackupPath(file));
    AtomicFile reader(fs);
    // Parse serves as the acceptance check and also fills `values`, so the returned text is only
    // tested for presence.
    const auto text = reader.ReadWithFallback(file, [&](std::string_view t) { return Parse(t); });
    if (!text && existed) {
        Log::Warning(Tag, "Starting with empty preferences: " + file.string() + " is unusable.");
    }
}

// Fills the store from `text`; leaves it untouched and returns false when the text isn't a
// preferences document.
bool Preferences::Parse(std::string_view text) {
    std::string reason;
    const auto root = JSONNode::Parse(text, &reason);
    if (!root || !root->IsObject()) {
        Log::Warning(Tag, file.string() + " is not a preferences file" +
                              (reason.empty() ? std::string() : ": " + reason));
        return false;
    }
    // Collected apart and moved in at the end, so the store is replaced as a whole. Entries of the
    // wrong type are dropped one by one without rejecting the document. A key found in several
    // sections keeps the last one read: strings win over floats, and floats over ints.
    decltype(values) loaded;
    for (const auto& [key, node] : (*root)["ints"].Members()) {
        if (node.IsNumber()) {
            loaded.insert_or_assign(key, node.AsInt());
        }
    }
    for (const auto& [key, node] : (*root)["floats"].Members()) {
        if (node.IsNumber()) {
            loaded.insert_or_assign(key, node.AsFloat());
        }
    }
    for (const auto& [key, node] : (*root)["strings"].Members()) {
        if (node.IsString()) {
            loaded.insert_or_assign(key, node.AsString());
        }
    }
    values = std::move(loaded);
    return true;
}

// Returns null both for a missing key and for one that holds another type. The pointer refers into
// the map, so it must not be kept across a change to that entry. The map's std::less<> lets a
// string_view be looked up without building a string.
template <typename T> const T* Preferences::Find(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Preferences::Put(std::string key, Value value) {
    const auto it = values.find(key);
    // Variants compare their type as well as their value, so int 1 and float 1 differ: setting the
    // second replaces the first and marks the store dirty.
    if (it != values.end() && it->second == value) {
        return; // unchanged: no reason to write the file again
    }
    values.insert_or_assign(std::move(key), std::move(value));
    dirty = true;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

void Preferences::SetInt(std::string key, int value) {
    Put(std::move(key), value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

void Preferences::SetFloat(std::string key, float value) {
    // The refusal comes before Put, so the key keeps the value it had.
    if (!std::isfinite(value)) {
        Log::Warning(Tag, "Ignored a non-finite value for " + key + ".");
        return;
    }
    Put(std::move(key), value);
}

std::string Preferences::GetString(std::string_view key, std::string defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : defaultValue;
}

void Preferences::SetString(std::string key, std::string value) {
    Put(std::move(key), std::move(value));
}

// True for a value of any type, so a getter of another type can still return its default for a key
// that exists.
bool Preferences::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    // Deleting an absent key leaves `dirty` alone and so causes no write.
    if (it != values.end()) {
        values.erase(it);
        dirty = true;
    }
}

void Preferences::DeleteAll() {
    if (!values.empty()) {
        values.clear();
        dirty = true;
    }
}

bool Preferences::Save() {
    // Loading doesn't set `dirty`, so an unusable file stays as it is on disk until some value
    // changes.
    if (!dirty) {
        return true;
    }
    JSONNode ints = JSONNode::MakeObject();
    JSONNode floats = JSONNode::MakeObject();
    JSONNode strings = JSONNode::MakeObject();
    for (const auto& [key, value] : values) {
        // The type picks the section, and the section is how Parse knows the type again. Without
        // it, a float 2 and an int 2 could not be told apart as JSON numbers.
        if (const int* i = std::get_if<int>(&value)) {
            ints.Set(key, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            floats.Set(key, ShortestDouble(*f));
        } else {
            strings.Set(key, std::get<std::string>(value));
        }
    }
    JSONNode root = JSONNode::MakeObject();
    root.Set("ints", std::move(ints));
    root.Set("floats", std::move(floats));
    root.Set("strings", std::move(strings));
    AtomicFile writer(fs);
    if (!writer.Write(file, ConvertToJsonString(root, false))) {
        Log::Error(Tag, "Preferences not saved; the changes are kept for the next save.");
        return false;
    }
    // Cleared only after a successful write; clearing it earlier would make the next Save skip
    // changes that never reached the disk.
    dirty = false;
    return true;
}

} // namespace engine
