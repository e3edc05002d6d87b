/*
 * Runs one HTTP request to its end on the calling thread through libcurl's multi interface, and
 * words a response for the log. Perform sets up an easy handle, then alternates between letting
 * libcurl work and testing for cancel and silence. The Write and Header callbacks share one
 * Receiving record with that loop: they note when bytes came in, gather the body and mark an
 * oversized one. After the loop these flags and libcurl's own result become either an answer or
 * one error text.
 */
#include "platform/cloud/HttpTransfer.h"

// The browser build has no libcurl: HttpTransferBrowser.cpp serves it.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>

#include "platform/cloud/CurlLibrary.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the write callback fills while the answer arrives.
struct Receiving {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    Clock::time_point lastByte = Clock::now();
};

// libcurl may call this many times for one body, and a return value other than the byte count
// aborts the transfer. The size cap relies on that: with 90 bytes held and a cap of 100, a chunk
// of 11 is refused whole, and tooLarge tells Perform why. A cap of 0 refuses the first byte.
size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* receiving = static_cast<Receiving*>(user);
    const std::size_t bytes = size * count;
    receiving->lastByte = Clock::now();
    if (receiving->body.size() + bytes > receiving->maxBytes) {
        receiving->tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    receiving->body.append(data, bytes);
    return bytes;
}

// Headers count as a sign of life for the stall test, though nothing of them is kept here.
size_t Header(char*, size_t size, size_t count, void* user) {
    static_cast<Receiving*>(user)->lastByte = Clock::now();
    return size * count;
}

// The clean-up functions are reached through the CurlLibrary object, so each deleter carries a
// pointer to it.
struct EasyDeleter {
    const CurlLibrary* curl;
    void operator()(CURL* easy) const { curl->easyCleanup(easy); }
};
struct MultiDeleter {
    const CurlLibrary* curl;
    void operator()(CURLM* multi) const { curl->multiCleanup(multi); }
};
struct ListDeleter {
    const CurlLibrary* curl;
    void operator()(curl_slist* list) const { curl->slistFreeAll(list); }
};

}  // namespace

#endif

std::string HttpResponse::Describe() const {
    if (!answered) {
        return error.empty() ? "no answer" : error;
    }
    return "status " + std::to_string(status);
}

#ifndef __EMSCRIPTEN__
void HttpTransfer::Initialise() {
    // libcurl is loaded and initialised by the first request (CurlLibrary), on whatever thread.
}

HttpResponse HttpTransfer::Perform(const HttpRequest& request, const CloudConfig& config,
                                   const std::atomic<bool>& cancel) {
    HttpResponse response;
    const CurlLibrary* curl = CurlLibrary::Get(&response.error);
    if (curl == nullptr) {
        return response;
    }
    std::unique_ptr<CURL, EasyDeleter> easy(curl->easyInit(), EasyDeleter{curl});
    std::unique_ptr<CURLM, MultiDeleter> multi(curl->multiInit(), MultiDeleter{curl});
    if (!easy || !multi) {
        response.error = "cannot start a request";
        return response;
    }
    Receiving receiving;
    receiving.maxBytes = request.maxBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    std::unique_ptr<curl_slist, ListDeleter> headers(nullptr, ListDeleter{curl});
    for (const std::string& line : request.headers) {
        // Appending returns the head of the list, so ownership is given up for the call and taken
        // back with its result.
        headers.reset(curl->slistAppend(headers.release(), line.c_str()));
    }
    CURL* e = easy.get();
    curl->easySetopt(e, CURLOPT_URL, request.url.c_str());
    curl->easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easySetopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl->easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->easySetopt(e, CURLOPT_NOSIGNAL, 1L);
    curl->easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, config.connectTimeoutMs);
    curl->easySetopt(e, CURLOPT_TIMEOUT_MS, config.totalTimeoutMs);
    curl->easySetopt(e, CURLOPT_ERRORBUFFER, errorText);
    curl->easySetopt(e, CURLOPT_WRITEFUNCTION, Write);
    curl->easySetopt(e, CURLOPT_WRITEDATA, &receiving);
    curl->easySetopt(e, CURLOPT_HEADERFUNCTION, Header);
    curl->easySetopt(e, CURLOPT_HEADERDATA, &receiving);
    // Lets libcurl refuse early when the server announces a length over the cap; Write covers the
    // answers that announce none.
    if (request.maxBytes > 0) {
        curl->easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    }
    if (!config.user.empty() || !config.password.empty()) {
        curl->easySetopt(e, CURLOPT_USERNAME, config.user.c_str());
        curl->easySetopt(e, CURLOPT_PASSWORD, config.password.c_str());
        curl->easySetopt(e, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    }
    if (headers) {
        curl->easySetopt(e, CURLOPT_HTTPHEADER, headers.get());
    }
    if (request.method == "GET") {
        curl->easySetopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        curl->easySetopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl->easySetopt(e, CURLOPT_POSTFIELDS, request.body.c_str());
        curl->easySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }

    // Driven step by step so that a stall or a cancel ends it within a tenth of a second.
    curl->multiAddHandle(multi.get(), e);
    // Silence is measured from here, so a slow connect or a long upload also counts towards the
    // stall limit until the first header arrives.
    receiving.lastByte = Clock::now();
    const auto stall = std::chrono::milliseconds(config.stallTimeoutMs);
    int running = 1;
    bool stalled = false;
    while (running > 0) {
        if (curl->multiPerform(multi.get(), &running) != CURLM_OK) {
            break;
        }
        if (running == 0) {
            break;
        }
        if (cancel.load()) {
            response.error = "cancelled";
            break;
        }
        if (Clock::now() - receiving.lastByte > stall) {
            stalled = true;
            break;
        }
        // Sleeps until there is socket activity, at most 100 ms, so the cancel and stall tests run
        // again even when nothing arrives.
        curl->multiPoll(multi.get(), nullptr, 0, 100, nullptr);
    }
    // CURLE_OK is just the starting value; `finished` tells a real success from a loop left early.
    CURLcode result = CURLE_OK;
    bool finished = false;
    int left = 0;
    while (CURLMsg* message = curl->multiInfoRead(multi.get(), &left)) {
        if (message->msg == CURLMSG_DONE) {
            result = message->data.result;
            finished = true;
        }
    }
    curl->multiRemoveHandle(multi.get(), e);
    // The order matters: an oversized body also finishes with a libcurl error, so tooLarge is
    // tested before the general case. After a cancel no branch applies, and the text "cancelled"
    // set in the loop stays.
    if (stalled) {
        response.error = "no data for " + std::to_string(config.stallTimeoutMs) + " ms";
    } else if (receiving.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.error = "answer larger than " + std::to_string(request.maxBytes) + " bytes";
    } else if (finished && result == CURLE_OK) {
        // Any status counts as answered, a 404 included; judging the status is left to Ok.
        response.answered = true;
        curl->easyGetinfo(e, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(receiving.body);
    } else if (finished) {
        response.error = errorText[0] != '\0' ? errorText : curl->easyStrerror(result);
    } else if (response.error.empty()) {
        response.error = "request ended without an answer";
    }
    return response;
}
#endif
