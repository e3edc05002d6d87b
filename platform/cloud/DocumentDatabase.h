#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/cloud/CloudConfig.h"

class HttpClient;

// One document as read: whether it exists, its id and its fields (without the database's own
// "_id" and "_rev").
struct DocumentRead {
    // The read reached the database and got an answer it understood.
    bool ok = false;
    // The document exists.
    bool exists = false;
    // Its id.
    std::string id;
    // Its fields.
    nlohmann::json fields = nlohmann::json::object();
    // Why the read failed.
    std::string error;
};

// A whole collection as read.
struct CollectionRead {
    // The read succeeded.
    bool ok = false;
    // Every document, in the database's order.
    std::vector<DocumentRead> documents;
    // Why the read failed.
    std::string error;
};

// What a change makes of a document as read.
struct DocumentChange {
    enum class Kind {
        // Set `fields` (the others are kept).
        Write,
        // The document already holds the change (an earlier write of it landed): nothing to do.
        Held,
        // Write nothing, for the reason in `why`.
        Refuse,
    };
    Kind kind = Kind::Refuse;
    // The fields to set (Write).
    nlohmann::json fields = nlohmann::json::object();
    // What the update gives back as written (the new value of the field that matters).
    nlohmann::json result;
    // Why nothing is written (Refuse).
    std::string why;
};

// How an update ended.
enum class UpdateOutcome { Written, Missing, Refused, Failed };

// The end of a field update.
struct FieldUpdate {
    UpdateOutcome outcome = UpdateOutcome::Failed;
    // The document as last read (id and fields).
    DocumentRead document;
    // The value written, or held already (Written only).
    nlohmann::json written;
    // Why it was refused or failed.
    std::string error;
};

// Client of a document database that speaks the CouchDB HTTP API. A collection is a database
// (named by the collection's name in lower case, as CouchDB asks), a document is a JSON
// document. Every call runs in the background and calls back on the main thread.
class DocumentDatabase {
public:
    // Gives the new value of the field from the document as read, or nothing to write nothing
    // (the reason in the string). Runs on the main thread.
    using NewValue = std::function<std::optional<nlohmann::json>(const DocumentRead& document,
                                                                 std::string* why)>;
    // Gives the change to make of the document as read. Runs on the main thread.
    using Change = std::function<DocumentChange(const DocumentRead& document)>;

    DocumentDatabase(const CloudConfig& config, HttpClient& http);

    // Read every document of a collection.
    void ReadCollection(const std::string& collection, std::function<void(CollectionRead)> done);
    // Read one document.
    void ReadDocument(const std::string& collection, const std::string& id,
                      std::function<void(DocumentRead)> done);
    // Change one field of an existing document: read it, work out the new value, write it with
    // the revision read. When another writer got in between (a conflict) it reads and works it
    // out again, a bounded number of times with a short random back-off, so no update is lost.
    void UpdateField(const std::string& collection, const std::string& id, const std::string& field,
                     NewValue newValue, std::function<void(FieldUpdate)> done);
    // Change fields of an existing document as UpdateField does. When a write fails without
    // an answer that says so (the connection lost, a server error), the document is read
    // again: if the change is held there, the write landed and the update is Written.
    void UpdateDocument(const std::string& collection, const std::string& id, Change change,
                        std::function<void(FieldUpdate)> done);

    // Tries of an update before it gives up on conflicts.
    static constexpr int MaxUpdateAttempts = 40;
    // The database name that serves a collection.
    static std::string DatabaseName(const std::string& collection);

private:
    CloudConfig config;
    HttpClient& http;
};
