#pragma once

#include <memory>

#include "platform/cloud/CloudConfig.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/FileStorage.h"
#include "platform/cloud/HttpClient.h"
#include "platform/cloud/WebImages.h"
#include "platform/engine/EngineSystem.h"

class Engine;

// The app's default cloud clients (document database, file storage, web pictures), one set
// per engine: `CloudServices::Of(engine).Database()`. Their results come back through the
// engine's continuation queue; the engine ends their work when it shuts down.
class CloudServices : public EngineSystem {
public:
    explicit CloudServices(Engine& engine);

    // The clients of the running engine.
    static CloudServices& Of(Engine& engine);
    // Point the clients at a back end; work under way for the old one is dropped.
    void Configure(const CloudConfig& config);
    // What the clients use.
    const CloudConfig& Config() const { return config; }

    // The default document database client.
    DocumentDatabase& Database() { return *database; }
    // The default file storage client.
    FileStorage& Storage() { return *storage; }
    // The web picture client.
    WebImages& Images() { return *images; }

    void Tick(Engine&) override {}

    // Threads for database and web requests, so one stalled request does not hold the others.
    static constexpr int RequestThreads = 4;

private:
    Engine& engine;
    CloudConfig config;
    std::unique_ptr<HttpClient> requests;
    std::unique_ptr<HttpClient> downloads;
    std::unique_ptr<DocumentDatabase> database;
    std::unique_ptr<FileStorage> storage;
    std::unique_ptr<WebImages> images;
};
