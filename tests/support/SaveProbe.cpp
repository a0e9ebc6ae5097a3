/*
 * Produces a recognisable saved state and checks that a loaded one is whole. Save stamps the
 * current version on the top object and on each record, and VersionOf accepts a value only if all
 * those stamps agree. The two must be changed together, since one expects the layout the other
 * writes.
 */
#include "support/SaveProbe.h"

namespace testing_support {

engine::JSONNode SaveProbe::Save() {
    ++saveCalls;
    engine::JSONNode state = engine::JSONNode::MakeObject();
    state.Set("version", engine::JSONNode(version));
    engine::JSONNode list = engine::JSONNode::MakeArray();
    for (int i = 0; i < records; ++i) {
        engine::JSONNode record = engine::JSONNode::MakeObject();
        record.Set("level", engine::JSONNode(i));
        record.Set("version", engine::JSONNode(version));
        record.Set("completed", engine::JSONNode(i % 2 == 0));
        record.Set("word", engine::JSONNode("GARDEN" + std::to_string(i)));
        engine::JSONNode letters = engine::JSONNode::MakeArray();
        // Six letters, the number VersionOf looks for in each record.
        for (const char* letter : {"G", "A", "R", "D", "E", "N"}) {
            letters.Add(engine::JSONNode(letter));
        }
        record.Set("letters", std::move(letters));
        list.Add(std::move(record));
    }
    state.Set("records", std::move(list));
    return state;
}

int SaveProbe::VersionOf(const engine::JSONNode& value, int records) {
    if (!value.IsObject() || !value["version"].IsNumber()) {
        return -1;
    }
    const int version = value["version"].AsInt();
    const engine::JSONNode& list = value["records"];
    // Comparing the count first catches a cut or overlong list and keeps the indexes below in
    // range.
    if (static_cast<int>(list.Count()) != records) {
        return -1;
    }
    for (int i = 0; i < records; ++i) {
        const engine::JSONNode& record = list[static_cast<std::size_t>(i)];
        // If the top says version 2 and one record still says 1, the result is -1. The level must
        // equal the index, which also catches records out of order. The word and completed fields
        // are not compared.
        if (record["version"].AsInt() != version || record["level"].AsInt() != i ||
            record["letters"].Count() != 6) {
            return -1;
        }
    }
    return version;
}

} // namespace testing_support
