/*
 * Runs counter documents built in memory through ViewCounterChange::Of and checks whether a
 * device's report leads to a write, is already held, or is refused. In the table test, the kind a
 * case expects decides which results are compared. A second test fills the list of devices to its
 * limit and checks which entry gives way.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "sponsor/ViewCounterChange.h"

namespace {

using nlohmann::json;

// Sets both ok and exists, so a Refuse in the cases below comes from the fields or the sum, not
// from a failed read.
DocumentRead Counter(json fields) {
    DocumentRead document;
    document.ok = document.exists = true;
    document.id = "ViewCount";
    document.fields = std::move(fields);
    return document;
}

// Refuse cases are checked for kind and reason only, so their count and kept are not compared;
// Held cases compare count but not kept.
struct ReportCase {
    const char* name;
    json fields;
    ViewReport report;
    DocumentChange::Kind kind;
    // The count afterwards, and the device's total the document then keeps (-1: none).
    int count;
    int kept;
};

// What a report makes of the counter: only the views beyond what the document already holds
// of the device are added, so a report repeated after a lost answer adds nothing.
TEST(ViewCounterChange, AddsOnlyWhatTheDocumentDoesNotHoldOfTheDevice) {
    const json other = {{"device", "9"}, {"total", 50}};
    // The device's total decides, not the views sent: with 4 held and a total of 5, a report of 5
    // views takes 44 to 45. 2147483646 + 3 passes 2147483647, the largest signed 32-bit value, and
    // is refused.
    const std::vector<ReportCase> cases = {
        {"a device new to the counter",
         {{"count", 40}},
         {3, "7", 3},
         DocumentChange::Kind::Write,
         43,
         3},
        {"a device that reported before",
         {{"count", 40}, {"reports", {{{"device", "7"}, {"total", 3}}}}},
         {2, "7", 5},
         DocumentChange::Kind::Write,
         42,
         5},
        {"a report whose answer was lost, sent again with one more view",
         {{"count", 44}, {"reports", {{{"device", "7"}, {"total", 4}}}}},
         {5, "7", 5},
         DocumentChange::Kind::Write,
         45,
         5},
        {"a report that landed already",
         {{"count", 44}, {"reports", {other, {{"device", "7"}, {"total", 5}}}}},
         {5, "7", 5},
         DocumentChange::Kind::Held,
         44,
         5},
        {"another copy on the folder reported more",
         {{"count", 44}, {"reports", {{{"device", "7"}, {"total", 6}}}}},
         {5, "7", 5},
         DocumentChange::Kind::Held,
         44,
         6},
        {"a list that is no list",
         {{"count", 40}, {"reports", "?"}},
         {3, "7", 3},
         DocumentChange::Kind::Write,
         43,
         3},
        {"entries that are no entries",
         {{"count", 40}, {"reports", {1, {{"device", 7}}, {{"device", "7"}, {"total", "x"}}}}},
         {3, "7", 3},
         DocumentChange::Kind::Write,
         43,
         3},
        {"a plain addition",
         {{"count", "40"}, {"reports", {other}}},
         {3, "", 0},
         DocumentChange::Kind::Write,
         43,
         -1},
        {"a sum beyond 32 bits",
         {{"count", 2147483646}},
         {3, "7", 3},
         DocumentChange::Kind::Refuse,
         2147483646,
         -1},
        {"no count",
         {{"reports", json::array()}},
         {3, "7", 3},
         DocumentChange::Kind::Refuse,
         0,
         -1},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentChange change = ViewCounterChange::Of(Counter(c.fields), c.report);
        ASSERT_EQ(change.kind, c.kind) << change.why;
        if (c.kind == DocumentChange::Kind::Refuse) {
            EXPECT_FALSE(change.why.empty());
            continue;
        }
        EXPECT_EQ(change.result, c.count);
        if (c.kind == DocumentChange::Kind::Held) {
            continue;
        }
        // A count read as the text "40" must come back as the number 43; a JSON string would not
        // compare equal.
        EXPECT_EQ(change.fields["count"], c.count);
        if (c.kept < 0) {
            EXPECT_FALSE(change.fields.contains("reports"));
            continue;
        }
        const json& reports = change.fields["reports"];
        ASSERT_TRUE(reports.is_array());
        // The device that just reported goes last. The extra parentheses keep the commas inside
        // the braces from splitting the macro's arguments.
        EXPECT_EQ(reports.back(), (json{{"device", "7"}, {"total", c.kept}}));
        // Malformed entries must not be carried over. is_object comes first because looking up a
        // key in a number throws.
        for (const json& entry : reports) {
            EXPECT_TRUE(entry.is_object() && entry["device"].is_string()) << entry.dump();
        }
    }
}

// The document keeps the devices that reported last; the oldest goes.
TEST(ViewCounterChange, KeepsTheLatestDevicesOnly) {
    json reports = json::array();
    // Fills the list exactly to the limit, so device 7 is one too many: 1000 goes and 1001 becomes
    // the first.
    for (std::size_t i = 0; i < ViewCounterChange::maxDevices; ++i) {
        reports.push_back({{"device", std::to_string(1000 + i)}, {"total", 1}});
    }
    const DocumentChange change =
        ViewCounterChange::Of(Counter({{"count", 200}, {"reports", reports}}), {1, "7", 1});
    ASSERT_EQ(change.kind, DocumentChange::Kind::Write);
    const json& kept = change.fields["reports"];
    ASSERT_EQ(kept.size(), ViewCounterChange::maxDevices);
    EXPECT_EQ(kept.front()["device"], "1001");
    EXPECT_EQ(kept.back()["device"], "7");
}

}  // namespace
