/*
 * Keeps the player's best score per board in memory and mirrors the whole map to one JSON file.
 * The constructor loads the file, SignIn opens the way for reports, and ReportScore writes through
 * at once, so memory and file hold the same scores after a successful report. Completions run
 * before the call returns.
 */
#include "engine/platform/GameServices.h"

#include "engine/core/Log.h"
#include "engine/json/JSONNode.h"
#include "engine/json/JsonWriter.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {
constexpr std::string_view Tag = "GameServices";
}

LocalGameServices::LocalGameServices(FileSystem& fs, std::filesystem::path file, LocalPlayer player)
    : fs(fs), file(std::move(file)), player(std::move(player)) {
    Load();
}

void LocalGameServices::SignIn(Done done) {
    signedIn = !player.id.empty();
    if (done) {
        done(signedIn);
    }
}

void LocalGameServices::ReportScore(std::string_view leaderboardId, std::int64_t score, Done done) {
    bool ok = false;
    if (signedIn && !leaderboardId.empty()) {
        const auto kept = scores.find(leaderboardId);
        // An equal or lower score counts as accepted without touching the file: with 50 kept, a
        // report of 40 gives done(true) and the board stays at 50.
        if (kept != scores.end() && kept->second >= score) {
            ok = true;
        } else {
            auto before = scores; // a handful of boards: the copy is cheap
            scores[std::string(leaderboardId)] = score;
            ok = Write();
            if (!ok) {
                // Puts the old map back so that Score doesn't return a value the file never
                // received; a board that was new disappears again.
                scores = std::move(before);
            }
        }
    }
    if (done) {
        done(ok);
    }
}

std::optional<std::int64_t> LocalGameServices::Score(std::string_view leaderboardId) const {
    const auto kept = scores.find(leaderboardId);
    return kept != scores.end() ? std::optional(kept->second) : std::nullopt;
}

void LocalGameServices::Load() {
    // The backup is checked too, because it may be all that is left; with neither file this is a
    // first run and nothing is logged.
    if (!fs.Exists(file) && !fs.Exists(AtomicFile::BackupPath(file))) {
        return;
    }
    const std::optional<JSONNode> parsed = AtomicFile(fs).ReadJsonWithFallback(
        file, [](const JSONNode& node) { return node["scores"].IsObject(); });
    if (!parsed) {
        Log::Warning(Tag, "No usable leaderboards in " + file.string() + "; starting empty.");
        return;
    }
    for (const auto& [id, score] : (*parsed)["scores"].Members()) {
        // Entries that aren't numbers are skipped one by one, so the other boards still load.
        if (score.IsNumber()) {
            scores[id] = score.AsLong();
        }
    }
}

bool LocalGameServices::Write() {
    JSONNode boards = JSONNode::MakeObject();
    for (const auto& [id, score] : scores) {
        boards.Set(id, JSONNode(score));
    }
    JSONNode root = JSONNode::MakeObject();
    root.Set("scores", std::move(boards));
    AtomicFile writer(fs);
    const WriteResult result = writer.Write(file, ConvertToJsonString(root, false));
    if (!result) {
        Log::Error(Tag, "Leaderboards not saved: " + result.error.what);
    }
    return result.ok;
}

} // namespace engine
