#pragma once

#include <cstddef>
#include <string>

// Where the back end lives and how long its requests may take. Addresses come from the
// command line or LUDO_BACKEND_URL / LUDO_STORAGE_URL, credentials only from
// LUDO_BACKEND_USER / LUDO_BACKEND_PASSWORD; none of them is ever written to the log.
struct CloudConfig {
    // Base address of the document database (a CouchDB server); empty: no back end.
    std::string backendUrl;
    // Base address of the file storage; an object's path is appended to it.
    std::string storageUrl;
    // Login of the document database and the storage (empty: none).
    std::string user;
    std::string password;

    // Longest wait for a connection.
    long connectTimeoutMs = 5000;
    // Longest time a request may go without a byte arriving.
    long stallTimeoutMs = 10000;
    // Longest time a whole request may take.
    long totalTimeoutMs = 60000;
    // Largest document or catalogue answer kept.
    std::size_t maxAnswerBytes = 4u << 20;
    // Largest file a download keeps.
    std::size_t maxDownloadBytes = 16u << 20;

    // The addresses and credentials in the environment (missing ones stay empty).
    static CloudConfig FromEnvironment();
    // Whether an address can be used: http or https with a host and no credentials in it.
    // The reason never repeats the address, which may hold a secret.
    static bool CheckUrl(const std::string& url, std::string* error);
};
