/*
 * Starts 24 updates of one counter together, each through its own HTTP client, and checks that
 * every addition is in the final count. The callbacks reach the engine's queue and run while the
 * test steps it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/HttpClient.h"
#include "tests/cloud/CloudRun.h"
#include "tests/cloud/LocalBackend.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

// One phone: a database client on its own thread, as every device has.
struct Device {
    Device(Engine& engine, const CloudConfig& config)
        : http(engine.Continuations(), 1), database(config, http) {}
    // Declared before the database, which is built on it, so it is made first and destroyed last.
    HttpClient http;
    DocumentDatabase database;
};

TEST(ConcurrentDevices, ABurstOfUploadsLosesNoView) {
    LocalBackend backend;
    ASSERT_EQ(backend.Problem(), "");
    ASSERT_TRUE(backend.Seed({"--count", "10"}));
    HeadlessEngine h;
    constexpr int devices = 24;
    std::vector<std::unique_ptr<Device>> phones;
    for (int i = 0; i < devices; ++i) {
        phones.push_back(std::make_unique<Device>(h.engine, backend.Config()));
    }
    int written = 0;
    int expected = 10;
    for (int i = 0; i < devices; ++i) {
        const int views = i + 1;
        // The devices add 1 to 24, which is 300 together, so the count must end at 310. Distinct
        // amounts make a lost update show which one is missing.
        expected += views;
        phones[i]->database.UpdateField(
            "Views", "ViewCount", "count",
            [views](const DocumentRead& document, std::string*) -> std::optional<nlohmann::json> {
                return document.fields["count"].get<int>() + views;
            },
            [&written](FieldUpdate update) {
                EXPECT_EQ(update.outcome, UpdateOutcome::Written) << update.error;
                ++written;
            });
    }
    ASSERT_TRUE(StepUntil(
        h.engine, [&written] { return written == devices; }, 60));
    EXPECT_EQ(backend.ViewCount()["count"], expected);
}

}  // namespace
