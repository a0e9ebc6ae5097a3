/*
 * Supplies the permutation tables and the digit that selects a row in them. Each table is built at
 * first use and then shared by reference.
 */
#include "app/quillgrove/ShuffleUtilities.h"

#include <array>

namespace {

#include "app/quillgrove/ShuffleTemplates.inc"

template <std::size_t Size>
ShuffleUtilities::RuleTable TableOf(const std::array<std::array<int, Size>, 9>& rows) {
    ShuffleUtilities::RuleTable table;
    // Row 0 becomes key 1, because key 0 means the authored order and has no row.
    for (std::size_t key = 1; key <= rows.size(); ++key) {
        const auto& row = rows[key - 1];
        table[static_cast<int>(key)] = std::vector<int>(row.begin(), row.end());
    }
    return table;
}

} // namespace

const ShuffleUtilities::RuleTable& ShuffleUtilities::GameFirstShuffleTemplate() {
    static const RuleTable table = TableOf(FirstGameRows);
    return table;
}

const ShuffleUtilities::RuleTable& ShuffleUtilities::GameSecondShuffleTemplate() {
    static const RuleTable table = TableOf(SecondGameRows);
    return table;
}

const ShuffleUtilities::RuleTable& ShuffleUtilities::GameThirdFourShuffleTemplate() {
    // With key 1, position 0 receives old element 8 and position 1 old element 3. Each row must
    // name 0 to 9 once, as ShuffleRule moves elements out and a repeat would pick up a moved-from
    // one.
    static const RuleTable table = {
        {1, {8, 3, 7, 5, 2, 6, 9, 0, 1, 4}}, {2, {8, 5, 6, 7, 0, 1, 2, 9, 3, 4}},
        {3, {3, 7, 4, 2, 8, 6, 5, 9, 1, 0}}, {4, {9, 0, 8, 1, 2, 3, 7, 6, 4, 5}},
        {5, {5, 9, 6, 4, 0, 8, 1, 7, 2, 3}}, {6, {3, 4, 1, 7, 9, 2, 0, 5, 8, 6}},
        {7, {4, 1, 3, 0, 9, 8, 5, 7, 6, 2}}, {8, {9, 3, 1, 8, 6, 5, 2, 4, 0, 7}},
        {9, {5, 2, 4, 9, 1, 0, 6, 8, 3, 7}},
    };
    return table;
}

char ShuffleUtilities::FirstDigitOf(std::string_view guid) {
    for (char c : guid) {
        if (c >= '0' && c <= '9') {
            return c;
        }
    }
    return '0';
}

char ShuffleUtilities::GetFirstGuidSymbol() {
    // Calling an empty std::function would throw, hence the test.
    return deviceGuid ? FirstDigitOf(deviceGuid()) : '0';
}
