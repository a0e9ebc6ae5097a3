#pragma once

#include "engine/platform/FileSystem.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A small key-value store of int, float and string values, kept in one JSON file:
// {"ints":{...},"floats":{...},"strings":{...}}. A key holds one type at a time; reading it as
// another type gives the default. Changes are held in memory until Save.
class Preferences {
public:
    // Loads `file` (or its backup); a damaged file is logged and the store starts empty.
    Preferences(FileSystem& fs, std::filesystem::path file);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    // Not-a-number and infinities have no JSON form, so they are refused (and logged).
    void SetFloat(std::string key, float value);
    std::string GetString(std::string_view key, std::string defaultValue = "") const;
    void SetString(std::string key, std::string value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file atomically and durably if anything changed since the last good save.
    // On failure returns false (logged) and keeps the changes for the next Save.
    bool Save();
    bool Dirty() const { return dirty; }
    const std::filesystem::path& File() const { return file; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    bool Parse(std::string_view text);
    void Put(std::string key, Value value);
    template <typename T> const T* Find(std::string_view key) const;

    FileSystem& fs;
    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
};

} // namespace engine
