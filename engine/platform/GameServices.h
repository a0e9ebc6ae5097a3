#pragma once

#include "engine/platform/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The platform's game services: the player's sign-in and leaderboards. Completions run before the
// call returns or later on the main thread, never on another thread.
class GameServices {
public:
    using Done = std::function<void(bool ok)>;

    virtual ~GameServices() = default;

    virtual void SignIn(Done done) = 0;
    virtual bool IsSignedIn() const = 0;
    // "" while signed out.
    virtual std::string PlayerId() const = 0;
    virtual std::string PlayerName() const = 0;
    // Refused (done(false)) while signed out.
    virtual void ReportScore(std::string_view leaderboardId, std::int64_t score, Done done) = 0;
    // The score the board keeps for the player, if any.
    virtual std::optional<std::int64_t> Score(std::string_view leaderboardId) const = 0;
};

struct LocalPlayer {
    std::string id;
    std::string name;
};

// Game services that work offline: sign-in always succeeds with the configured player, and each
// board keeps the player's best score in one JSON file, written whole and atomically on every
// change so a restart finds the boards as they were.
class LocalGameServices final : public GameServices {
public:
    // Reads the boards from `file` (or its backup); a damaged file is logged and the boards start
    // empty. An empty player id refuses sign-in.
    LocalGameServices(FileSystem& fs, std::filesystem::path file, LocalPlayer player);

    void SignIn(Done done) override;
    bool IsSignedIn() const override { return signedIn; }
    std::string PlayerId() const override { return signedIn ? player.id : std::string(); }
    std::string PlayerName() const override { return signedIn ? player.name : std::string(); }
    // A score below the kept one is accepted and changes nothing; false when the file could not
    // be written (the board then keeps its previous score).
    void ReportScore(std::string_view leaderboardId, std::int64_t score, Done done) override;
    std::optional<std::int64_t> Score(std::string_view leaderboardId) const override;

    const std::filesystem::path& File() const { return file; }

private:
    void Load();
    bool Write();

    FileSystem& fs;
    std::filesystem::path file;
    LocalPlayer player;
    bool signedIn = false;
    std::map<std::string, std::int64_t, std::less<>> scores;
};

} // namespace engine
