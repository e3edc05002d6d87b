/*
 * Builds the engine's cloud clients and rebuilds them for a new back end. The database and web
 * pictures share one HttpClient, while file storage has its own with a single thread, so a long
 * download does not occupy the request threads.
 */
#include "platform/cloud/CloudServices.h"

#include "platform/cloud/HttpTransfer.h"
#include "platform/engine/Engine.h"

CloudServices::CloudServices(Engine& engine) : engine(engine) {
    HttpTransfer::Initialise();
    Configure(CloudConfig::FromEnvironment());
}

CloudServices& CloudServices::Of(Engine& engine) {
    return engine.System<CloudServices>();
}

void CloudServices::Configure(const CloudConfig& value) {
    config = value;
    // The clients are replaced whole; work still under way on the old threads ends with them.
    images.reset();
    // The clients were built on the two HttpClients, so they go before those are replaced.
    storage.reset();
    database.reset();
    requests = std::make_unique<HttpClient>(engine.Continuations(), RequestThreads);
    downloads = std::make_unique<HttpClient>(engine.Continuations(), 1);
    database = std::make_unique<DocumentDatabase>(config, *requests);
    storage = std::make_unique<FileStorage>(config, *downloads);
    images = std::make_unique<WebImages>(config, *requests);
}
