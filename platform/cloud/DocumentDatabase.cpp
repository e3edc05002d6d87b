/*
 * Reads and updates JSON documents in a CouchDB-style database over HTTP, handing results to
 * callbacks. Requests builds addresses and sends; reads turn an answer into game fields, while
 * updates loop through Attempt: read, let the caller's change decide, write back with the
 * revision. A conflict (409) starts the loop again after a random wait, and a write with an
 * unknown outcome goes to Verify. An update's state lives in a shared UpdateRun that its callbacks
 * keep alive until `done` is called.
 */
#include "platform/cloud/DocumentDatabase.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>

#include "platform/cloud/CloudUrl.h"
#include "platform/cloud/HttpClient.h"

using nlohmann::json;

namespace {

// Fields as the game sees them: the database's own members ("_id", "_rev", ...) left out.
json GameFields(const json& document) {
    // Starts as an object so that a document with no game fields gives {} and not null.
    json fields = json::object();
    for (const auto& [key, value] : document.items()) {
        if (!key.starts_with("_")) {
            fields[key] = value;
        }
    }
    return fields;
}

// Parses without exceptions: broken JSON, and valid JSON that is no object, such as a list, both
// give nullopt, which callers report as a wrong answer.
std::optional<json> ParseObject(const std::string& body) {
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

// The steps the clients share: each request's answer goes on to a callback, on the main
// thread.
class Requests {
public:
    // Copies the config, so callbacks that run later do not depend on the caller's; the client is
    // held by pointer and must outlive them.
    Requests(const CloudConfig& config, HttpClient& http) : config(config), http(&http) {}

    void Send(HttpRequest request, std::function<void(HttpResponse)> then) const {
        // Replaces the 0 that the callers here put in the request's last field, so the size limit
        // of the config holds for reads and writes alike.
        request.maxBytes = config.maxAnswerBytes;
        request.headers.push_back("Accept: application/json");
        if (!request.body.empty()) {
            request.headers.push_back("Content-Type: application/json");
        }
        http->Send(std::move(request), config, std::move(then));
    }
    // Database name and id are escaped separately, and the slash between them is added afterwards
    // so that it stays a separator.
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

    // Read one document; `then` gets the read and, when it exists, the document whole (with
    // its revision).
    void Read(const std::string& collection, const std::string& id,
              std::function<void(DocumentRead, json)> then) const {
        DocumentRead read;
        read.id = id;
        if (!Configured(&read.error)) {
            // Still on a later frame, as every answer.
            http->After(
                0, [then, read = std::move(read)]() mutable { then(std::move(read), json()); });
            return;
        }
        Send({"GET", DocumentUrl(collection, id), {}, {}, 0},
             [collection, read = std::move(read),
              then = std::move(then)](HttpResponse answer) mutable {
                 // A missing document is a successful read: ok is true and exists false, so
                 // callers can tell it from a failed request, where ok is false.
                 if (answer.answered && answer.status == 404) {
                     read.ok = true;
                     then(std::move(read), json());
                     return;
                 }
                 if (!answer.Ok()) {
                     read.error =
                         "reading " + collection + "/" + read.id + ": " + answer.Describe();
                     then(std::move(read), json());
                     return;
                 }
                 std::optional<json> document = ParseObject(answer.body);
                 if (!document) {
                     read.error =
                         "reading " + collection + "/" + read.id + ": the answer is not a document";
                     then(std::move(read), json());
                     return;
                 }
                 read.ok = true;
                 read.exists = true;
                 read.fields = GameFields(*document);
                 // The raw document goes along because GameFields removes "_rev", and a write back
                 // needs it.
                 then(std::move(read), std::move(*document));
             });
    }

    CloudConfig config;
    HttpClient* http;
};

// A random wait that grows with each conflict, so that writers that collided spread out.
int BackOffMs(int attempt) {
    // One generator per thread, seeded apart, so that no lock is needed and different runs do not
    // wait in step.
    thread_local std::minstd_rand random{std::random_device{}()};
    // The ceiling doubles from 5: attempt 0 waits 1 to 5 ms, attempt 3 waits 1 to 40, and attempt
    // 6 would reach 320 but is held at 250. Limiting the shift to 6 also keeps it from overflowing
    // for large attempts.
    const int ceiling = std::min(5 << std::min(attempt, 6), 250);
    return 1 + static_cast<int>(random() % static_cast<unsigned>(ceiling));
}

// One update under way: read, change, write back, again after a conflict.
struct UpdateRun {
    Requests requests;
    std::string collection;
    std::string id;
    DocumentDatabase::Change change;
    std::function<void(FieldUpdate)> done;
    FieldUpdate update;
};

// Calls `done` with the result gathered so far. Each path of an update ends here once, and the
// result is moved out, so nothing may read run->update afterwards.
void FinishUpdate(const std::shared_ptr<UpdateRun>& run) {
    run->done(std::move(run->update));
}

// After a write whose outcome is unknown: read again to learn whether it landed.
void Verify(const std::shared_ptr<UpdateRun>& run) {
    // The caller's change is asked again about the document as it now stands. If it answers Held,
    // the write counts as done; otherwise the Failed outcome and error set before the call stay,
    // and nothing is written again.
    run->requests.Read(run->collection, run->id, [run](DocumentRead read, json) {
        if (read.ok && read.exists) {
            DocumentChange change = run->change(read);
            if (change.kind == DocumentChange::Kind::Held) {
                FieldUpdate& update = run->update;
                update.outcome = UpdateOutcome::Written;
                update.written = std::move(change.result);
                update.document = std::move(read);
                update.error.clear();
            }
        }
        FinishUpdate(run);
    });
}

// One round of the update. `attempt` counts from 0, and the change is called anew in each round on
// fresh fields, so it must decide from the document it is given and bear being called several
// times.
void Attempt(const std::shared_ptr<UpdateRun>& run, int attempt) {
    // Reached after the last allowed conflict; the outcome is already Failed and the error gives
    // the number of tries.
    if (attempt >= DocumentDatabase::MaxUpdateAttempts) {
        FinishUpdate(run);
        return;
    }
    run->requests.Read(run->collection, run->id, [run, attempt](DocumentRead read, json raw) {
        FieldUpdate& update = run->update;
        // After a successful PUT this still holds the fields as read before the write; the new
        // value is in `written`.
        update.document = std::move(read);
        if (!update.document.ok) {
            update.outcome = UpdateOutcome::Failed;
            update.error = update.document.error;
            FinishUpdate(run);
            return;
        }
        // An update does not create documents: a missing one ends as Missing without asking the
        // change.
        if (!update.document.exists) {
            update.outcome = UpdateOutcome::Missing;
            FinishUpdate(run);
            return;
        }
        DocumentChange change = run->change(update.document);
        // Without a Write nothing is sent. Held means the document already has what was wanted and
        // counts as Written; the remaining kind is a refusal, with its reason as the error.
        if (change.kind != DocumentChange::Kind::Write) {
            const bool held = change.kind == DocumentChange::Kind::Held;
            update.outcome = held ? UpdateOutcome::Written : UpdateOutcome::Refused;
            update.written = held ? std::move(change.result) : json();
            update.error = held ? std::string() : std::move(change.why);
            FinishUpdate(run);
            return;
        }
        // The whole document goes back with its revision; only the fields changed differ.
        for (const auto& [key, value] : change.fields.items()) {
            // With raw {"_rev":"3-a","gold":5,"name":"x"} and fields {"gold":8}, the body keeps
            // "_rev" and "name" and has gold 8. The server compares "_rev" and answers 409 if
            // someone wrote in between. A null value is stored as null; it does not remove the
            // field.
            raw[key] = value;
        }
        const std::string url = run->requests.DocumentUrl(run->collection, run->id);
        run->requests.Send(
            {"PUT", url, {}, raw.dump(), 0},
            [run, attempt, result = std::move(change.result)](HttpResponse answer) {
                FieldUpdate& update = run->update;
                const std::string what = "writing " + run->collection + "/" + run->id + ": ";
                if (answer.Ok()) {
                    update.outcome = UpdateOutcome::Written;
                    update.written = result;
                    update.error.clear();
                    FinishUpdate(run);
                    return;
                }
                // Set before the cases split, so Verify and a conflict on the last try both start
                // from a failed result.
                update.outcome = UpdateOutcome::Failed;
                update.error = what + answer.Describe();
                if (!(answer.answered && answer.status == 409)) {
                    // A refusal the server gave says that nothing was written; anything else
                    // may have landed.
                    if (answer.answered && answer.status >= 400 && answer.status < 500) {
                        FinishUpdate(run);
                    } else {
                        // A lost answer or a 5xx may follow a write that did land. Sending it
                        // again blindly could apply a change such as "add 3" twice, so the
                        // document is read first.
                        Verify(run);
                    }
                    return;
                }
                // The wait goes through the client instead of sleeping, which leaves the calling
                // thread free. A conflict at attempt 0 reports 1 try and goes on as attempt 1.
                run->requests.http->After(BackOffMs(attempt), [run, attempt, what] {
                    run->update.error =
                        what + "still in conflict after " + std::to_string(attempt + 1) + " tries";
                    Attempt(run, attempt + 1);
                });
            });
    });
}

}  // namespace

DocumentDatabase::DocumentDatabase(const CloudConfig& config, HttpClient& http)
    : config(config), http(http) {}

// CouchDB accepts only lower-case letters in database names, so "Players" becomes "players". Two
// collections that differ only in case therefore share one database.
std::string DocumentDatabase::DatabaseName(const std::string& collection) {
    std::string name = collection;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

void DocumentDatabase::ReadCollection(const std::string& collection,
                                      std::function<void(CollectionRead)> done) {
    Requests requests(config, http);
    CollectionRead read;
    if (!requests.Configured(&read.error)) {
        // The error is delivered through After, so `done` does not run before ReadCollection has
        // returned, just as with a real answer.
        http.After(0, [done, read = std::move(read)]() mutable { done(std::move(read)); });
        return;
    }
    const std::string url =
        CloudUrl::Join(config.backendUrl,
                       CloudUrl::Escape(DatabaseName(collection)) + "/_all_docs?include_docs=true");
    requests.Send({"GET", url, {}, {}, 0}, [collection, done](HttpResponse answer) {
        CollectionRead read;
        // Parsed only for a good answer; the branches below then tell a failed request from an
        // answer of the wrong shape.
        std::optional<json> list = answer.Ok() ? ParseObject(answer.body) : std::nullopt;
        if (!answer.Ok()) {
            read.error = "reading " + collection + ": " + answer.Describe();
        } else if (!list || !list->contains("rows") || !(*list)["rows"].is_array()) {
            read.error = "reading " + collection + ": the answer is not a document list";
        } else {
            read.ok = true;
            // Rows without a document object are passed over and the rest still counts, so an
            // empty list is a successful read with no documents.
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
        done(std::move(read));
    });
}

void DocumentDatabase::ReadDocument(const std::string& collection, const std::string& id,
                                    std::function<void(DocumentRead)> done) {
    // The raw document is left out here, so the caller sees the game fields without the revision.
    Requests(config, http).Read(collection, id, [done](DocumentRead read, json) {
        done(std::move(read));
    });
}

void DocumentDatabase::UpdateField(const std::string& collection, const std::string& id,
                                   const std::string& field, NewValue newValue,
                                   std::function<void(FieldUpdate)> done) {
    UpdateDocument(
        collection, id,
        [field, newValue](const DocumentRead& document) {
            DocumentChange change;
            // No value means no write: the kind stays as DocumentChange starts it, and newValue
            // can leave its reason in `why`.
            std::optional<json> value = newValue(document, &change.why);
            if (value) {
                change.kind = DocumentChange::Kind::Write;
                change.fields[field] = *value;
                change.result = std::move(*value);
            }
            return change;
        },
        std::move(done));
}

void DocumentDatabase::UpdateDocument(const std::string& collection, const std::string& id,
                                      Change change, std::function<void(FieldUpdate)> done) {
    // The run owns copies of everything the later steps use, because UpdateDocument returns before
    // the first answer is handled.
    auto run = std::make_shared<UpdateRun>(
        UpdateRun{Requests(config, http), collection, id, std::move(change), std::move(done), {}});
    Attempt(run, 0);
}
