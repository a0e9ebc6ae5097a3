/*
 * Keeps the scheduled notifications in a list in memory and mirrors that list in a JSON file. The
 * constructor fills the list from the file, then picks up the callback data left by an opened
 * notification. Schedule and CancelAll change the list first and then write it out, putting the
 * old list back when the write fails, so memory does not run ahead of the disk. The opened-from
 * data is held apart from the list and is handed out by TakeOpenedFrom.
 */
#include "engine/platform/NotificationScheduler.h"

#include "engine/core/Log.h"
#include "engine/json/JSONNode.h"
#include "engine/json/JsonWriter.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Clock.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

constexpr std::string_view Tag = "Notifications";

// Load looks up these same key names, so a rename has to be made in both places.
JSONNode ToJson(const LocalNotification& n, const std::string& due) {
    JSONNode node = JSONNode::MakeObject();
    node.Set("id", JSONNode(n.id));
    node.Set("delay", JSONNode(n.delaySeconds));
    node.Set("title", JSONNode(n.title));
    node.Set("message", JSONNode(n.message));
    node.Set("callbackData", JSONNode(n.callbackData));
    node.Set("vibrate", JSONNode(n.vibrate));
    node.Set("smallIcon", JSONNode(n.smallIcon));
    node.Set("largeIcon", JSONNode(n.largeIcon));
    if (!due.empty()) {
        node.Set("due", JSONNode(due));
    }
    return node;
}

} // namespace

// The file system and the clock are kept by reference and pointer, so both must outlive the
// scheduler. Without a clock, new entries get no due time.
LocalNotificationScheduler::LocalNotificationScheduler(FileSystem& fs,
                                                       std::filesystem::path dataDir,
                                                       const Clock* clock)
    : fs(fs), dataDir(std::move(dataDir)), clock(clock) {
    Load();
    TakeOpenedFile();
}

std::vector<LocalNotification> LocalNotificationScheduler::Scheduled() const {
    std::vector<LocalNotification> list;
    list.reserve(scheduled.size());
    for (const Entry& entry : scheduled) {
        list.push_back(entry.notification);
    }
    return list;
}

bool LocalNotificationScheduler::Schedule(const std::vector<LocalNotification>& notifications) {
    const std::vector<Entry> before = scheduled;
    for (const LocalNotification& n : notifications) {
        // A skipped notification does not make the call return false, and one already scheduled
        // under its id stays, since the erase comes later. A delay of 0 is accepted.
        if (n.delaySeconds < 0) {
            Log::Warning(Tag, "Notification " + std::to_string(n.id) +
                                  " has a negative delay; not scheduled.");
            continue;
        }
        // Erasing before appending keeps ids unique within this call: the last of two equal ids
        // wins. Rescheduling 1 in the list 1, 2 gives 2, 1.
        std::erase_if(scheduled, [&](const Entry& e) { return e.notification.id == n.id; });
        std::string due;
        if (clock != nullptr) {
            // With the clock at 12:00:00 and a delay of 90, the due time is 12:01:30.
            due = FormatIso8601Utc(clock->NowUtc() + std::chrono::seconds(n.delaySeconds));
        }
        scheduled.push_back({n, std::move(due)});
    }
    if (!Write()) {
        scheduled = before;
        return false;
    }
    return true;
}

void LocalNotificationScheduler::CancelAll() {
    // The file is checked too because Load may have found it unusable and left the list empty; it
    // is then still overwritten with an empty list.
    if (scheduled.empty() && !fs.Exists(File())) {
        return;
    }
    std::vector<Entry> before;
    before.swap(scheduled);
    if (!Write()) {
        // Nothing is cancelled on disk, so nothing is cancelled here either.
        scheduled.swap(before);
    }
}

std::optional<std::string> LocalNotificationScheduler::TakeOpenedFrom() {
    std::optional<std::string> taken;
    // Swapping with an empty optional clears the member. Merely moving from it would leave it
    // holding a string, and the next call would return a value again.
    taken.swap(openedFrom);
    return taken;
}

void LocalNotificationScheduler::Load() {
    const std::filesystem::path file = File();
    // A backup on its own is enough to go on, so a lost main file does not by itself mean starting
    // empty.
    if (!fs.Exists(file) && !fs.Exists(AtomicFile::BackupPath(file))) {
        return;
    }
    const std::optional<JSONNode> parsed = AtomicFile(fs).ReadJsonWithFallback(
        file, [](const JSONNode& node) { return node["notifications"].IsArray(); });
    if (!parsed) {
        Log::Warning(Tag, "No usable notifications in " + file.string() + "; starting empty.");
        return;
    }
    for (const JSONNode& item : (*parsed)["notifications"].Items()) {
        // An entry without a numeric id and delay is dropped silently while the others load. The
        // file is not rewritten here.
        if (!item["id"].IsNumber() || !item["delay"].IsNumber()) {
            continue;
        }
        LocalNotification n;
        n.id = item["id"].AsInt();
        n.delaySeconds = item["delay"].AsLong();
        n.title = item["title"].AsString();
        n.message = item["message"].AsString();
        n.callbackData = item["callbackData"].AsString();
        n.vibrate = item["vibrate"].AsBool();
        n.smallIcon = item["smallIcon"].AsString();
        n.largeIcon = item["largeIcon"].AsString();
        // The stored due time is kept as it was, not worked out again from the delay, so a restart
        // does not postpone the notification.
        scheduled.push_back({std::move(n), item["due"].AsString()});
    }
}

void LocalNotificationScheduler::TakeOpenedFile() {
    const std::filesystem::path opened = dataDir / OpenedFileName;
    if (!fs.Exists(opened)) {
        return;
    }
    if (auto text = fs.ReadAll(opened)) {
        // Strips line ends that an editor or shell may add: "abc\r\n" becomes "abc". Other
        // trailing whitespace stays part of the data.
        while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) {
            text->pop_back();
        }
        // An empty file still counts as opened, with "" as its data. If reading fails nothing is
        // recorded, yet the file is removed below all the same.
        openedFrom = std::move(*text);
    }
    FileError error;
    if (!fs.Remove(opened, &error)) {
        // Left in place it would count as opened from a notification at every start.
        Log::Error(Tag, "Could not remove " + opened.string() + ": " + error.what);
    }
}

// Saves the whole list in its current order. A false result is what makes Schedule and CancelAll
// restore their earlier list.
bool LocalNotificationScheduler::Write() {
    JSONNode list = JSONNode::MakeArray();
    for (const Entry& entry : scheduled) {
        list.Add(ToJson(entry.notification, entry.due));
    }
    JSONNode root = JSONNode::MakeObject();
    root.Set("notifications", std::move(list));
    if (!fs.CreateDirectories(dataDir)) {
        Log::Error(Tag, "No data folder at " + dataDir.string() + "; notifications not kept.");
        return false;
    }
    AtomicFile writer(fs);
    const WriteResult result = writer.Write(File(), ConvertToJsonString(root, false));
    if (!result) {
        Log::Error(Tag, "Notifications not saved: " + result.error.what);
    }
    return result.ok;
}

} // namespace engine
