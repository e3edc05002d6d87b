#include "platform/cloud/DocumentDatabase.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "platform/cloud/CloudUrl.h"
#include "platform/cloud/CloudWorkers.h"
#include "platform/cloud/HttpTransfer.h"

using nlohmann::json;

namespace {

// Fields as the game sees them: the database's own members ("_id", "_rev", ...) left out.
json GameFields(const json& document) {
    json fields = json::object();
    for (const auto& [key, value] : document.items()) {
        if (!key.starts_with("_")) {
            fields[key] = value;
        }
    }
    return fields;
}

std::optional<json> ParseObject(const std::string& body) {
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

class Requests {
public:
    Requests(const CloudConfig& config, WorkerContext& context)
        : config(config), context(context) {}

    HttpResponse Send(HttpRequest request) {
        request.maxBytes = config.maxAnswerBytes;
        request.headers.push_back("Accept: application/json");
        if (!request.body.empty()) {
            request.headers.push_back("Content-Type: application/json");
        }
        return HttpTransfer::Perform(request, config, context.Cancelled());
    }
    std::string DocumentUrl(const std::string& collection, const std::string& id) const {
        return CloudUrl::Join(config.backendUrl,
                              CloudUrl::Escape(DocumentDatabase::DatabaseName(collection)) + "/" +
                                  CloudUrl::Escape(id));
    }
    bool Configured(std::string* error) const {
        if (config.backendUrl.empty()) {
            *error = "no document database is configured";
            return false;
        }
        return true;
    }

    // Read one document; `raw` receives it whole (with its revision) when it exists.
    DocumentRead Read(const std::string& collection, const std::string& id, json* raw) {
        DocumentRead read;
        read.id = id;
        if (!Configured(&read.error)) {
            return read;
        }
        HttpResponse answer = Send({"GET", DocumentUrl(collection, id), {}, {}, 0});
        if (answer.answered && answer.status == 404) {
            read.ok = true;
            return read;
        }
        if (!answer.Ok()) {
            read.error = "reading " + collection + "/" + id + ": " + answer.Describe();
            return read;
        }
        std::optional<json> document = ParseObject(answer.body);
        if (!document) {
            read.error = "reading " + collection + "/" + id + ": the answer is not a document";
            return read;
        }
        read.ok = true;
        read.exists = true;
        read.fields = GameFields(*document);
        if (raw != nullptr) {
            *raw = std::move(*document);
        }
        return read;
    }

    const CloudConfig& config;
    WorkerContext& context;
};

// A random wait that grows with each conflict, so that writers that collided spread out.
int BackOffMs(int attempt) {
    thread_local std::minstd_rand random{std::random_device{}()};
    const int ceiling = std::min(5 << std::min(attempt, 6), 250);
    return 1 + static_cast<int>(random() % static_cast<unsigned>(ceiling));
}

}  // namespace

DocumentDatabase::DocumentDatabase(const CloudConfig& config, CloudWorkers& workers)
    : config(config), workers(workers) {}

std::string DocumentDatabase::DatabaseName(const std::string& collection) {
    std::string name = collection;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

void DocumentDatabase::ReadCollection(const std::string& collection,
                                      std::function<void(CollectionRead)> done) {
    workers.Run([config = config, collection, done](WorkerContext& context) {
        Requests requests(config, context);
        CollectionRead read;
        if (requests.Configured(&read.error)) {
            const std::string url =
                CloudUrl::Join(config.backendUrl, CloudUrl::Escape(DatabaseName(collection)) +
                                                      "/_all_docs?include_docs=true");
            HttpResponse answer = requests.Send({"GET", url, {}, {}, 0});
            std::optional<json> list = answer.Ok() ? ParseObject(answer.body) : std::nullopt;
            if (!answer.Ok()) {
                read.error = "reading " + collection + ": " + answer.Describe();
            } else if (!list || !list->contains("rows") || !(*list)["rows"].is_array()) {
                read.error = "reading " + collection + ": the answer is not a document list";
            } else {
                read.ok = true;
                for (const json& row : (*list)["rows"]) {
                    // Design documents ("_design/...") hold the database's views, not data.
                    if (!row.is_object() || !row.contains("doc") || !row["doc"].is_object() ||
                        row.value("id", "").starts_with("_")) {
                        continue;
                    }
                    DocumentRead document;
                    document.ok = document.exists = true;
                    document.id = row.value("id", "");
                    document.fields = GameFields(row["doc"]);
                    read.documents.push_back(std::move(document));
                }
            }
        }
        return [done, read = std::move(read)]() mutable { done(std::move(read)); };
    });
}

void DocumentDatabase::ReadDocument(const std::string& collection, const std::string& id,
                                    std::function<void(DocumentRead)> done) {
    workers.Run([config = config, collection, id, done](WorkerContext& context) {
        DocumentRead read = Requests(config, context).Read(collection, id, nullptr);
        return [done, read = std::move(read)]() mutable { done(std::move(read)); };
    });
}

void DocumentDatabase::UpdateField(const std::string& collection, const std::string& id,
                                   const std::string& field, NewValue newValue,
                                   std::function<void(FieldUpdate)> done) {
    workers.Run([config = config, collection, id, field, newValue, done](WorkerContext& context) {
        Requests requests(config, context);
        FieldUpdate update;
        for (int attempt = 0; attempt < MaxUpdateAttempts; ++attempt) {
            json raw;
            update.document = requests.Read(collection, id, &raw);
            if (!update.document.ok) {
                update.outcome = UpdateOutcome::Failed;
                update.error = update.document.error;
                break;
            }
            if (!update.document.exists) {
                update.outcome = UpdateOutcome::Missing;
                break;
            }
            std::optional<json> value = newValue(update.document, &update.error);
            if (!value) {
                update.outcome = UpdateOutcome::Refused;
                break;
            }
            // The whole document goes back with its revision; only the field changes.
            raw[field] = *value;
            HttpResponse answer =
                requests.Send({"PUT", requests.DocumentUrl(collection, id), {}, raw.dump(), 0});
            if (answer.Ok()) {
                update.outcome = UpdateOutcome::Written;
                update.written = *value;
                update.error.clear();
                break;
            }
            update.outcome = UpdateOutcome::Failed;
            update.error = "writing " + collection + "/" + id + ": " + answer.Describe();
            if (!(answer.answered && answer.status == 409) || !context.Pause(BackOffMs(attempt))) {
                break;
            }
            update.error = "writing " + collection + "/" + id + ": still in conflict after " +
                           std::to_string(attempt + 1) + " tries";
        }
        return [done, update = std::move(update)]() mutable { done(std::move(update)); };
    });
}
